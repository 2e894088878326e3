/*
 * Runs the page where the player browses, buys and puts on badges for the selected character.
 * SortBadgeOrder turns the badge table into a row of owned, buyable and locked badges; the focus
 * is a position in that row, and FocusedBadge translates it to a table index. Models for the focus
 * and its two neighbours are kept as previews, which PlacePreviews moves between the row and the
 * figure's chest as the menu opens and closes. AcceptPressed and BackPressed leave through the
 * character select, and the choice is saved for each character. The distance texts and a holder
 * that displays a single badge model are also here.
 */
#include "collection/badge_select_menu.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "collection/catalogue/character_properties.h"
#include "collection/character_turn_table.h"
#include "engine/assets/template.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "foundation/inventory.h"
#include "foundation/layers.h"
#include "foundation/saved_items.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "gameplay/figure.h"
#include "presentation/camera/main_camera.h"
#include "publisher/analytics/vanto_current_analytics.h"
#include "ui/mesh_button.h"
#include "ui/screen_fit.h"
#include "ui/text/font_renderer.h"
#include "ui/text/font_renderer_extended.h"
#include "ui/text/translations.h"

namespace {

using Badges = CharacterBadgeProperty;

constexpr float kTapQuarter = 0.25f;
constexpr float kTextsWhileOtherMenuLeaves = 0.75f;  // Select-screen blend that keeps the texts while it comes in.
constexpr float kOnBodyLayerBelow = 0.01f;           // Of the fly-out, under which the badge in focus is on the chest.
constexpr float kSinkDepth = 3.0f;                   // Units a leaving badge sinks as the menu closes.
constexpr std::string_view kDistanceFormat = "k";
constexpr float kPhoneAspect = 9.0f / 16.0f;  // The portrait screen the page is laid out on.
// The words keep their size and their distance from the top, so on a squarer screen they take a larger share of its
// height, and the figure must shrink a little more than the screen does to stay clear of them.
constexpr float kStepBackPower = 1.6f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

void SetLayerTree(engine::SceneObject& object, int layer) {
    object.SetLayer(layer);
    for (size_t i = 0; i < object.ChildCount(); ++i) SetLayerTree(object.Child(i), layer);
}

void Show(engine::SceneObject* object, bool show) {
    if (object && object->ActiveSelf() != show) object->SetActive(show);
}

// Assigns only a different key, so calling it again with the same one leaves the text untouched.
void SetText(FontRenderer& text, const TranslationReference& key) {
    if (text.translationKey.Key() != key.Key()) text.translationKey = key;
}

gameplay::BodySlice* SelectedBody() {
    CharacterTurnTable* table = CharacterTurnTable::Instance();
    gameplay::Figure* figure = table ? table->SelectedFigure() : nullptr;
    return figure ? &figure->body() : nullptr;
}

// The choice is saved for each character under its base product name. The default of -1 stands for
// no choice yet, which selectedSliceBadgeIndex reads as badge 0.
InventoryItem* SelectedBadgeItem() {
    gameplay::BodySlice* body = SelectedBody();
    const collection::CharacterProperties* character = body ? body->properties.characterProperties : nullptr;
    return character ? Inventory::Instance().GetItem("selectedBadge." + character->baseProductName(), -1) : nullptr;
}

// Depth first and starting with the object itself, so of several objects with that name the first
// in child order is found.
engine::SceneObject* FindNamed(engine::SceneObject& object, std::string_view name) {
    if (object.Name() == name) return &object;
    for (size_t i = 0; i < object.ChildCount(); ++i)
        if (engine::SceneObject* found = FindNamed(object.Child(i), name)) return found;
    return nullptr;
}

}  // namespace

void BadgeSelectMenu::Describe(engine::Type<BadgeSelectMenu>& type) {
    using M = BadgeSelectMenu;
    type.Field("canvas", &M::canvas)
        .Field("buttonCanvasOffset", &M::buttonCanvasOffset)
        .Field("coinCanvasOffset", &M::coinCanvasOffset)
        .Field("countCanvasOffset", &M::countCanvasOffset)
        .Field("cameraOffset", &M::cameraOffset)
        .Field("acceptButton", &M::acceptButton)
        .Field("purchaseSound", &M::purchaseSound)
        .Field("equipSound", &M::equipSound)
        .Field("unequipSound", &M::unequipSound)
        .Field("tickSound", &M::tickSound)
        .Field("purchaseSoundVol", &M::purchaseSoundVol)
        .Field("equipSoundVol", &M::equipSoundVol)
        .Field("unequipSoundVol", &M::unequipSoundVol)
        .Field("leftArrowPos", &M::leftArrowPos)
        .Field("rightArrowPos", &M::rightArrowPos)
        .Field("badgeTitle", &M::badgeTitle)
        .Field("badgeDesc", &M::badgeDesc)
        .Field("badgeToGo", &M::badgeToGo)
        .Field("badgeCounter", &M::badgeCounter)
        .Field("priceText", &M::priceText)
        .Field("priceIconDistance", &M::priceIconDistance)
        .Field("badgeView", &M::badgeView)
        .Field("m_distanceBetweenBadges", &M::m_distanceBetweenBadges)
        .Field("minVelocityThreshold", &M::minVelocityThreshold)
        .Field("arrowScale", &M::arrowScale)
        .Method("AcceptPressed", &M::AcceptPressed)
        .Method("BackPressed", &M::BackPressed);
}

BadgeSelectMenu* BadgeSelectMenu::Instance() {
    Game* game = Game::Instance();
    return game ? game->badgeSelectMenu.Get() : nullptr;
}

void BadgeSelectMenu::OnCreate() {
    if (FontRendererExtended* toGo = badgeToGo.Get())
        toGo->formatProvider = [](const void* object, std::string_view format) -> std::optional<std::string> {
            // The cast holds only while int32_t values are given to this text, as ShowFocusedBadge
            // does with toGoValue. Inserting another type would need a provider of its own.
            return DistanceFormatProvider::Format(format, *static_cast<const int32_t*>(object));
        };
    // Adds the handler for moves, submit and cancel when the button was authored without one, and
    // leaves an authored one in place.
    if (MeshButton* accept = acceptButton.Get(); accept && !accept->Owner().GetComponent<BadgeMenuSelectable>())
        accept->Owner().AddComponent<BadgeMenuSelectable>();
}

void BadgeMenuSelectable::Describe(engine::Type<BadgeMenuSelectable>& type) {
    type.Field("sliceType", &BadgeMenuSelectable::sliceType);
}

// Up and down are refused; left and right become one step of -1 or 1 along the row.
bool BadgeMenuSelectable::OnMove(Direction direction) {
    BadgeSelectMenu* menu = BadgeSelectMenu::Instance();
    if (!menu || direction == Direction::Up || direction == Direction::Down) return false;
    return menu->OnMove(direction == Direction::Left ? -1 : 1);
}

void BadgeMenuSelectable::OnCreate() {
    if (MeshButton* button = Owner().GetComponent<MeshButton>()) button->focusHandler = this;
}

void BadgeMenuSelectable::OnDestroy() {
    // Clears the handler only if it is still this one, so a handler set later by something else
    // survives, and the button is not left pointing at a destroyed component.
    if (MeshButton* button = Owner().GetComponent<MeshButton>(); button && button->focusHandler == this)
        button->focusHandler = nullptr;
}

void BadgeMenuSelectable::OnRemoteCancel() {
    if (BadgeSelectMenu* menu = BadgeSelectMenu::Instance()) menu->BackPressed();
}

void BadgeMenuSelectable::OnSubmit() {
    if (BadgeSelectMenu* menu = BadgeSelectMenu::Instance()) menu->AcceptPressed();
}

void BadgeSelectMenu::OnDestroy() { ClearPreviews(); }

// With an empty row this is -1, so callers that clamp to it first raise it to 0 or check for an
// empty row: std::clamp needs its upper bound to be no lower than its lower one.
int32_t BadgeSelectMenu::maxScrollIndex() const { return static_cast<int32_t>(m_badgeResortOrder.size()) - 1; }

// Portrait screens use the authored spacing; wider ones stretch it by their aspect, so at 16:9 the
// badges stand about 1.78 times as far apart.
float BadgeSelectMenu::distanceBetweenBadges() const {
    return m_distanceBetweenBadges * std::max(Game::aspectRatio(), 1.0f);
}

int32_t BadgeSelectMenu::selectedSliceBadgeIndex() const {
    InventoryItem* item = SelectedBadgeItem();
    return item ? std::max(item->Value(), 0) : 0;
}

void BadgeSelectMenu::SetSelectedSliceBadgeIndex(int32_t value) {
    if (InventoryItem* item = SelectedBadgeItem()) item->SetValue(value);
}

// How many times further from the figure the camera stands. A 3:4 screen gives (0.75 /
// 0.5625)^1.6, about 1.58; phone-shaped and narrower screens, and those at least as wide as high,
// keep 1.
float BadgeSelectMenu::StepBackFor(float aspect) {
    if (aspect <= kPhoneAspect || aspect >= 1.0f) return 1.0f;
    return std::pow(aspect / kPhoneAspect, kStepBackPower);
}

// The camera keeps its way of looking and only stands further off, measured from the figure's chest.
engine::Vec3 BadgeSelectMenu::desiredCameraPosition() const {
    CharacterTurnTable* table = CharacterTurnTable::Instance();
    const engine::Vec3 position = (table ? table->desiredCameraPosition() : engine::Vec3(0.0f)) + cameraOffset;
    const float back = StepBackFor(Game::aspectRatio());
    const engine::Vec3 view = desiredCameraLookat() - position;
    if (back == 1.0f || glm::length(view) <= 0.0f) return position;
    const engine::Vec3 along = glm::normalize(view);
    const engine::Vec3 chest = table ? table->desiredCameraLookat() : engine::Vec3(0.0f);
    // The dot product is the chest's depth along the view, so that depth grows by exactly the
    // factor: at depth 10 and a factor of 1.58 the camera backs off 5.8 and the chest lies at
    // 15.8.
    return position - along * ((back - 1.0f) * glm::dot(chest - position, along));
}

engine::Vec3 BadgeSelectMenu::desiredCameraLookat() const {
    CharacterTurnTable* table = CharacterTurnTable::Instance();
    return (table ? table->desiredCameraLookat() : engine::Vec3(0.0f)) + cameraOffset;
}

// Friction is given for a sixtieth of a second and raised to the number of such steps in the
// frame, so slowing does not depend on the frame rate: a frame of 1/30 s applies it twice.
float BadgeSelectMenu::GetFrictionForDt(float friction) { return std::pow(friction, 60.0f * engine::Time::deltaTime); }

// On for the first half of each whole unit of the timer and off for the second.
bool BadgeSelectMenu::shouldFlashBadge() const { return std::fmod(flashBadgeTimer, 1.0f) <= 0.5f; }

// The table index of the badge in focus, or -1 for an empty row. The row's order differs from the
// table's, so m_currentSelectedBadge must not be used to index the catalogue directly.
int32_t BadgeSelectMenu::FocusedBadge() const {
    if (m_badgeResortOrder.empty()) return -1;
    return m_badgeResortOrder[static_cast<size_t>(std::clamp(m_currentSelectedBadge, 0, maxScrollIndex()))];
}

// A saved badge past the end of the table is shown as no badge.
int32_t BadgeSelectMenu::DisplayPositionOf(int32_t badgeIndex) const {
    auto at = std::find(m_badgeResortOrder.begin(), m_badgeResortOrder.end(), badgeIndex);
    if (at == m_badgeResortOrder.end()) at = std::find(m_badgeResortOrder.begin(), m_badgeResortOrder.end(), 0);
    return at == m_badgeResortOrder.end() ? 0 : static_cast<int32_t>(at - m_badgeResortOrder.begin());
}

// Keeps table order within each group: with 0 and 3 owned, 2 buyable and 1 locked, the row becomes
// 0, 3, 2, 1 and firstAffordableIndex is 2. Being locked is asked first, so it outweighs being
// owned.
void BadgeSelectMenu::SortBadgeOrder() {
    const Badges* catalogue = Badges::Instance();
    std::vector<int32_t> owned, unlocked, locked;
    for (int32_t i = 0; catalogue && i < catalogue->Count(); ++i) {
        const Badges::BadgeInfo& b = catalogue->badges[static_cast<size_t>(i)];
        if (b.IsLocked())
            locked.push_back(i);
        else if (b.IsPurchased())
            owned.push_back(i);
        else
            unlocked.push_back(i);
    }
    // A locked badge that was given anyway still cannot be worn, so it waits with the locked ones.
    m_badgeResortOrder = owned;
    m_badgeResortOrder.insert(m_badgeResortOrder.end(), unlocked.begin(), unlocked.end());
    m_badgeResortOrder.insert(m_badgeResortOrder.end(), locked.begin(), locked.end());
    firstAffordableIndex = static_cast<int32_t>(owned.size());
    // Needs the finished row, and the previews below need this focus, so the three steps must keep
    // their order.
    m_currentSelectedBadge = DisplayPositionOf(selectedSliceBadgeIndex());
    RebuildPreviews();
    Inventory& inventory = Inventory::Instance();
    // The entry for no badge is left out of both numbers: 5 owned out of 12 entries shows "4/11".
    const int32_t count = static_cast<int32_t>(owned.size()) - 1;
    if (inventory.BadgeCount) inventory.BadgeCount->SetValue(count);
    if (FontRenderer* counter = badgeCounter.Get())
        counter->SetActualText(fmt::format("{}/{}", count, std::max(0, catalogue ? catalogue->Count() - 1 : 0)));
}

// The focus always lands on a badge that exists: with everything owned, the first badge to buy would lie past the
// end of the row.
void BadgeSelectMenu::FocusOn(int32_t position) {
    m_currentSelectedBadge = std::clamp(position, 0, std::max(0, maxScrollIndex()));
}

// The first press on a buyable badge pays for it and saves it as worn while the menu stays open; a
// press on an owned badge wears it and returns to the character select. Locked or unaffordable
// badges change nothing.
void BadgeSelectMenu::AcceptPressed() {
    const Badges* catalogue = Badges::Instance();
    const int32_t index = FocusedBadge();
    const Badges::BadgeInfo* b = catalogue ? catalogue->Badge(index) : nullptr;
    Game* game = Game::Instance();
    if (!b || !game || b->IsLocked()) return;
    const bool owned = b->IsPurchased();
    if (!owned && !b->CanAfford()) return;
    if (!owned) {
        b->PurchaseBadge();
        Inventory& inventory = Inventory::Instance();
        // Counted up here because the row is not sorted again after a purchase: the bought badge
        // keeps its place under the player's eyes, and the next SortBadgeOrder counts afresh.
        if (inventory.BadgeCount) inventory.BadgeCount->SetValue(inventory.BadgeCount->Value() + 1);
        MainCamera::PlaySound(purchaseSound, AudioMixerType::UI, purchaseSoundVol);
        delayForZoomOut = -1.0f;
        playEquipSFX = true;
        VantoCurrentAnalytics::customEventMetrics("Badges", {{"Buy", b->name}});
        // The bought badge is in colour now.
        for (PreviewInfo& p : previewObjects)
            if (p.info == b) ColourPreview(p, true);
    } else {
        game->SetIsInCharacterSelect(true);
        // Choosing no badge makes no equip sound.
        playEquipSFX = b->badgeType != Badges::BadgeType::EMPTY;
    }
    SetSelectedSliceBadgeIndex(index);
}

// Leaves without changing the saved badge. If another badge is in focus, the row's previews are
// told to sink, and the badge really worn is added as an extra preview that grows on the chest.
void BadgeSelectMenu::BackPressed() {
    Game* game = Game::Instance();
    if (!game) return;
    game->SetIsInCharacterSelect(true);
    const int32_t worn = selectedSliceBadgeIndex();
    // The badge in focus is the worn one, so PlacePreviews carries its model from the row to the
    // chest and no second model is needed.
    if (worn == FocusedBadge()) return;
    for (PreviewInfo& p : previewObjects) p.slideOffWithMenu = true;
    const Badges* catalogue = Badges::Instance();
    const Badges::BadgeInfo* info = catalogue ? catalogue->Badge(worn) : nullptr;
    if (!info) return;
    if (info->badgeType == Badges::BadgeType::RANDOM) {
        // The figure shows one drawn badge; that is the one to fly home.
        engine::SceneObject* anchor = BadgeAnchor();
        CharacterBadge* onChest = anchor ? anchor->GetComponent<CharacterBadge>() : nullptr;
        info = onChest ? onChest->currentLoadedBadgeInfo() : nullptr;
        if (!info) return;
    }
    // Wearing no badge leaves nothing to bring back to the chest.
    if (info->badgeType != Badges::BadgeType::NORMAL) return;
    // This goes after the usual three, so previewObjects is longer than MaxBadgePreviews until the
    // previews are next rebuilt. It has no material trackers, so ColourPreview leaves its look
    // alone.
    PreviewInfo& home = previewObjects.emplace_back();
    home.scaleInOnBody = true;
    home.info = info;
    if (info->prefab) {
        const engine::SceneObject& source = info->prefab->Root();
        engine::SceneObject* root = game->rootTransform.Get();
        engine::SceneObject& made =
            GetScene()->Instantiate(source, root, source.LocalPosition(), source.LocalRotation());
        SetLayerTree(made, Layers::Player);
        made.SetActive(true);
        home.badge = &made;
    }
}

// Searches the selected figure's body each time it is called, so it follows a change of character.
// Without a body or an object named "Badge" it is nullptr, and PlacePreviews then moves nothing.
engine::SceneObject* BadgeSelectMenu::BadgeAnchor() const {
    gameplay::BodySlice* body = SelectedBody();
    engine::SceneObject* object = body ? body->gameObject() : nullptr;
    return object ? FindNamed(*object, "Badge") : nullptr;
}

// Picks the velocity that brings the row to rest on the wanted badge, the inverse of the sum in
// willLandAtIndex. With listPosition 0.25 and a target one further on it is (0.25 - 1) *
// frictionLog, which reads back as 0.25 + 0.75 = 1.
void BadgeSelectMenu::ScrollToSelectionIndex(int32_t selection) {
    lastMoveWasFromDrag = false;
    inputTaken = false;
    velocity = (listPosition - static_cast<float>(selection - m_currentSelectedBadge)) * frictionLog;
}

// Where the row will stop if nothing touches it, rounded to a whole badge and kept within the row.
// It divides by frictionLog, which therefore must not be zero.
int32_t BadgeSelectMenu::willLandAtIndex() const {
    const int32_t rest = engine::math::RoundToInt(listPosition - velocity / frictionLog);
    return std::clamp(m_currentSelectedBadge + rest, 0, std::max(0, maxScrollIndex()));
}

bool BadgeSelectMenu::OnMove(int32_t direction) {
    const int32_t landing = willLandAtIndex();
    if (direction < 0 && landing == 0 && m_currentSelectedBadge == 0 && listPosition < -0.04f) return false;
    if (direction > 0 && landing == maxScrollIndex() && m_currentSelectedBadge == maxScrollIndex() &&
        listPosition > -0.04f)
        return false;
    // Counts from where the row will come to rest, not from the badge in focus, so quick presses
    // add up: two to the right from position 0 aim at 1 and then at 2.
    ScrollToSelectionIndex(landing + (direction < 0 ? -1 : 1));
    return true;
}

// Previews: always the three positions around the focus, in order.

void BadgeSelectMenu::CreatePreview(PreviewInfo& preview, int32_t position) {
    const Badges* catalogue = Badges::Instance();
    preview = PreviewInfo{};
    if (!catalogue || position < 0 || position > maxScrollIndex()) return;
    const Badges::BadgeInfo* info = catalogue->Badge(m_badgeResortOrder[static_cast<size_t>(position)]);
    preview.info = info;
    Game* game = Game::Instance();
    if (!info || !info->prefab || !game) return;
    const engine::SceneObject& source = info->prefab->Root();
    engine::SceneObject& made =
        GetScene()->Instantiate(source, game->rootTransform.Get(), source.LocalPosition(), source.LocalRotation());
    SetLayerTree(made, Layers::Default);
    made.SetActive(true);
    preview.badge = &made;
    const bool owned = info->IsPurchased();
    rendererScratch.clear();
    made.GetComponentsInChildren(rendererScratch, true);
    for (engine::MeshRenderer* r : rendererScratch) {
        BadgeMaterialTracker& t = preview.trackers.emplace_back();
        t.renderer = r;
        t.materials = r->Materials();
        // Starts as a copy, so an owned badge looks the same under either list; for one not owned
        // each material is replaced by its grey version. ColourPreview switches between the two
        // lists.
        t.swapped = t.materials;
        if (!owned)
            for (engine::Material*& m : t.swapped) m = gameplay::CharacterSlice::GetGreyVersionOfMaterial(m);
    }
}

// Destroys the model before the slot is reset, because the slot's reference is the only handle
// this menu has on it.
void BadgeSelectMenu::ClearPreview(PreviewInfo& preview) {
    if (engine::SceneObject* model = preview.badge.Get()) Utils::DestroyObject(model, true);
    preview = PreviewInfo{};
}

void BadgeSelectMenu::ClearPreviews() {
    for (PreviewInfo& p : previewObjects) ClearPreview(p);
    previewObjects.clear();
}

// Slot i holds row position focus - 1 + i, so the focus is always slot 1: with focus 4 the slots
// hold 3, 4 and 5.
void BadgeSelectMenu::RebuildPreviews() {
    ClearPreviews();
    previewObjects.resize(MaxBadgePreviews);
    for (int i = 0; i < MaxBadgePreviews; ++i)
        CreatePreview(previewObjects[static_cast<size_t>(i)], m_currentSelectedBadge - 1 + i);
}

// Expects m_currentSelectedBadge to hold the new focus already, with n the distance it moved. For
// n = 1 the first slot is cleared, the other two shift down with their models kept, and only the
// last is made anew. A jump of MaxBadgePreviews or more keeps no model, so everything is rebuilt,
// as it is when an extra preview is present.
void BadgeSelectMenu::MovePreviews(int32_t n) {
    // A badge growing onto the chest stays until the menu has gone.
    if (previewObjects.size() != MaxBadgePreviews || std::abs(n) >= MaxBadgePreviews) return RebuildPreviews();
    if (n > 0) {
        for (int32_t i = 0; i < n; ++i) ClearPreview(previewObjects[static_cast<size_t>(i)]);
        std::rotate(previewObjects.begin(), previewObjects.begin() + n, previewObjects.end());
        for (int32_t i = MaxBadgePreviews - n; i < MaxBadgePreviews; ++i)
            CreatePreview(previewObjects[static_cast<size_t>(i)], m_currentSelectedBadge - 1 + i);
    } else if (n < 0) {
        const int32_t k = -n;
        for (int32_t i = MaxBadgePreviews - k; i < MaxBadgePreviews; ++i)
            ClearPreview(previewObjects[static_cast<size_t>(i)]);
        std::rotate(previewObjects.begin(), previewObjects.end() - k, previewObjects.end());
        for (int32_t i = 0; i < k; ++i)
            CreatePreview(previewObjects[static_cast<size_t>(i)], m_currentSelectedBadge - 1 + i);
    }
}

void BadgeSelectMenu::ColourPreview(PreviewInfo& preview, bool inFocus) {
    const Badges::BadgeInfo* info = preview.info;
    if (!info) return;
    // A badge that is not owned is grey, except that an affordable one in focus alternates between
    // grey and colour with the flash. Ownership is asked anew, so a purchase shows without
    // rebuilding the model.
    const bool own = info->IsPurchased() || (inFocus && flashing && !info->IsLocked() && info->CanAfford());
    for (BadgeMaterialTracker& t : preview.trackers) {
        engine::MeshRenderer* r = t.renderer.Get();
        if (!r) continue;
        const std::vector<engine::Material*>& look = own ? t.materials : t.swapped;
        // Materials are set only when they differ from those in place, since PlacePreviews calls
        // this for each model it places.
        if (r->Materials() != look) r->SetMaterials(look);
    }
}

// Here eased decides the place: at 1 the badges lie in the row, at 0 the one in focus sits on the
// chest and the others have sunk by kSinkDepth.
void BadgeSelectMenu::PlacePreviews(float c) {
    engine::SceneObject* view = badgeView.Get();
    engine::SceneObject* anchor = BadgeAnchor();
    if (!view) return;
    const float eased = Game::GetDistanceForTimeHalfInverted(c);
    const float d = 1.0f - eased;
    for (size_t k = 0; k < previewObjects.size(); ++k) {
        PreviewInfo& p = previewObjects[k];
        engine::SceneObject* model = p.badge.Get();
        if (!model || !anchor) continue;
        // Slots 0, 1 and 2 become offsets -1, 0 and 1 from the focus. The cap gives the extra
        // preview added by BackPressed the offset 1, so it is never taken for the one in focus.
        const int32_t i = std::min(static_cast<int32_t>(k), MaxBadgePreviews - 1) - 1;
        engine::Vec3 at = view->Position() +
                          engine::math::kRight * (distanceBetweenBadges() * (listPosition - static_cast<float>(i)));
        engine::Quat turn = view->Rotation();
        int layer = Layers::Default;
        float scale = 1.0f;
        // The worn badge coming back stays fixed to the chest and only its size changes. It is
        // driven by 1 - c, so it runs opposite to the menu's own blend.
        if (p.scaleInOnBody) {
            at = anchor->Position();
            turn = anchor->Rotation();
            layer = Layers::Player;
            scale = Game::GetDistanceForTimeHalfInverted(1.0f - c);
        } else if (i != 0 || !p.info || p.info->badgeType == Badges::BadgeType::EMPTY || p.slideOffWithMenu) {
            // Neighbours, the entry for no badge and previews told to leave have no way to the
            // chest and go straight down instead. The sum is added to the scrolled place, so they
            // keep moving with the row.
            at -= engine::math::kUp * (kSinkDepth * d);
        } else {
            // A straight line from the chest to the place in the row: at eased 0.5 the badge is
            // halfway, with its rotation blended to match.
            at = anchor->Position() + (at - anchor->Position()) * Clamp01(eased);
            turn = engine::math::Slerp(anchor->Rotation(), turn, eased);
            if (eased < kOnBodyLayerBelow) layer = Layers::Player;
        }
        model->SetPositionAndRotation(at, turn);
        model->SetLocalScale(engine::Vec3(scale));
        // The root's layer stands for the whole tree, so the walk over the children happens only
        // on a change.
        if (model->Layer() != layer) SetLayerTree(*model, layer);
        ColourPreview(p, i == 0);
    }
}

// Returns early while the menu is out of sight, leaving texts, button and arrows as they last
// were. Otherwise the badge's state picks the button: a lock, a tick, or the price with its icon.
void BadgeSelectMenu::ShowFocusedBadge(float c, float screenX, bool held) {
    Game* game = Game::Instance();
    const Badges* catalogue = Badges::Instance();
    const Badges::BadgeInfo* b = catalogue ? catalogue->Badge(FocusedBadge()) : nullptr;
    if (!b || c <= 0.0f || !(game->IsInBadgeSelect() || game->anySelectionMenuInAmount() >= kTextsWhileOtherMenuLeaves))
        return;
    GlobalReferences* refs = GlobalReferences::Instance();
    FontRenderer* desc = badgeDesc.Get();
    if (FontRenderer* title = badgeTitle.Get()) SetText(*title, b->title);
    if (desc) {
        SetText(*desc, b->description);
        Show(&desc->Owner(), !desc->translationKey.Translation().empty());
    }
    FontRendererExtended* toGo = badgeToGo.Get();
    bool showToGo = false;
    MeshButton* accept = acceptButton.Get();
    // Asked before ownership, as in SortBadgeOrder, so a locked badge that is owned still shows
    // its lock and cannot be accepted.
    if (b->IsLocked()) {
        if (desc) {
            SetText(*desc, b->locked);
            Show(&desc->Owner(), true);
        }
        if (toGo && b->WorldIsUnlocked()) {
            showToGo = true;
            SetText(*toGo, b->remainDesc);
            // Kept in a member because its address is handed to the text below; a local variable
            // would be gone when this call returns.
            toGoValue = b->RemainingToUnlock();
            toGo->SetObjectToInsert<int32_t>(&toGoValue, [](const int32_t& v, std::string_view f) {
                return std::optional<std::string>(DistanceFormatProvider::Format(f, v));
            });
        }
        if (accept) {
            ShowPrice(*accept, refs ? refs->UIButtonLockedIcon : nullptr, -1);
            accept->SetInteractable(false);
            accept->flashInvertColours = false;
        }
    } else if (b->IsPurchased()) {
        if (accept) {
            ShowPrice(*accept, refs ? refs->UIButtonTickIcon : nullptr, -1);
            accept->SetInteractable(true);
            accept->flashInvertColours = false;
        }
    } else if (accept) {
        ShowPrice(*accept, b->CostIcon(), b->Cost());
        const bool affordable = b->CanAfford();
        accept->SetInteractable(affordable);
        // Uses the same flag as ColourPreview, so the button and the badge model blink together.
        accept->flashInvertColours = affordable && flashing;
    }
    if (toGo) Show(&toGo->Owner(), showToGo);
    // A press that has been taken, for instance by a drag, no longer lights the arrows.
    const bool tapping = held && !inputTaken;
    if (engine::SceneObject* at = leftArrowPos.Get())
        leftSetArrowState.UpdateAndDrawArrow(
            at->Position(), tapping && screenX<kTapQuarter, true, m_currentSelectedBadge> 0, arrowScale, false, false);
    if (engine::SceneObject* at = rightArrowPos.Get())
        rightSetArrowState.UpdateAndDrawArrow(at->Position(), tapping && screenX > 1.0f - kTapQuarter, false,
                                              m_currentSelectedBadge < maxScrollIndex(), arrowScale, false, false);
}

// A negative price means there is none: its text is hidden and the icon's distance from the edge
// is set to 0. A price of 0 is still shown.
void BadgeSelectMenu::ShowPrice(MeshButton& accept, MeshAsset* icon, int32_t price) {
    accept.icon = icon;
    accept.iconDistanceFromEdge = price >= 0 ? priceIconDistance : 0.0f;
    FontRenderer* text = priceText.Get();
    if (!text) return;
    Show(&text->Owner(), price >= 0);
    // Written only when it changes, so a menu at rest makes no new text.
    if (price >= 0 && price != shownPrice) text->SetActualText(std::to_string(price));
    // Also set when the price is hidden, so the same price is written again when it returns.
    // Without a text object it is not reached, and the number stays unwritten.
    shownPrice = price;
}

// Formats other than "k" give the bare number. With it, 999 gives "999m", 12345 gives "12.3km" and
// 12050 gives "12km": tenths are cut off, not rounded, and a zero tenth is dropped.
std::string DistanceFormatProvider::Format(std::string_view format, int32_t value) {
    if (format != kDistanceFormat) return std::to_string(value);
    if (value < 1000) return fmt::format("{}m", value);
    // The game speaks metric everywhere, with the unit in the player's language where it differs.
    const bool chinese = Translations::LanguageName(Translations::currentLanguage()) == "ChineseSimplified";
    const std::string_view km = chinese ? "千米" : "km";
    const int32_t whole = value / 1000, tenths = (value % 1000) / 100;
    if (value % 1000 < 100) return fmt::format("{}{}", whole, km);
    return fmt::format("{}.{}{}", whole, tenths, km);
}

void BadgeUnlockUI::Describe(engine::Type<BadgeUnlockUI>& type) {
    type.Field("badgeScale", &BadgeUnlockUI::badgeScale);
}

// The old model goes first, so an index without a badge or a model leaves the holder empty. The
// new one hangs under this object, takes badgeScale in place of its authored scale, and has the
// holder's layer throughout.
void BadgeUnlockUI::SetBadge(int32_t index) {
    if (engine::SceneObject* old = child.Get()) Utils::DestroyObject(old, true);
    child.Reset();
    const Badges* catalogue = Badges::Instance();
    const Badges::BadgeInfo* info = catalogue ? catalogue->Badge(index) : nullptr;
    if (!info || !info->prefab) return;
    const engine::SceneObject& source = info->prefab->Root();
    engine::SceneObject& made =
        GetScene()->Instantiate(source, &Owner(), source.LocalPosition(), source.LocalRotation());
    made.SetLocalScale(badgeScale);
    SetLayerTree(made, Owner().Layer());
    made.SetActive(true);
    child = &made;
}

// The model does not come back when the object is enabled again; SetBadge has to be called for
// that.
void BadgeUnlockUI::OnDisable() {
    if (engine::SceneObject* old = child.Get()) Utils::DestroyObject(old, true);
    child.Reset();
}
