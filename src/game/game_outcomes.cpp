// The controller wires the meta-game to what play announces, once, when the game scene is created. Within one
// kind of outcome the listeners hear it in the order in which they are added here, which is the order the game's
// rules fix: most often the score first, then the wallet, the missions, analytics, the live events and the
// services.

#include <string>

#include "collection/achievements.h"
#include "collection/character_badge_property.h"
#include "collection/character_launcher_machine.h"
#include "collection/mission.h"
#include "collection/unlockable.h"
#include "engine/scene/type.h"
#include "events/halloween/vanto_halloween_manager.h"
#include "events/vanto_activity_control.h"
#include "events/vanto_control.h"
#include "foundation/inventory.h"
#include "foundation/outcomes.h"
#include "game/game.h"
#include "game/world/world.h"
#include "gameplay/checkpoint.h"
#include "gameplay/crack.h"
#include "gameplay/fall_outcomes.h"
#include "gameplay/score.h"
#include "gameplay/step_outcomes.h"
#include "level/traffic/car.h"
#include "publisher/analytics/loyalty_reports.h"
#include "publisher/analytics/vanto_current_analytics.h"
#include "publisher/vanto_loyalty.h"

namespace {

using gameplay::BiPed;
using Death = BiPed::DeathType;

// The activity world counts how its runs fail, by joint or by stretch, whichever figure fell.
void ReportActivityFailure(Death type) {
    World* world = World::Instance();
    if (!world || !world->isActivityWorldType(WorldType::AllWorlds)) return;
    if (type != Death::Crack && type != Death::Stretch) return;
    VantoCurrentAnalytics::CustomEvent(VantoCurrentAnalytics::VantoAnalytics_Moxbellow,
                                       {{"FailedCount", BiPed::DeathTypeName(type)}});
    VantoCurrentAnalytics::customEventMetrics(VantoCurrentAnalytics::VantoMetrics_Moxbellow,
                                              {{"FailedCount", BiPed::DeathTypeName(type)}});
}

// Past the tutorial every death is counted by its kind; during it only the two a beginner meets.
void ReportDeath(const Game& game, Death type) {
    using Analytics = VantoCurrentAnalytics;
    if (game.hasPassedTutorial()) {
        Analytics::customEventMetrics(Analytics::VantoMetrics_Death,
                                      {{engine::EnumName(game.currentWorldType()), BiPed::DeathTypeName(type)}});
    } else if (type == Death::Stretch) {
        Analytics::customEventMetrics(Analytics::VantoMetrics_TutorialsDeath_Stretch);
    } else if (type == Death::Crack) {
        Analytics::customEventMetrics(Analytics::VantoMetrics_TutorialsDeath_Crack);
    }
}

using Action = MissionInfo::ActionType;
using Analytics = VantoCurrentAnalytics;

constexpr float kSlabCoinSpacing = 0.05f;  // Seconds between the coins of one pick-up from a slab.

void Report(Action type, float amount, const std::string& tag = {}) {
    if (Mission* missions = Mission::Instance()) missions->OnAction(type, amount, tag);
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
        if (step.stride) Report(Action::Distance, *step.stride);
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
        if (score) Report(Action::Score, static_cast<float>(score->score() - scored.scoreBefore));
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
    o.Listen<CoinTaken>([](const CoinTaken& taken) { Report(Action::Coins, static_cast<float>(taken.coins)); });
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
    // The loyalty service hears of every coin taken off the pavement, once the wallet holds it.
    o.Listen<CoinTaken>([](const CoinTaken& taken) {
        LoyaltyReports::Coins(taken.coins, Inventory::Instance().Coins->Value(), "Floor");
    });

    o.Listen<ActivityCourseWon>([&activity](const ActivityCourseWon&) { activity.Win(); });
    o.Listen<ActivityCourseWon>([&activity](const ActivityCourseWon&) { activity.ReportWin(); });

    o.Listen<BadgeBought>([](const BadgeBought& bought) {
        LoyaltyReports::Coins(-int64_t{bought.cost}, bought.coinsNow, "Badge");
        LoyaltyReports::Report(
            "ITEM_BOUGHT",
            {{"item_name", bought.name}, {"coins_spent", std::to_string(bought.cost)}, {"gatcha", "False"}});
    });
    o.Listen<PrizeLaunchStarted>([](const PrizeLaunchStarted& launch) {
        if (launch.funding == PrizeLaunchStarted::Funding::Coins)
            LoyaltyReports::Coins(-int64_t{CharacterLauncherMachine::kLaunchCost}, Inventory::Instance().Coins->Value(),
                                  "Gacha");
    });
}

void Game::ListenToFallsAndRevives() {
    using namespace gameplay;
    Outcomes& o = *m_outcomes;
    // The same-joint revive rule keeps the joint; it is asked while the run ends.
    o.Listen<PlayerTouchedJoint>([this](const PlayerTouchedJoint& touched) {
        if (vantoControl) vantoControl->vantoCurrentCrack = touched.crackIndex;
    });

    // The loyalty service's walk summary counts burns and slips of any figure; the activity its failures; only the
    // player's fall ends the run, unless the world stands the figure up again by itself.
    o.Listen<FigureFell>([](const FigureFell& fell) {
        if (fell.deathType == Death::Burned) ++VantoLoyalty::burned;
        if (fell.deathType == Death::Ice) ++VantoLoyalty::slipped;
    });
    o.Listen<FigureFell>([](const FigureFell& fell) { ReportActivityFailure(fell.deathType); });
    o.Listen<FigureFell>([this](const FigureFell& fell) {
        if (!fell.isPlayer || fell.willAutoRevive) return;
        VantoLoyalty::runEnded = true;
        PlayerDied();
        ReportDeath(*this, fell.deathType);
    });

    o.Listen<ReviveBegan>([](const ReviveBegan&) { Car::RemoveAllCars(); });
    o.Listen<ReviveBegan>([](const ReviveBegan&) {
        VantoHalloweenManager::Instance().addStepCount(MissionItemBase::MissionSaveType::Revive, 1);
    });
    o.Listen<ReviveEnded>([this](const ReviveEnded&) { Resurect(); });

    Checkpoint::unlockAhead = &Unlockable::IsThereAnUnlockAhead;
    o.Listen<AchievementUnlocked>([](const AchievementUnlocked& unlocked) {
        if (unlocked.id.find("WorldUnlock") == std::string_view::npos) return;
        AnalyticsParams details;
        // An id no longer than the prefix names no map: the action goes without one rather than with an empty one.
        if (std::optional<std::string_view> map = Achievements::MapNameOfWorldUnlock(unlocked.id))
            details.emplace_back("map_name", std::string(*map));
        VantoLoyalty::trackAction("MAP_UNLOCKED", details);
    });
    o.Listen<CheckpointCoinsPaid>([this](const CheckpointCoinsPaid& paid) {
        AddCollectedCoin(paid.at, engine::math::Identity(), Coin::Destination::CoinCounter_MainMenu, paid.coins,
                         paid.spacing, true, true, 1);
    });
    o.Listen<CheckpointCoinsPaid>([](const CheckpointCoinsPaid& paid) {
        Report(Action::Coins, static_cast<float>(paid.coins));
        VantoCurrentAnalytics::customEventMetrics(VantoCurrentAnalytics::VantoMetrics_CoinGet,
                                                  {{"Checkpoint", std::to_string(paid.coins)}});
    });
    // The Halloween event counts checkpoints passed in the town and every launch of the prize machine.
    o.Listen<CheckpointCrossed>([this](const CheckpointCrossed&) {
        if (currentWorldType() == WorldType::City)
            VantoHalloweenManager::Instance().addStepCount(MissionItemBase::MissionSaveType::Distance, 1);
    });
    o.Listen<PrizeLaunchStarted>([](const PrizeLaunchStarted&) {
        VantoHalloweenManager::Instance().addStepCount(MissionItemBase::MissionSaveType::Gacha, 1);
    });
    o.Listen<CheckpointCoinsPaid>([](const CheckpointCoinsPaid& paid) {
        LoyaltyReports::Coins(paid.coins, Inventory::Instance().Coins->Value(), "Checkpoint");
    });
    o.Listen<CheckpointCrossed>([](const CheckpointCrossed&) { ++VantoLoyalty::checkpoint_passed; });
    o.Listen<CheckpointCrossed>([this](const CheckpointCrossed&) {
        Report(Action::Checkpoint, 1);
        Inventory& inventory = Inventory::Instance();
        if (inventory.CheckpointsInCurrentWorld) inventory.CheckpointsInCurrentWorld->Add(1);
        VantoCurrentAnalytics::customEventMetrics(VantoCurrentAnalytics::VantoMetrics_Game,
                                                  {{engine::EnumName(currentWorldType()), "1"}});
    });
}
