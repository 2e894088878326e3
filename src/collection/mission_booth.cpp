/*
 * Places a booth beside the path and blends it between two looks, a button out in the world and a
 * close-up board. A stand is set up through Place, kept or dropped at a new run by
 * StaysAfterReset, and driven each frame by passing the result of PlayerIsNear to StampWhenNear
 * and BlendMenu. OpenBoard and CloseBoard only switch the game's in-game menu state; BlendMenu
 * reads that state and moves m_menuTransitionAmount, which in turn decides when the two calls are
 * accepted.
 */
#include "collection/mission_booth.h"

#include <cmath>

#include "collection/character_turn_table.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_source.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "ui/mesh_button.h"
#include "ui/text/font_renderer.h"

namespace {

// The mission stand reads the same date through its own copy of this key to time the next offer,
// so the two strings have to stay equal.
constexpr const char* kLastViewed = "missionStandLastViewed";
constexpr float kNearDistance = 4.0f;  // Units along the path at which the player counts as at the stand.

int32_t SelectedWorld() {
    InventoryItem* item = Inventory::Instance().SelectedWorldType;
    return item ? item->Value() : 0;
}

float MoveTowards(float value, bool up, float step) { return Utils::MoveUnilateralTowards(value, up, step, step); }

}  // namespace

void MissionBooth::Describe(engine::Type<MissionBooth>& type) {
    type.Field("zoomedInMenu", &MissionBooth::zoomedInMenu)
        .Field("worldButton", &MissionBooth::worldButton)
        .Field("gradients", &MissionBooth::gradients)
        .Field("acceptButton", &MissionBooth::acceptButton)
        .Field("cameraOverride", &MissionBooth::cameraOverride)
        .Field("spawnCharacterStandUnder", &MissionBooth::spawnCharacterStandUnder)
        .Field("questAcceptAudio", &MissionBooth::questAcceptAudio)
        .Field("rewardText", &MissionBooth::rewardText)
        .Field("transitionSpeed", &MissionBooth::transitionSpeed);
}

MissionBooth* MissionBooth::Place(const engine::Template& prefab, const engine::Vec3& position, int32_t nextCheckPoint,
                                  const engine::TypeInfo& type) {
    Game* game = Game::Instance();
    engine::SceneObject& made = game->GetScene()->Instantiate(prefab.Root(), nullptr);
    made.SetPosition(position);
    // The cast holds as long as `type` is MissionBooth or derives from it. The clone is already in
    // the scene here, so a failed lookup has to destroy it before returning.
    auto* stand = static_cast<MissionBooth*>(made.GetComponent(type));
    if (!stand) {
        engine::Log::Error("The mission stand template has no {}", type.name);
        Utils::DestroyObject(&made, true);
        return nullptr;
    }
    made.SetActive(true);
    // StaysAfterReset compares this with the world selected at the next run, and a stand from
    // another world is then destroyed.
    stand->worldSpawnedIn = SelectedWorld();
    stand->nextCheckPointDistance = nextCheckPoint;
    if (stand->zoomedInMenu) stand->zoomedInMenu->SetActive(false);
    World* w = World::Instance();
    if (w && !w->characterStandLarge.empty() && stand->spawnCharacterStandUnder)
        if (auto* large = engine::Resources::Load<engine::Template>(w->characterStandLarge))
            game->GetScene()
                ->Instantiate(large->Root(), stand->spawnCharacterStandUnder.Get(), engine::Vec3(0.0f),
                              engine::math::Identity())
                .SetActive(true);
    return stand;
}

bool MissionBooth::StaysAfterReset(const engine::Vec3& offset) {
    Game* game = Game::Instance();
    if (worldSpawnedIn != SelectedWorld() || (game && game->IsChallengeLoaded())) {
        Utils::DestroyObject(&Owner(), true);
        return false;
    }
    Owner().SetPosition(Owner().Position() + offset);
    return true;
}

void MissionBooth::OnCreate() {
    // Kept before ShowScaled first writes to these objects. It multiplies by the stored scale each
    // frame; reading the scale back from the object instead would compound it.
    if (zoomedInMenu) menuScale = zoomedInMenu->LocalScale();
    if (worldButton) buttonScale = worldButton->Owner().LocalScale();
}

bool MissionBooth::PlayerIsNear() const {
    Game* game = Game::Instance();
    CharacterTurnTable* table = CharacterTurnTable::Instance();
    gameplay::BiPed* player = table ? table->GetSelectedLegs() : nullptr;
    // Distance counts along z alone, ahead or behind: with the stand at z 100, feet averaging 96.5
    // are near and 95.5 are not.
    return player && player->HasFeet() && game && game->IsInGameplay() && !game->HasPlayerDied() &&
           std::fabs(Owner().Position().z - player->averageFootPos().z) <= kNearDistance;
}

void MissionBooth::StampWhenNear(bool near) {
    if (!near || hasComeIntoView) return;
    // Set even when there is no date to stamp, so a stand restarts the waiting time once, when the
    // player reaches it and not when it is placed.
    hasComeIntoView = true;
    if (SavedDate* viewed = Inventory::Instance().GetDate(kLastViewed)) viewed->SetToNow();
}

void MissionBooth::BlendMenu(bool near, bool buttonHidden) {
    Game* game = Game::Instance();
    const bool menuOpen = game && game->inGameMenuState() == InGameMenuState::MissionStand;
    // At the default speed of 1.8 a full blend takes about 0.56 seconds; a frame of 0.02 seconds
    // gives the menu a step of 0.036 and the button 0.072.
    const float b = Game::unscaledDeltaTime() * transitionSpeed;
    m_menuTransitionAmount = MoveTowards(m_menuTransitionAmount, menuOpen, b);
    m_worldButtonInAmount = MoveTowards(m_worldButtonInAmount, near, 2.0f * b);
    // The gradients wait for the board to be fully open and turn back as soon as it starts to
    // close.
    gradientsAlpha = Utils::MoveUnilateralTowards(gradientsAlpha, m_menuTransitionAmount >= 1.0f, 2.0f * b, 6.0f * b);
    if (gradients && gradients->ActiveSelf() != (gradientsAlpha > 0.0f)) gradients->SetActive(gradientsAlpha > 0.0f);
    if (cameraOverride && cameraOverride->ActiveSelf() != menuOpen) cameraOverride->SetActive(menuOpen);

    // Board and button share one blend, each taking half of it: at 0.25 the button is at most at
    // 0.5 and the board hidden, at 0.5 both are hidden, at 0.75 the board is at 0.5. They are
    // therefore not shown together.
    ShowScaled(zoomedInMenu.Get(), engine::math::Clamp01((m_menuTransitionAmount - 0.5f) * 2.0f), menuScale);
    const float button =
        buttonHidden ? 0.0f
                     : std::fmin(engine::math::Clamp01((m_menuTransitionAmount - 0.5f) * -2.0f), m_worldButtonInAmount);
    ShowScaled(worldButton ? &worldButton->Owner() : nullptr, button, buttonScale);
}

void MissionBooth::ShowScaled(engine::SceneObject* object, float amount, const engine::Vec3& scale) const {
    if (!object) return;
    const bool shown = amount > 0.0f;
    if (object->ActiveSelf() != shown) object->SetActive(shown);
    Game* game = Game::Instance();
    if (shown && game) object->SetLocalScale(game->GetScaleForInAmount(amount) * scale);
}

bool MissionBooth::OpenBoard() {
    // The exact compare needs the blend to come to rest on precisely 0, so a press during the
    // closing movement is refused.
    if (m_menuTransitionAmount != 0.0f) return false;
    if (Game* game = Game::Instance()) game->ShowInGameMenu(InGameMenuState::MissionStand);
    return true;
}

bool MissionBooth::CloseBoard() {
    if (m_menuTransitionAmount != 1.0f) return false;
    if (Game* game = Game::Instance()) game->ExitInGameMenu();
    return true;
}
