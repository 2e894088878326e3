#include "collection/character_badge.h"

#include <algorithm>
#include <string>

#include "collection/catalogue/character_properties.h"
#include "engine/assets/template.h"
#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "gameplay/biped.h"

namespace {

using Badges = CharacterBadgeProperty;

// The street camera sees the figure from behind and to one side, where a pin flat on the chest shows its edge. The
// pin leans towards the camera by up to this much; further, and it would stand out of the chest like a sign.
constexpr float kMaxLeanTowardsCamera = 75.0f;  // Degrees.

void SetLayerTree(engine::SceneObject& object, int layer) {
    object.SetLayer(layer);
    for (size_t i = 0; i < object.ChildCount(); ++i) SetLayerTree(object.Child(i), layer);
}

}  // namespace

void CharacterBadge::Describe(engine::Type<CharacterBadge>& type) { type.Base<gameplay::CharacterAttachement>(); }

void CharacterBadge::SetParentSlice(gameplay::CharacterSlice& slice) {
    parentSlice = &slice;
    selectedBadgeItem = nullptr;
    if (const collection::CharacterProperties* character = slice.properties.characterProperties)
        selectedBadgeItem = Inventory::Instance().GetItem("selectedBadge." + character->baseProductName(), -1);
}

void CharacterBadge::ClearParentSlice() {
    parentSlice = nullptr;
    selectedBadgeItem = nullptr;
}

int32_t CharacterBadge::currentBadgeIndex() const {
    return selectedBadgeItem ? std::max(selectedBadgeItem->Value(), 0) : 0;
}

bool CharacterBadge::isPlayerBadge() const {
    gameplay::BiPed* legs = parentSlice ? parentSlice->biPed() : nullptr;
    return legs && (legs == gameplay::BiPed::ActiveDeadInstance() || legs == gameplay::BiPed::Instance());
}

const Badges::BadgeInfo* CharacterBadge::ChooseShownBadge(const Badges& catalogue, int32_t index) {
    const Badges::BadgeInfo* info = catalogue.Badge(index);
    if (!info || info->badgeType == Badges::BadgeType::EMPTY) return nullptr;
    if (info->badgeType == Badges::BadgeType::NORMAL) return info;
    int32_t owned = 0;
    for (const Badges::BadgeInfo& b : catalogue.badges)
        if (b.badgeType == Badges::BadgeType::NORMAL && b.IsPurchased()) ++owned;
    if (owned == 0) return nullptr;
    int32_t pick = engine::Random::Range(0, owned);
    for (const Badges::BadgeInfo& b : catalogue.badges)
        if (b.badgeType == Badges::BadgeType::NORMAL && b.IsPurchased() && pick-- == 0) return &b;
    return nullptr;
}

void CharacterBadge::OnFrame() {
    bool wears = parentSlice && parentSlice->characterType == gameplay::CharacterType::MainPlayer &&
                 parentSlice->biPed() != nullptr;
    if (!wears) {
        DestroyBadge();
        loadedBadgeIndex = -1;
        return;
    }
    // A selection past the end of the table shows nothing, and is not tried again until it changes.
    if (int32_t wanted = currentBadgeIndex(); loadedBadgeIndex != wanted) {
        DestroyBadge();
        loadedBadgeIndex = wanted;
        CreateBadge(wanted);
    }
    engine::SceneObject* model = badge.Get();
    if (!model) return;
    Game* game = Game::Instance();
    // The badge menu shows its own copy of the badge, which flies to and from the chest.
    bool shown = !game || game->badgeSelectMenuAmount <= 0.0f;
    if (model->ActiveSelf() != shown) model->SetActive(shown);
    UpdateMaterials();
}

// After the frame, when the body has taken its pose for the cameras. Seen from behind, the pin moves to the back of
// the body part that carries it, so that the player reads it on the street as well as on the turntable.
void CharacterBadge::OnAfterFrame() {
    engine::SceneObject* model = badge.Get();
    engine::Camera* camera = model && model->ActiveSelf() ? engine::Camera::Main() : nullptr;
    engine::SceneObject* pin = Owner().Parent();
    engine::SceneObject* part = pin ? pin->Parent() : nullptr;
    if (!camera || !part) return;
    const engine::Vec3 viewer = camera->Owner().Position();
    const engine::Vec3 front = Owner().TransformPoint(badgeRestPosition);
    const engine::Vec3 chestNormal = pin->Forward();
    engine::Vec3 at = front;
    engine::Quat rest = Owner().Rotation() * badgeRestRotation;
    if (glm::dot(viewer - front, chestNormal) < 0.0f) {
        at = BackOfBody(front, chestNormal, part->Position());
        rest = rest * engine::math::AngleAxis(180.0f, engine::math::kUp);
    }
    const engine::Vec3 toViewer = glm::inverse(rest) * (viewer - at);
    model->SetPositionAndRotation(at, rest * TurnTowardsViewer(toViewer, kMaxLeanTowardsCamera));
}

engine::Vec3 CharacterBadge::BackOfBody(const engine::Vec3& front, const engine::Vec3& chestNormal,
                                        const engine::Vec3& bodyCentre) {
    return front - chestNormal * (2.0f * glm::dot(front - bodyCentre, chestNormal));
}

engine::Quat CharacterBadge::TurnTowardsViewer(const engine::Vec3& toViewer, float maxDegrees) {
    // Straight above or below the pin there is no way to lean that shows more of it.
    const engine::Vec3 across{toViewer.x, 0.0f, toViewer.z};
    if (!(glm::length(across) > 1e-4f)) return engine::math::Identity();
    return engine::math::RotateTowards(engine::math::Identity(), engine::math::LookRotation(toViewer), maxDegrees);
}

void CharacterBadge::OnDestroy() { DestroyBadge(); }

void CharacterBadge::DestroyBadge() {
    trackers.clear();
    m_currentLoadedBadgeInfo = nullptr;
    if (engine::SceneObject* model = badge.Get()) Utils::DestroyObject(model, true);
    badge.Reset();
}

void CharacterBadge::CreateBadge(int32_t index) {
    const Badges* catalogue = Badges::Instance();
    const Badges::BadgeInfo* info = catalogue ? ChooseShownBadge(*catalogue, index) : nullptr;
    if (!info || !info->prefab) return;
    m_currentLoadedBadgeInfo = info;
    const engine::SceneObject& source = info->prefab->Root();
    engine::SceneObject& made =
        GetScene()->Instantiate(source, &Owner(), source.LocalPosition(), source.LocalRotation());
    SetLayerTree(made, Owner().Layer());
    made.SetActive(true);
    badge = &made;
    badgeRestPosition = source.LocalPosition();
    badgeRestRotation = source.LocalRotation();
    std::vector<engine::MeshRenderer*> renderers;
    made.GetComponentsInChildren(renderers, true);
    for (engine::MeshRenderer* r : renderers) {
        BadgeMaterialTracker& t = trackers.emplace_back();
        t.renderer = r;
        t.materials = r->Materials();
        t.swapped = t.materials;
    }
}

template <class Look>
void CharacterBadge::Swap(Look&& look) {
    for (BadgeMaterialTracker& t : trackers) {
        engine::MeshRenderer* r = t.renderer.Get();
        if (!r) continue;
        for (size_t i = 0; i < t.materials.size(); ++i) t.swapped[i] = look(t.materials[i]);
        if (r->Materials() != t.swapped) r->SetMaterials(t.swapped);
    }
}

void CharacterBadge::Restore() {
    for (BadgeMaterialTracker& t : trackers)
        if (engine::MeshRenderer* r = t.renderer.Get(); r && r->Materials() != t.materials)
            r->SetMaterials(t.materials);
}

// The badge takes on the figure's look of the moment: flying back with the street, red after a burn or a catch,
// or fading with the figure under the in-run menu.
void CharacterBadge::UpdateMaterials() {
    using gameplay::CharacterSlice;
    Game* game = Game::Instance();
    gameplay::BiPed* legs = parentSlice->biPed();
    if (!game || !legs) return Restore();
    if (legs == gameplay::BiPed::ActiveDeadInstance()) {
        if (game->levelBackAmount() > 0.0f && game->menuState() != MenuState::LauncherSelect)
            return Swap([](engine::Material* m) { return CharacterSlice::GetFlybackVersionOfMaterial(m); });
        auto red = [](float a) {
            return [a](engine::Material* m) {
                engine::Material* r = CharacterSlice::GetRedVersionOfMaterial(m);
                if (r) r->SetColor("_Color", {1.0f, a, a, 1.0f});
                return r;
            };
        };
        if (const float t = CharacterSlice::BurnRedFade(legs->timeSinceBurned()); legs->hasFallenOver() && t >= 0.0f)
            return Swap(red(t));
        if (const float t = CharacterSlice::CaughtRedFade(legs->TimeSinceMonsterCollision());
            legs->hasFallenOver() && t >= 0.0f)
            return Swap(red(t));
    } else if (legs == gameplay::BiPed::Instance() && game->playerFadeAmount > 0.0f) {
        const float fade = game->playerFadeAmount;
        return Swap([fade](engine::Material* m) {
            engine::Material* f = CharacterSlice::GetFadeoutVersionOfMaterial(m);
            if (f) f->SetFloat("_CuttoutMaskScalar", fade);
            return f;
        });
    }
    Restore();
}

void CharacterBadgeControl::Describe(engine::Type<CharacterBadgeControl>& type) {
    type.Field("controlType", &CharacterBadgeControl::controlType).Field("speed", &CharacterBadgeControl::speed);
}

engine::Vec3 CharacterBadgeControl::AnglesAt(ControlType type, const engine::Vec3& speed, float t, int32_t badgeCount,
                                             int32_t badgesInCatalogue) {
    if (type == ControlType::ROTATE || badgesInCatalogue <= 0) return speed * t;
    return speed * t * static_cast<float>(badgeCount + 1) / static_cast<float>(badgesInCatalogue);
}

void CharacterBadgeControl::OnFrame() {
    const Badges* catalogue = Badges::Instance();
    InventoryItem* count = Inventory::Instance().BadgeCount;
    engine::Vec3 angles = AnglesAt(controlType, speed, engine::Time::time, count ? count->Value() : 0,
                                   catalogue ? catalogue->Count() : 0);
    Owner().SetLocalRotation(engine::math::Euler(angles));
}
