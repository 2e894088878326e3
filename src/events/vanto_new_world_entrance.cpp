#include "events/vanto_new_world_entrance.h"

#include <cmath>
#include <string>

#include "collection/character_turn_table.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "events/vanto_activity_control.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "ui/mesh_button.h"
#include "ui/text/font_renderer.h"

namespace {

constexpr const char* kLastViewed = "missionStandLastViewed";
constexpr float kNearDistance = 4.0f;  // Units along the course at which the player counts as at the stand.
const engine::Vec3 kTitleWide{0.0f, 4.0f, 0.0f};
const engine::Vec3 kTitleTall{0.0f, 10.0f, 0.0f};

engine::Ref<VantoNewWorldEntrance> s_active;

int32_t SelectedWorld() {
    InventoryItem* item = Inventory::Instance().SelectedWorldType;
    return item ? item->Value() : 0;
}

gameplay::BiPed* Player() {
    Game* game = Game::Instance();
    CharacterTurnTable* table = game ? game->characterTurnTable.Get() : nullptr;
    return table ? table->GetSelectedLegs() : nullptr;
}

float MoveTowards(float value, bool up, float step) { return Utils::MoveUnilateralTowards(value, up, step, step); }

}  // namespace

void VantoNewWorldEntrance::Describe(engine::Type<VantoNewWorldEntrance>& type) {
    type.Field("zoomedInMenu", &VantoNewWorldEntrance::zoomedInMenu)
        .Field("worldButton", &VantoNewWorldEntrance::worldButton)
        .Field("gradients", &VantoNewWorldEntrance::gradients)
        .Field("acceptButton", &VantoNewWorldEntrance::acceptButton)
        .Field("cameraOverride", &VantoNewWorldEntrance::cameraOverride)
        .Field("spawnCharacterStandUnder", &VantoNewWorldEntrance::spawnCharacterStandUnder)
        .Field("questAcceptAudio", &VantoNewWorldEntrance::questAcceptAudio)
        .Field("titleText", &VantoNewWorldEntrance::titleText)
        .Field("contentText", &VantoNewWorldEntrance::contentText)
        .Field("rewardText", &VantoNewWorldEntrance::rewardText)
        .Field("transitionSpeed", &VantoNewWorldEntrance::transitionSpeed)
        .Method("WorldButton", &VantoNewWorldEntrance::WorldButton)
        .Method("BackButton", &VantoNewWorldEntrance::BackButton)
        .Method("AcceptButton", &VantoNewWorldEntrance::AcceptButton);
}

VantoNewWorldEntrance* VantoNewWorldEntrance::ActiveInstance() { return s_active.Get(); }

float VantoNewWorldEntrance::InAmount() {
    VantoNewWorldEntrance* stand = s_active.Get();
    return stand ? stand->m_menuTransitionAmount : 0.0f;
}

void VantoNewWorldEntrance::ResetScene(const engine::Vec3& offset, bool spawnAtNextCP) {
    Game* game = Game::Instance();
    if (VantoNewWorldEntrance* stand = s_active.Get()) {
        if (stand->worldSpawnedIn != SelectedWorld() || (game && game->IsChallengeLoaded())) {
            Utils::DestroyObject(&stand->Owner(), true);
            s_active = nullptr;
        } else {
            stand->Owner().SetPosition(stand->Owner().Position() + offset);
        }
    }
    if (!s_active.Get()) ShowMissionStand(spawnAtNextCP);
}

void VantoNewWorldEntrance::ShowMissionStand(bool /*spawnAtNextCP*/) {
    if (Game::IsDemo) return;
    Game* game = Game::Instance();
    GlobalReferences* refs = GlobalReferences::Instance();
    engine::Template* prefab = refs ? refs->VantoNewWorldEntrancePrefab : nullptr;
    if (!game || !prefab || !game->GetScene()) return;
    engine::SceneObject& made = game->GetScene()->Instantiate(prefab->Root(), nullptr);
    VantoNewWorldEntrance* stand = made.GetComponent<VantoNewWorldEntrance>();
    if (!stand) {
        Utils::DestroyObject(&made, true);
        return;
    }
    s_active = stand;
    made.SetActive(true);
    // The template's own place is where the stand stands on the course.
    made.SetPosition(prefab->Root().LocalPosition());
    stand->worldSpawnedIn = SelectedWorld();
    stand->nextCheckPointDistance = 0;
    if (stand->zoomedInMenu) stand->zoomedInMenu->SetActive(false);
    World* w = World::Instance();
    if (w && !w->characterStandLarge.empty() && stand->spawnCharacterStandUnder)
        if (auto* large = engine::Resources::Load<engine::Template>(w->characterStandLarge))
            game->GetScene()
                ->Instantiate(large->Root(), stand->spawnCharacterStandUnder.Get(), engine::Vec3(0.0f),
                              engine::math::Identity())
                .SetActive(true);
    stand->SetupTitle();
}

void VantoNewWorldEntrance::SetupTitle() {
    VantoActivityControl& activity = VantoActivityControl::Instance();
    if (FontRenderer* content = contentText.Get()) content->SetActualText(activity.getCurrentMissionInfoStartStr());
    if (FontRenderer* reward = rewardText.Get()) reward->SetActualText(activity.getCurrentMissionInfoStartStrRewards());
}

void VantoNewWorldEntrance::OnCreate() {
    if (zoomedInMenu) menuScale = zoomedInMenu->LocalScale();
    if (worldButton) buttonScale = worldButton->Owner().LocalScale();
}

void VantoNewWorldEntrance::OnFrame() {
    Game* game = Game::Instance();
    gameplay::BiPed* player = Player();
    const bool near = player && player->HasFeet() && game && game->IsInGameplay() && !game->HasPlayerDied() &&
                      std::fabs(Owner().Position().z - player->averageFootPos().z) <= kNearDistance;
    if (near && !hasComeIntoView) {
        hasComeIntoView = true;
        if (SavedDate* viewed = Inventory::Instance().GetDate(kLastViewed)) viewed->SetToNow();
    }
    BlendMenu(near);
    if (titleText) titleText->Owner().SetLocalPosition(Game::aspectRatio() > 1.0f ? kTitleWide : kTitleTall);
    if (!game || game->currentWorldType() != WorldType::Moxbellow) {
        Utils::DestroyObject(&Owner(), true);
        return;
    }
    // Until the mission is taken the board keeps coming back: the run cannot begin without it.
    if (m_menuTransitionAmount == 0.0f && !VantoActivityControl::Instance().hasActivated)
        game->ShowInGameMenu(InGameMenuState::MissionStand);
}

void VantoNewWorldEntrance::BlendMenu(bool near) {
    Game* game = Game::Instance();
    const bool menuOpen = game && game->inGameMenuState() == InGameMenuState::MissionStand;
    const float b = Game::unscaledDeltaTime() * transitionSpeed;
    m_menuTransitionAmount = MoveTowards(m_menuTransitionAmount, menuOpen, b);
    m_worldButtonInAmount = MoveTowards(m_worldButtonInAmount, near, 2.0f * b);
    gradientsAlpha = Utils::MoveUnilateralTowards(gradientsAlpha, m_menuTransitionAmount >= 1.0f, 2.0f * b, 6.0f * b);
    if (gradients && gradients->ActiveSelf() != (gradientsAlpha > 0.0f)) gradients->SetActive(gradientsAlpha > 0.0f);
    if (cameraOverride && cameraOverride->ActiveSelf() != menuOpen) cameraOverride->SetActive(menuOpen);
    ShowScaled(zoomedInMenu.Get(), engine::math::Clamp01((m_menuTransitionAmount - 0.5f) * 2.0f), menuScale);
    float button = std::fmin(engine::math::Clamp01((m_menuTransitionAmount - 0.5f) * -2.0f), m_worldButtonInAmount);
    if (VantoActivityControl::Instance().hasActivated) {
        if (game) game->ExitInGameMenu();
        button = 0.0f;
    }
    ShowScaled(worldButton ? &worldButton->Owner() : nullptr, button, buttonScale);
}

void VantoNewWorldEntrance::ShowScaled(engine::SceneObject* object, float amount, const engine::Vec3& scale) const {
    if (!object) return;
    const bool shown = amount > 0.0f;
    if (object->ActiveSelf() != shown) object->SetActive(shown);
    Game* game = Game::Instance();
    if (shown && game) object->SetLocalScale(game->GetScaleForInAmount(amount) * scale);
}

void VantoNewWorldEntrance::OnDestroy() {
    if (s_active.Get() == this) s_active = nullptr;
}

void VantoNewWorldEntrance::WorldButton() {
    if (m_menuTransitionAmount != 0.0f) return;
    if (Game* game = Game::Instance()) game->ShowInGameMenu(InGameMenuState::MissionStand);
}

void VantoNewWorldEntrance::BackButton() {
    if (m_menuTransitionAmount != 1.0f) return;
    Game* game = Game::Instance();
    if (!game) return;
    game->ExitInGameMenu();
    game->SetIsInWorldSelect(true);
}

void VantoNewWorldEntrance::AcceptButton() {
    VantoActivityControl& activity = VantoActivityControl::Instance();
    // A second press while the board closes would begin the run again.
    if (activity.hasActivated) return;
    if (questAcceptAudio) questAcceptAudio->Play();
    activity.Accept();
}
