// The activity run: its mission, clock, failure, revive and win.

#include "events/vanto_activity_control.h"

#include <array>
#include <string>

#include "engine/math/random.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_object.h"
#include "events/vanto_activity_end_view.h"
#include "events/vanto_ad_manager.h"
#include "events/vanto_control.h"
#include "events/vanto_new_world_entrance.h"
#include "events/wendle_ads.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/game.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "gameplay/score.h"
#include "publisher/analytics/vanto_current_analytics.h"
#include "ui/text/strings.h"

namespace {

using Analytics = VantoCurrentAnalytics;

// The plain-death revive bonus is measured from these, whatever the online bases say.
constexpr int kPlainDeathSecBase = 30;
constexpr int kPlainDeathStepBase = 40;
// Element 0 and 1 bound a target, 2 is what a revive tops it up to, 3 what the win's bonus counts down from.
constexpr size_t kLow = 0, kHigh = 1, kReviveBase = 2, kRewardBase = 3;

}  // namespace

// A missing inventory item reads as no plays, so callers need no null check of their own.
int VantoActivityControl::PlaysLeft() {
    InventoryItem* item = Inventory::Instance().VantoActivityPlayCounts;
    return item ? item->Value() : 0;
}

std::string VantoActivityControl::Filled(TranslationReference& key, int value) {
    std::array<FormatArg, 1> args{static_cast<int64_t>(value)};
    return key.Formated(args);
}

// Null until a game exists, and null again if that game has no controller. Callers must check the
// result; IsWindowOpen and BaseOf each have an answer for that case.
VantoControl* VantoActivityControl::Control() {
    Game* game = Game::Instance();
    return game ? game->vantoControl : nullptr;
}

bool VantoActivityControl::IsWindowOpen() {
    VantoControl* control = Control();
    return control && control->isActiveActivity;
}

bool VantoActivityControl::InActivityWorld() {
    World* world = World::Instance();
    return world && world->isActivityWorldType(WorldType::AllWorlds);
}

const std::array<int32_t, 4>& VantoActivityControl::BaseOf(ActionType action) const {
    static const VantoControl builtIn;
    const VantoControl* control = Control();
    if (!control) control = &builtIn;
    return action == ActionType::Time ? control->activityBaseSec : control->activityBaseStep;
}

// Sends the same pair down both analytics channels, so that the event and the metric agree.
void VantoActivityControl::Report(const std::string& key, const std::string& value) const {
    Analytics::CustomEvent(Analytics::VantoAnalytics_Moxbellow, {{key, value}});
    Analytics::customEventMetrics(Analytics::VantoMetrics_Moxbellow, {{key, value}});
}

void VantoActivityControl::Initialize() {
    PreloadTemplates();
    // These positions matter: randomMission draws an index into this array, so the drawn index
    // decides the kind of mission. The targets stay 0 until setCurrentMissionInfo fills them.
    CurrentMissionInfos[0].action = ActionType::Step;
    CurrentMissionInfos[1].action = ActionType::Time;
    vantoActivityType = ActivityType::Christmas;
}

void VantoActivityControl::RefillPlaysOnNewDay() {
    if (!IsWindowOpen()) return;
    InventoryItem* plays = Inventory::Instance().VantoActivityPlayCounts;
    // The day is compared last, once the window is known to be open and there is an item to
    // refill.
    if (!plays || !VantoControl::isNewDay("ActivityYesr", "ActivityMonth", "ActivityDay")) return;
    // The day's plays were always the built-in count: the refill ran before the online parameters came.
    plays->SetValue(VantoControl().activityPlayCount);
}

void VantoActivityControl::restart() {
    // Outside the activity nothing below may run, since the lines that follow charge a play and
    // wipe the run's state.
    if (!IsWindowOpen() || !InActivityWorld()) return;
    stepsCount = reviveAddSteps = reviveAddSec = reviveSteps = reviveSec = presentCount = 0;
    hasActivated = playerDied = hasRevived = isWon = false;
    currentMissionIndex = 0;
    isGameOver = isShowedAdForDoubles = false;
    // A video that closed unpaid in the last run must not keep this run's clock stopped.
    isWatching = false;
    hasReportedFailure = false;
    if (InventoryItem* plays = Inventory::Instance().VantoActivityPlayCounts) plays->Add(-1);
    if (VantoAdManager* ads = VantoAdManager::instance()) ads->SetIsActivityDoublePresent(false);
    // Drawn before the stand sets up its title, because the stand's texts are built from
    // currentMissionInfo.
    randomMission();
    if (VantoNewWorldEntrance* stand = VantoNewWorldEntrance::ActiveInstance()) stand->SetupTitle();
    RefreshMissionDisplay(false);
    // Made here rather than at the first death: the revive offer of that death needs it.
    RefreshActivityEndView();
    // The view is null when its template or its place in the scene is missing; the run then goes
    // on without a revive offer.
    if (VantoActivityEndView* view = EndView()) view->reset();
    // Read after the charge above, so a run started on the last play already counts 0 here and
    // reports the offer of a video for more plays, provided one is ready.
    if (PlaysLeft() <= 0 && WendleAds::IsIncentivisedAvailable()) Report("AdForPlayCount", "Show");
    Report("GameCount", "Click");
}

// prevMissionIndex starts at -1, so the first draw is accepted at once. With two missions and no
// repeats, the kinds then simply alternate: after a 1 the loop draws until it gets a 0. restart
// leaves prevMissionIndex alone, which carries the alternation from run to run.
void VantoActivityControl::randomMission() {
    do {
        currentMissionIndex = engine::Random::Range(0, 2);
        engine::Log::Info("VantoChallengeMissionControl randomMission currentMissionIndex : {}", currentMissionIndex);
    } while (currentMissionIndex == prevMissionIndex);
    prevMissionIndex = currentMissionIndex;
    setCurrentMissionInfo();
}

void VantoActivityControl::setCurrentMissionInfo() {
    MissionInfo& mission = CurrentMissionInfos[static_cast<size_t>(currentMissionIndex)];
    // Points into the member array, so the pointer stays valid for the object's life and sees the
    // targets written below.
    currentMissionInfo = &mission;
    const std::array<int32_t, 4>& sec = BaseOf(ActionType::Time);
    const std::array<int32_t, 4>& step = BaseOf(ActionType::Step);
    // The + 1 lets the upper bound itself be drawn. Both targets are drawn whichever kind the
    // mission is; its action decides which of them counts.
    mission.secTarget = engine::Random::Range(sec[kLow], sec[kHigh] + 1);
    mission.stepsTarget = engine::Random::Range(step[kLow], step[kHigh] + 1);
    const bool timed = mission.action == ActionType::Time;
    // A harder target pays more: with a reward base of 60, a target of 25 gives 35 presents and a
    // target of 40 gives 20.
    mission.rewards = BaseOf(mission.action)[kRewardBase] - (timed ? mission.secTarget : mission.stepsTarget);
}

std::string VantoActivityControl::getCurrentMissionInfoStartStr() const {
    if (!currentMissionInfo) return {};
    if (currentMissionInfo->action == ActionType::Time)
        return Filled(Strings::ActivityStartStr_Time, currentMissionInfo->secTarget);
    return Filled(Strings::ActivityStartStr_Step, currentMissionInfo->stepsTarget);
}

std::string VantoActivityControl::getCurrentMissionInfoStartStrRewards() const {
    if (!currentMissionInfo) return {};
    return Filled(Strings::ActivityStartStr_Reward, currentMissionInfo->rewards);
}

std::string VantoActivityControl::getCurrentMissionInfoprocessStr() const {
    if (!currentMissionInfo || currentMissionInfo->action != ActionType::Step) return {};
    return Filled(Strings::ActivityProcessStr_Step, getCurrentStepCount());
}

// The allowance is the target plus whatever a revive added, less the steps taken. With a target of
// 30 and 12 steps counted, 18 are left. The result can reach 0 or below, which cheackDied takes as
// failure.
int VantoActivityControl::getCurrentStepCount() const {
    if (!currentMissionInfo) return 0;
    return currentMissionInfo->stepsTarget + reviveAddSteps + reviveSteps - stepsCount;
}

// Built from the whole allowance and not from the time left: a target of 25 seconds with no revive
// gives 250, however long the run has lasted.
int VantoActivityControl::getCurrentSecTarget() const {
    if (!currentMissionInfo) return 0;
    return (currentMissionInfo->secTarget + reviveAddSec + reviveSec) * kTenthsPerSecond;
}

int VantoActivityControl::getCurrentPresentCounts() const {
    // Until the win this is just what was picked up. A won step run adds the reward base less the
    // steps used: 4 presents, a base of 60 and 35 steps make 29.
    if (!isWon || !currentMissionInfo) return presentCount;
    if (currentMissionInfo->action == ActionType::Step)
        return presentCount + BaseOf(ActionType::Step)[kRewardBase] - stepsCount;
    // The bonus counts the allowance, not the time used: a quick walk pays no more than a slow one.
    return presentCount + BaseOf(ActionType::Time)[kRewardBase] -
           (currentMissionInfo->secTarget + reviveAddSec + reviveSec);
}

bool VantoActivityControl::isShowDownTimer() const {
    return InActivityWorld() && currentMissionInfo && currentMissionInfo->action == ActionType::Time;
}

bool VantoActivityControl::isCurrentActionTypeTime() const { return isShowDownTimer() && IsWindowOpen(); }

bool VantoActivityControl::isStartGame() const { return !InActivityWorld() || hasActivated; }

bool VantoActivityControl::isActivedReviveMenu() const {
    VantoActivityEndView* view = EndView();
    return view && view->IsCountDownShowing();
}

// Runs on every physics step, so it must be cheap and repeatable. A time mission fails when the
// game's score reaches 0, a step mission when no steps are left. It just sets playerDied and opens
// no menu itself.
void VantoActivityControl::cheackDied() {
    // A won run is over: the clock running on past the win must not turn it into a failure.
    if (!IsWindowOpen() || !hasActivated || !currentMissionInfo || isGameOver) return;
    bool failed = false;
    if (currentMissionInfo->action == ActionType::Time) {
        Game* game = Game::Instance();
        failed = game && game->score && game->score->score() <= 0;
    } else {
        failed = getCurrentStepCount() <= 0;
    }
    if (!failed) return;
    // The condition stays true on later physics steps, so the flag keeps the report to one per
    // run. A revive does not clear it; restart does.
    if (!hasReportedFailure) {
        hasReportedFailure = true;
        Report("FailedCount", currentMissionInfo->action == ActionType::Time ? "Time" : "Step");
    }
    playerDied = true;
}

void VantoActivityControl::showReviveMenu(bool isMissionFail) {
    if (!IsWindowOpen() || !InActivityWorld()) return;
    // Recorded before the checks below, because watchAd and ReviveRewarded read it later to tell a
    // failed mission from a plain death.
    isMissionFailDead = isMissionFail;
    RefreshMissionDisplay(false);
    VantoActivityEndView* view = EndView();
    // Leaving here does not use up the offer: if no video is ready at the first death, a later
    // death in the same run can still get one.
    if (hasRevived || !WendleAds::IsIncentivisedAvailable() || !view) return;
    view->showReviveMenu(isMissionFail);
    // Set as soon as the offer is shown, so an offer that is declined still counts as the run's
    // one.
    hasRevived = true;
    const char* key = "AdForRevive";
    if (isMissionFail && currentMissionInfo)
        key = currentMissionInfo->action == ActionType::Time ? "AdForMoreTime" : "AdForMoreSteps";
    Report(key, "Show");
}

// Raises the total allowance to the revive base and not by it. With a base of 40 and a failed
// target of 30 steps it sets 10, so 10 steps are left after the 30 taken. The time branch gives
// one second more: base 40 and target 25 make 16. The value is assigned, not added, so asking
// twice changes nothing.
int VantoActivityControl::getMoreForRevive() {
    if (!currentMissionInfo) return 0;
    if (currentMissionInfo->action == ActionType::Time) {
        reviveAddSec = BaseOf(ActionType::Time)[kReviveBase] - currentMissionInfo->secTarget + 1;
        return reviveAddSec;
    }
    reviveAddSteps = BaseOf(ActionType::Step)[kReviveBase] - currentMissionInfo->stepsTarget;
    return reviveAddSteps;
}

void VantoActivityControl::watchAd() {
    if (isMissionFailDead) getMoreForRevive();
    // Stops the run's clock in fixedFrameCountUpdate. It is set before the video is asked for, and
    // ReviveRewarded or ReviveVideoEnded must clear it.
    isWatching = true;
    const char* key = "AdForRevive";
    if (isMissionFailDead && currentMissionInfo)
        key = currentMissionInfo->action == ActionType::Time ? "AdForMoreTime" : "AdForMoreSteps";
    Report(key, "Click");
    if (VantoAdManager* ads = VantoAdManager::instance()) ads->showVideo(VantoAdManager::ADPOSITION_ACTIVITY_REVIVE);
}

void VantoActivityControl::ReviveRewarded() {
    // A failed mission got its extra in watchAd, so this bonus is for a plain death. A time target
    // of 25 gives (30 - 25) / 2 = 2 seconds; a step target of 45 gives (40 - 45) / 2 = -2 steps.
    if (!isMissionFailDead && currentMissionInfo && vantoActivityType == ActivityType::Christmas) {
        // Integer division toward zero, as C++ does it: a step target above 40 shortens the allowance.
        if (currentMissionInfo->action == ActionType::Time)
            reviveSec = (kPlainDeathSecBase - currentMissionInfo->secTarget) / 2;
        else
            reviveSteps = (kPlainDeathStepBase - currentMissionInfo->stepsTarget) / 2;
    }
    isWatching = false;
    // While this is set the run's clock stands still, so it must be cleared for a revived run to
    // go on.
    playerDied = false;
    const char* key = "AdForRevive";
    if (isMissionFailDead && currentMissionInfo)
        key = currentMissionInfo->action == ActionType::Time ? "AdForMoreTime" : "AdForMoreSteps";
    Report(key, "Success");
    if (gameplay::BiPed* player = gameplay::BiPed::Instance()) player->StartRevive();
}

// Leaves playerDied as it is: closing the video unpaid does not undo a failed mission.
void VantoActivityControl::ReviveVideoEnded() { isWatching = false; }

void VantoActivityControl::Accept() {
    hasActivated = true;
    // The clock is zeroed here and not in restart, so time spent before accepting costs nothing.
    fixedFrameCount = 0;
    RefreshMissionDisplay(true);
    Report("GameCount", "Begin");
}

// Each check that fails skips this physics step, so the clock pauses and later goes on from the
// same count.
void VantoActivityControl::fixedFrameCountUpdate(const gameplay::BiPed& player) {
    if (!IsWindowOpen() || !InActivityWorld() || !hasActivated || playerDied || isGameOver) return;
    if (isActivedReviveMenu() || isWatching) return;
    Game* game = Game::Instance();
    if (!game || game->IsCountDownShowing() || !game->IsInGameplay()) return;
    if (player.hasFallenOver() || player.isReversingDeath()) return;
    ++fixedFrameCount;
}

void VantoActivityControl::TakePresent() {
    ++presentCount;
    if (InventoryItem* saved = Inventory::Instance().VantoActivityPresentCounts) saved->Add(1);
}

void VantoActivityControl::ReportPresentTaken() const {
    VantoCurrentAnalytics::CustomEvent(VantoCurrentAnalytics::VantoAnalytics_Moxbellow, {{"PresentCount", 1}});
    VantoCurrentAnalytics::customEventMetrics(VantoCurrentAnalytics::VantoMetrics_Moxbellow, {{"PresentCount", "1"}});
}

void VantoActivityControl::Win() {
    // Must come before the sum below: getCurrentPresentCounts adds the mission's bonus for a won
    // run. With 4 picked up and a bonus of 25, 29 are added here.
    isWon = true;
    if (InventoryItem* saved = Inventory::Instance().VantoActivityPresentCounts) saved->Add(getCurrentPresentCounts());
}

// Belongs after Win, since the total includes the bonus once isWon is set. Without a mission the
// presents are still reported, but no finish is.
void VantoActivityControl::ReportWin() const {
    int presents = getCurrentPresentCounts();
    VantoCurrentAnalytics::CustomEvent(VantoCurrentAnalytics::VantoAnalytics_Moxbellow, {{"PresentCount", presents}});
    VantoCurrentAnalytics::customEventMetrics(VantoCurrentAnalytics::VantoMetrics_Moxbellow,
                                              {{"PresentCount", std::to_string(presents)}});
    if (!currentMissionInfo) return;
    const char* key = currentMissionInfo->action == ActionType::Time ? "FinishedCountTime" : "FinishedCountStep";
    const char* revived = playerDied ? "Revived" : "NoRevive";
    VantoCurrentAnalytics::CustomEvent(VantoCurrentAnalytics::VantoAnalytics_Moxbellow, {{key, revived}});
    VantoCurrentAnalytics::customEventMetrics(VantoCurrentAnalytics::VantoMetrics_Moxbellow, {{key, revived}});
}
