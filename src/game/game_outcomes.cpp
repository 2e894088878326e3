// The controller wires the meta-game to what play announces, once, when the game scene is created. Within one
// kind of outcome the listeners hear it in the order in which they are added here, which is the order the game's
// rules fix: most often the score first, then the wallet, the missions, analytics, the live events and the
// services.

#include <string>

#include "collection/mission.h"
#include "events/vanto_activity_control.h"
#include "events/vanto_control.h"
#include "foundation/outcomes.h"
#include "game/game.h"
#include "gameplay/crack.h"
#include "gameplay/score.h"
#include "gameplay/step_outcomes.h"
#include "publisher/analytics/vanto_current_analytics.h"
#include "publisher/vanto_loyalty.h"

namespace {

using Action = MissionInfo::ActionType;
using Analytics = VantoCurrentAnalytics;

constexpr float kSlabCoinSpacing = 0.05f;  // Seconds between the coins of one pick-up from a slab.

void Report(Action type, int32_t amount, const std::string& tag = {}) {
    Mission::Instance().OnAction(type, amount, tag);
}

}  // namespace

void Game::ListenToOutcomes() {
    m_outcomes->Clear();
    ListenToSteps();
    ListenToFallsAndRevives();
}

void Game::ListenToSteps() {
    using namespace gameplay;
    Outcomes& o = *m_outcomes;
    VantoActivityControl& activity = VantoActivityControl::Instance();
    // The walk asks the course whether a landing counts, how much time is left and whether the run is over.
    m_activityCourse = &activity;

    // The course's clock runs on the player's physics steps, and it counts the player's steps from the first
    // landing after a revive.
    o.Listen<PhysicsStepBegan>([&activity](const PhysicsStepBegan& s) { activity.fixedFrameCountUpdate(s.figure); });
    o.Listen<FootLanded>([&activity](const FootLanded&) { activity.isCount = true; });
    o.Listen<FootRevived>([&activity](const FootRevived&) { activity.isCount = false; });

    o.Listen<StepLanded>([](const StepLanded& step) {
        Report(Action::Step, 1);
        if (step.stride) Report(Action::Distance, static_cast<int32_t>(*step.stride));
    });

    o.Listen<ComboPaid>([this](const ComboPaid& paid) {
        if (!score) return;
        if (paid.paysInSpeed)
            score->ShowSpeedupComboText(paid.lane, paid.comboNumber, paid.at);
        else
            score->GiveCombo(paid.points, paid.comboNumber, paid.at.z);
    });
    o.Listen<StepScored>([this](const StepScored&) {
        if (score) score->AddStep(1);
    });
    o.Listen<StepScored>([this](const StepScored& scored) {
        if (score) Report(Action::Score, score->score() - scored.scoreBefore);
    });

    // The holiday and activity entrances hide once walking begins; while the tutorial lasts, each new slab counts
    // as one more try of it.
    o.Listen<SlabReached>([this, &activity](const SlabReached&) {
        if (vantoControl && vantoControl->HolidayEntranceButton && vantoControl->HolidayEntranceButton->ActiveSelf())
            vantoControl->isShowHolidayEntranceButon(false);
        activity.RefreshActivityEntranButton(false);
        if (hasPassedTutorial() && vantoControl) {
            vantoControl->isShowReplaykitButton(false);
            vantoControl->isMoving = true;
        }
    });
    o.Listen<SlabReached>([this](const SlabReached&) {
        if (hasPassedTutorial()) return;
        Analytics::onceCustomEventMetrics(Analytics::VantoMetrics_TutorialsBegin);
        Analytics::customEventMetrics(Analytics::VantoMetrics_TutorialsBegins);
    });

    o.Listen<CoinTaken>([this](const CoinTaken& taken) {
        AddCollectedCoin(taken.at, taken.rotation, Coin::Destination::CoinCounter_MainMenu, taken.coins,
                         kSlabCoinSpacing, true, true, 1);
    });
    o.Listen<CoinTaken>([](const CoinTaken& taken) { Report(Action::Coins, taken.coins); });
    o.Listen<CoinTaken>([](const CoinTaken& taken) {
        Analytics::customEventMetrics(Analytics::VantoMetrics_CoinGet, {{"Floor", std::to_string(taken.coins)}});
    });

    o.Listen<SlabClaimed>([](const SlabClaimed& claimed) { Report(Action::Paver, 1, claimed.slab.missionTag); });

    o.Listen<ActivityStepCounted>([&activity](const ActivityStepCounted&) { ++activity.stepsCount; });

    o.Listen<PresentTaken>([this](const PresentTaken&) {
        if (score) score->SetCollectedScore(score->collectedScore() + 1);
    });
    o.Listen<ActivityPresentTaken>([&activity](const ActivityPresentTaken&) { activity.TakePresent(); });
    o.Listen<ActivityPresentTaken>([&activity](const ActivityPresentTaken&) { activity.ReportPresentTaken(); });

    o.Listen<CoffeeDrunk>([](const CoffeeDrunk&) { Report(Action::Coffee, 1); });
    o.Listen<CoffeeDrunk>([](const CoffeeDrunk&) {
        Analytics::customEventMetrics(Analytics::VantoMetrics_Coffe, {{"Coffe", "1"}});
    });
    o.Listen<CoffeeDrunk>([](const CoffeeDrunk&) { ++VantoLoyalty::coffeecaps; });

    o.Listen<ActivityCourseWon>([&activity](const ActivityCourseWon&) { activity.Win(); });
    o.Listen<ActivityCourseWon>([&activity](const ActivityCourseWon&) { activity.ReportWin(); });
}

void Game::ListenToFallsAndRevives() {}
