/*
 * Decides at a new run whether a mission stand may appear, places it with a mission on offer, and
 * handles its buttons. ResetScene keeps or drops the stand in s_active and calls ShowMissionStand
 * when there is none; that runs through its conditions, logging most refusals, then places the
 * stand and hands it the mission. From there OnFrame drives the shared blending and removes the
 * stand once it is passed. Accepting passes the mission to Mission, whose active state then hides
 * the button and closes the menu.
 */
#include "collection/mission_stand.h"

#include <cmath>
#include <string>

#include "collection/character_turn_table.h"
#include "collection/mission.h"
#include "collection/unlockable.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_source.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "foundation/inventory.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "gameplay/ground.h"
#include "publisher/analytics/vanto_current_analytics.h"
#include "ui/mesh_button.h"
#include "ui/text/font_renderer.h"
#include "ui/text/font_renderer_extended.h"

namespace {

constexpr const char* kLastViewed = "missionStandLastViewed";
constexpr int32_t kCityMinDistance = 200;  // The town's first stretches are for learning to walk.
constexpr int32_t kMinDistance = 120;
constexpr float kLevelBackForNextCP = 0.9f;

// The stand currently on offer. OnDestroy and the places that destroy a stand clear it, and
// ResetScene relies on that to know whether a new one may be placed.
engine::Ref<MissionStand> s_active;

using Analytics = VantoCurrentAnalytics;

// Adds one under the name of the step: "Show" when placed, "Check" when the board is opened, then
// "Back" or "Get".
void Report(const char* what) { Analytics::customEventMetrics(Analytics::VantoMetrics_Missions, {{what, "1"}}); }

// Has to give the same answer as the booth's own copy, 0 for a missing item included: Place stores
// that one's result and OnFrame compares it with this one's.
int32_t SelectedWorld() {
    InventoryItem* item = Inventory::Instance().SelectedWorldType;
    return item ? item->Value() : 0;
}

}  // namespace

MissionStand::MissionStand() = default;
MissionStand::~MissionStand() = default;

void MissionStand::Describe(engine::Type<MissionStand>& type) {
    type.Base<MissionBooth>()
        .Field("titleText", &MissionStand::titleText)
        .Method("WorldButton", &MissionStand::WorldButton)
        .Method("BackButton", &MissionStand::BackButton)
        .Method("AcceptButton", &MissionStand::AcceptButton);
}

MissionStand* MissionStand::ActiveInstance() { return s_active.Get(); }

float MissionStand::InAmount() {
    MissionStand* s = s_active.Get();
    return s ? s->menuTransitionAmount() : 0.0f;
}

void MissionStand::ResetScene(const engine::Vec3& offset, bool spawnAtNextCP) {
    Game* game = Game::Instance();
    if (MissionStand* stand = s_active.Get(); stand && !stand->StaysAfterReset(offset)) s_active = nullptr;
    // Above a level-back amount of 0.9 the last checkpoint is used even when the next was asked
    // for.
    if (!s_active.Get()) ShowMissionStand(spawnAtNextCP && !(game && game->levelBackAmount() > kLevelBackForNextCP));
}

// Expects no live stand, as ResetScene ensures, and does not test for one itself: a second stand
// would simply take over s_active.
void MissionStand::ShowMissionStand(bool spawnAtNextCP) {
    using engine::Log;
    if (Game::IsDemo) return;
    Game* game = Game::Instance();
    World* w = World::Instance();
    Mission* missions = Mission::Instance();
    if (!game || !w || !missions) return;
    if (game->IsChallengeLoaded() || w->worldType == WorldType::RaceTrack) {
        // A live stand is removed here too, not just the new one refused.
        if (MissionStand* stand = s_active.Get()) Utils::DestroyObject(&stand->Owner(), true);
        s_active = nullptr;
        Log::Info("Mission Stand Fail : Something else is in the world.");
        return;
    }
    if (missions->HasActiveMission()) {
        Log::Info("Mission Stand Fail : Already have a mission.");
        return;
    }
    SavedDate* viewed = Inventory::Instance().GetDate(kLastViewed);
    // A date that was never set means no stand has been reached yet, so there is no wait.
    // Otherwise 90 seconds count as 1.5 minutes, and are logged as 1:30.
    if (viewed && viewed->HasBeenSet()) {
        const auto since = std::chrono::duration_cast<std::chrono::seconds>(viewed->TimeSince());
        const float minutes = static_cast<float>(since.count()) / 60.0f;
        if (minutes < w->missionMinTimeToWait) {
            Log::Info(
                "Mission Stand Fail : Not enough time has passed. Want to wait {} minutes, but it's only been {}:{}",
                w->missionMinTimeToWait, since.count() / 60, since.count() % 60);
            return;
        }
    }
    const int32_t d = spawnAtNextCP ? w->NextCheckpointDistance() : w->LastCheckpointDistance();
    // At distance 150 the City refuses and other worlds go on to the checks below; under 120 all
    // of them refuse.
    if ((w->worldType == WorldType::City && d < kCityMinDistance) || d < kMinDistance) {
        Log::Info("Mission Stand Fail : Haven't travelled far enough in the world.");
        return;
    }
    if (Unlockable::HasLiveUnlockAtDistance(d)) {
        Log::Info("Mission Stand Fail : An unlockable is in the next chunk");
        return;
    }
    if (d < w->minUpsellDistance) {
        Log::Info("Mission Stand Fail : Haven't reached min distance for this world.");
        return;
    }
    GlobalReferences* refs = GlobalReferences::Instance();
    engine::Template* prefab = refs ? refs->missionStandPrefab : nullptr;
    if (!prefab) return;
    const float p = game->GetWorldPositionForDistanceReached(d);
    const engine::Vec3 local = prefab->Root().LocalPosition();
    // The same depth that Place is given further down, so the stretch tested for room is the one
    // the stand will occupy. Change both together.
    const float z = p + w->characterDepthOffset.z + local.z;
    gameplay::Ground* lane = game->mainPlayerGround();
    if (!lane || !lane->CanSpawnMidgroundElementAtPos(z, standWorldLength)) {
        Log::Info("Mission Stand Fail : Pavers are blocking midground characters.");
        return;
    }
    std::unique_ptr<MissionController> m = missions->FindNewMission();
    if (!m) {
        Log::Info("Mission Stand Fail : Can't find new mission.");
        return;
    }

    auto* stand =
        static_cast<MissionStand*>(Place(*prefab, w->characterDepthOffset + local + engine::math::kForward * p,
                                         w->GetNextCheckpointAtDistance(d), engine::TypeOf<MissionStand>()));
    if (!stand) return;
    s_active = stand;
    stand->Offer(std::move(m));
    // Comes after Offer, so the stand already holds its mission when the hook runs.
    if (offerDoubleReward) offerDoubleReward();
    Report("Show");
}

void MissionStand::Offer(std::unique_ptr<MissionController> offer) {
    mission = std::move(offer);
    SetupTitle();
}

void MissionStand::SetupTitle() {
    if (!mission) return;
    if (titleText) {
        // The text gets a plain pointer to the mission, which the stand goes on owning, so the
        // mission has to outlive any formatting of the title.
        titleText->SetObjectToInsert<MissionController>(
            mission.get(),
            [](const MissionController& mc, std::string_view f) { return Mission::FormatProvider().Format(mc, f); });
        titleText->translationKey = mission->mission ? mission->mission->startStr : TranslationReference();
        titleText->SetDirty = true;
    }
    if (rewardText) rewardText->numberToInsert = mission->Reward();
}

void MissionStand::OnFrame() {
    Game* game = Game::Instance();
    const bool near = PlayerIsNear();
    StampWhenNear(near);
    Mission* missions = Mission::Instance();
    BlendMenu(near, (missions && missions->HasActiveMission()) || hasActivated);
    const bool busy = (missions && missions->HasActiveMission()) || (game && game->HasPlayerDied());
    // This is what closes the board after an accept: AcceptButton leaves the menu open, and the
    // mission being active closes it here. A death closes it as well.
    if (busy && game) game->ExitInGameMenu();
    World* w = World::Instance();
    // With the next checkpoint at 300 and an offset of 20, the stand goes when the distance
    // reached is 320.
    const bool passed =
        w && w->DistanceReached && w->DistanceReached->Value() >= nextCheckPointDistance + w->charaterRemoveCPOffset;
    if (passed || SelectedWorld() != worldSpawnedIn) Utils::DestroyObject(&Owner(), true);
}

void MissionStand::OnDestroy() {
    // A stand that has already been replaced must not clear the reference to its successor.
    if (s_active.Get() == this) {
        mission.reset();
        s_active = nullptr;
    }
}

void MissionStand::WorldButton() {
    if (!OpenBoard()) return;
    // A video that had not loaded when the stand was placed may be there now.
    if (offerDoubleReward && !hasActivated) offerDoubleReward();
    Report("Check");
}

void MissionStand::BackButton() {
    if (!CloseBoard()) return;
    Report("Back");
}

void MissionStand::AcceptButton() {
    // A second press while the menu closes would accept again, and use up the next tutorial mission unseen.
    if (hasActivated || !mission) return;
    Mission* missions = Mission::Instance();
    if (!missions) return;
    // Passed by reference, so the stand still owns its copy and the title can go on using it.
    missions->ActivateMission(*mission);
    if (questAcceptAudio) questAcceptAudio->Play();
    // Keeps the button hidden in OnFrame from now on, even if the mission is cancelled or finished
    // while this stand is still there.
    hasActivated = true;
    Report("Get");
}
