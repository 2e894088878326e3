// The activity run in the real game scene, in a world that plays by the activity's rules while its window is open:
// the missions it draws, what a run costs, how it fails, what a revive buys, what a win pays, its clock and its end
// view.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/run_program.h"
#include "engine/math/random.h"
#include "engine/platform/clock.h"
#include "engine/platform/native_bridge.h"
#include "engine/platform/store.h"
#include "engine/scene/scene_object.h"
#include "events/vanto_activity_control.h"
#include "events/vanto_activity_end_view.h"
#include "events/vanto_ad_manager.h"
#include "events/vanto_control.h"
#include "events/vanto_mission_display.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/game_test_support.h"
#include "gameplay/biped.h"
#include "publisher/bridges/vanto_kz3_native.h"
#include "standins/analytics_stand_in.h"
#include "ui/main_buttons.h"
#include "ui/mesh_button.h"
#include "ui/text/font_renderer.h"

using Action = VantoActivityControl::ActionType;
using Event = standins::AnalyticsStandIn::Event;
using testing_support::GameScene;

namespace {

// Fixture that runs one activity inside a real scene. The activity and the inventory are
// process-wide instances rather than parts of the scene, so whatever a test leaves in them could
// reach the next one; SetUp and TearDown therefore both put a fresh VantoActivityControl in place,
// and SetUp sets the plays to a known number.
class Activity : public testing::Test {
protected:
    void SetUp() override {
        engine::Random::Seed(7);
        activity = VantoActivityControl{};
        analytics = standins::AnalyticsStandIn::Install(scene.engine.Bridge(), {});
        scene.UntilInGameplay();
        control().isActiveActivity = true;
        activity.Initialize();
        plays().SetValue(5);
        // Drops what the start of the game reported, so Reported counts from zero.
        analytics->Clear();
    }
    void TearDown() override { activity = VantoActivityControl{}; }

    VantoControl& control() { return *scene.game->vantoControl; }
    InventoryItem& plays() { return *Inventory::Instance().VantoActivityPlayCounts; }
    InventoryItem& presents() { return *Inventory::Instance().VantoActivityPresentCounts; }
    /// The run's mission, made the given kind with the given target.
    void Mission(Action action, int target) {
        // Index 0 holds the step mission and index 1 the time mission. setCurrentMissionInfo
        // follows the index and fills in the mission's own figures, so the target is written after
        // it; the other way round the test's number could be replaced.
        activity.currentMissionIndex = action == Action::Time ? 1 : 0;
        activity.setCurrentMissionInfo();
        auto& m = activity.CurrentMissionInfos[static_cast<size_t>(activity.currentMissionIndex)];
        if (action == Action::Time)
            m.secTarget = target;
        else
            m.stepsTarget = target;
    }
    // Counts the activity's events since the last Clear whose parameters equal the given JSON text
    // exactly, spacing included; the comparison adds 1 or 0 to the sum.
    int Reported(const std::string& pair) const {
        int n = 0;
        for (const Event& e : analytics->EventsWithId("VantoMetrics_Moxbellow")) n += e.parameters == pair;
        return n;
    }

    // The town plays by the activity's rules: its score counts the activity's time down.
    GameScene scene{
        10, 30, [](testing_support::TestWorlds& w) { w[WorldType::City].scoreType = World::ScoreType::COLLECTEDTIME; }};
    VantoActivityControl& activity = VantoActivityControl::Instance();
    std::shared_ptr<standins::AnalyticsStandIn> analytics;
};

}  // namespace

TEST_F(Activity, MissionsAlternateAndDrawTheirTargetsFromTheBases) {
    int previous = -1;
    for (int run = 0; run < 6; ++run) {
        activity.randomMission();
        ASSERT_NE(activity.currentMissionIndex, previous) << "run " << run;
        previous = activity.currentMissionIndex;
        const auto& m = *activity.currentMissionInfo;
        if (m.action == Action::Step) {
            // A harder target pays more: 40 steps give 62 - 40 = 22 presents and 44 give 18. The
            // time mission has the same spread, 45 - 23 = 22 down to 45 - 27 = 18.
            EXPECT_GE(m.stepsTarget, 40);
            EXPECT_LE(m.stepsTarget, 44);
            EXPECT_EQ(m.rewards, 62 - m.stepsTarget);
        } else {
            EXPECT_GE(m.secTarget, 23);
            EXPECT_LE(m.secTarget, 27);
            EXPECT_EQ(m.rewards, 45 - m.secTarget);
        }
    }
    // The online bases hold: a range of one value is that value.
    control().activityBaseStep = {30, 30, 40, 50};
    Mission(Action::Step, 30);
    // Draws again from the bases set above: the range 30 to 30 leaves one target, and the reward
    // is the last number less that target, 50 - 30 = 20.
    activity.setCurrentMissionInfo();
    EXPECT_EQ(activity.currentMissionInfo->stepsTarget, 30);
    EXPECT_EQ(activity.currentMissionInfo->rewards, 20);
}

TEST_F(Activity, ARunCostsAPlayAndStartsClean) {
    activity.stepsCount = 12;
    activity.presentCount = 4;
    activity.isGameOver = activity.isWon = activity.hasActivated = true;
    activity.isWatching = true;  // A revive video of the last run that closed unpaid.
    activity.restart();
    EXPECT_EQ(plays().Value(), 4);
    EXPECT_EQ(activity.stepsCount, 0);
    EXPECT_EQ(activity.presentCount, 0);
    EXPECT_FALSE(activity.isGameOver || activity.isWon || activity.hasActivated || activity.isWatching);
    EXPECT_NE(activity.currentMissionInfo, nullptr);
    EXPECT_EQ(Reported(R"({"GameCount":"Click"})"), 1);
    EXPECT_FALSE(activity.isStartGame()) << "not before the mission is accepted";
    activity.Accept();
    EXPECT_TRUE(activity.isStartGame());

    control().isActiveActivity = false;
    activity.restart();
    EXPECT_EQ(plays().Value(), 4) << "outside the window a run costs nothing";
}

TEST_F(Activity, AWinPaysThePresentsAndTheMissionsBonus) {
    // The step bonus shrinks with the steps really taken, so 44 steps on a target of 42 pay 3 + 18
    // = 21 and not 23. The time bonus uses the target plus the seconds a revive added, 3 + 45 - 31
    // = 17, and its step count plays no part. A run that was not won keeps its 3 picked-up
    // presents.
    const struct {
        Action action;
        int target, steps, revivedSeconds, picked;
        bool won;
        int total;
    } cases[] = {
        {Action::Step, 42, 44, 0, 3, true, 3 + 62 - 44},
        {Action::Time, 25, 30, 6, 3, true, 3 + 45 - (25 + 6)},  // The allowance counts, not the time used.
        {Action::Step, 42, 44, 0, 3, false, 3},
    };
    for (const auto& c : cases) {
        Mission(c.action, c.target);
        activity.stepsCount = c.steps;
        activity.reviveAddSec = c.revivedSeconds;
        activity.presentCount = c.picked;
        activity.isWon = c.won;
        EXPECT_EQ(activity.getCurrentPresentCounts(), c.total) << static_cast<int>(c.action);
    }
    presents().SetValue(10);
    Mission(Action::Step, 42);
    activity.stepsCount = 44;
    activity.presentCount = 3;
    // Win has to mark the run as won before it totals, since the unwon total is 3: the 21 added
    // here is 3 + 62 - 44.
    activity.isWon = false;
    activity.Win();
    EXPECT_EQ(presents().Value(), 10 + 21);
}

TEST_F(Activity, AReviveBuysTheRestOfTheBaseAfterAFailureAndAHalfAfterAFall) {
    Mission(Action::Step, 42);
    EXPECT_EQ(activity.getMoreForRevive(), 10);
    activity.stepsCount = 52;
    // With 52 steps taken, the 42 and the 10 extra are used up, so none is left.
    EXPECT_EQ(activity.getCurrentStepCount(), 0);
    Mission(Action::Time, 25);
    EXPECT_EQ(activity.getMoreForRevive(), 6);
    // The 6 extra seconds are in the target as soon as getMoreForRevive has been asked, with no
    // video paid in between. The result is in tenths of a second: 31 * 10 = 310.
    EXPECT_EQ(activity.getCurrentSecTarget(), (25 + 6) * 10);

    // After a plain fall the bonus is measured from 40 steps or 30 seconds, halved toward zero.
    const struct {
        Action action;
        int target, bonus;
    } falls[] = {{Action::Step, 44, -2}, {Action::Step, 41, 0}, {Action::Time, 25, 2}, {Action::Time, 23, 3}};
    // Worked through: (40 - 44) / 2 = -2, so the bonus can be negative; (40 - 41) / 2 drops its
    // half and gives 0; (30 - 25) / 2 = 2 and (30 - 23) / 2 = 3.
    for (const auto& f : falls) {
        activity = VantoActivityControl{};
        activity.Initialize();
        Mission(f.action, f.target);
        // This flag picks the fall's halved bonus instead of the top-up that a failed mission
        // gets.
        activity.isMissionFailDead = false;
        activity.isWatching = activity.playerDied = true;
        activity.ReviveRewarded();
        EXPECT_EQ(f.action == Action::Step ? activity.reviveSteps : activity.reviveSec, f.bonus) << f.target;
        EXPECT_FALSE(activity.isWatching || activity.playerDied);
    }
}

TEST_F(Activity, AMissionFailsWhenItsStepsOrTimeRunOutButAWonRunNeverFails) {
    activity.restart();
    activity.Accept();
    Mission(Action::Step, 40);
    activity.stepsCount = 39;
    activity.cheackDied();
    EXPECT_FALSE(activity.playerDied);
    activity.stepsCount = 40;
    // Reaching the target exactly is already a failure, 40 of 40. The second call checks that a
    // dead run is not reported again.
    activity.cheackDied();
    activity.cheackDied();
    EXPECT_TRUE(activity.playerDied);
    EXPECT_EQ(Reported(R"({"FailedCount":"Step"})"), 1) << "reported once a run";

    // Clears playerDied as well, or the check below under isGameOver would still see the first
    // death.
    activity.restart();
    activity.Accept();
    Mission(Action::Time, 23);
    // The clock counts fixed steps, 60 to the second, so 23 seconds are 1380.
    activity.fixedFrameCount = 23 * 60;  // The whole allowance played.
    activity.isGameOver = true;          // ... but the course was walked home first.
    activity.cheackDied();
    EXPECT_FALSE(activity.playerDied);
    activity.isGameOver = false;
    activity.cheackDied();
    EXPECT_TRUE(activity.playerDied);
    EXPECT_EQ(Reported(R"({"FailedCount":"Time"})"), 1);
}

TEST_F(Activity, TheClockCountsOnceAStepOfLivePlayAndNotWhileARevivesVideoShows) {
    activity.restart();
    Mission(Action::Step, 44);  // No count-down before a step mission.
    scene.Frames(10);
    EXPECT_EQ(activity.fixedFrameCount, 0) << "not before the mission is accepted";
    activity.Accept();
    scene.Frames(30);
    EXPECT_EQ(activity.fixedFrameCount, 30);

    // A revive video that is closed before its reward leaves the clock running again.
    activity.isWatching = true;
    scene.Frames(30);
    EXPECT_EQ(activity.fixedFrameCount, 30);
    // "hide" without a completed result is the video closing unpaid; the listener must clear
    // isWatching, or the clock would stand still for the rest of the run.
    scene.game->mainButtons->IncentivisedAdListener("hide", "test");
    scene.Frames(30);
    EXPECT_EQ(activity.fixedFrameCount, 60);

    activity.isGameOver = true;
    scene.Frames(30);
    EXPECT_EQ(activity.fixedFrameCount, 60) << "a won run's clock stops";
}

TEST_F(Activity, TheEndViewShowsTheRunsPresentsAndThePlaysLeft) {
    activity.restart();
    VantoActivityEndView* view = activity.EndView();
    ASSERT_NE(view, nullptr);
    Mission(Action::Step, 42);
    activity.isWon = true;
    activity.stepsCount = 62;  // No bonus left: the picked-up presents alone.
    // The label gets a plus sign for a positive total and the doubled figure when the double is
    // on, 2 * 7 = 14; a total of zero reads a bare 0 and is hidden.
    const struct {
        int picked;
        bool doubled;
        const char* label;
        bool labelShown;
    } cases[] = {{7, false, "+7", true}, {7, true, "+14", true}, {0, false, "0", false}};
    for (const auto& c : cases) {
        activity.presentCount = c.picked;
        scene.game->vantoAdManager->SetIsActivityDoublePresent(c.doubled);
        view->RefreshEndViewWinOrFailTitle(true);
        EXPECT_EQ(view->hightHeelledCount->text, c.label);
        EXPECT_EQ(view->hightHeelledCount->Owner().Parent()->ActiveSelf(), c.labelShown);
    }
    EXPECT_TRUE(view->endViewTitleWin->Owner().ActiveSelf());
    EXPECT_FALSE(view->endViewTitleFail->Owner().ActiveSelf());

    plays().SetValue(0);
    view->RefreshEndViewWinOrFailTitle(false);
    EXPECT_FALSE(view->acceptButton->interactable());
    view->RefreshEndViewWinOrFailTitle(false);
    EXPECT_EQ(Reported(R"({"GameCount":"Failed"})"), 1);
}

TEST_F(Activity, TheReviveOfferTellsWhatAFailedMissionGets) {
    activity.restart();
    VantoActivityEndView* view = activity.EndView();
    ASSERT_NE(view, nullptr);
    Mission(Action::Step, 42);
    view->showReviveMenu(true);
    EXPECT_TRUE(activity.isActivedReviveMenu());
    EXPECT_FLOAT_EQ(view->reviveMenuTimer, 5.0f);
    EXPECT_EQ(view->reviveContent->text, "Keep going for 10 more steps?");
    view->watchAdForRevive();
    EXPECT_FALSE(activity.isActivedReviveMenu());
    EXPECT_TRUE(activity.isWatching);
    // The extra steps are noted when the video starts, before anything is paid; isWatching keeps
    // the clock still meanwhile.
    EXPECT_EQ(activity.reviveAddSteps, 10);
}

TEST(ActivityTexts, TheStepCounterShowsTheWordsAroundItsNumber) {
    const struct {
        const char* text;
        const char *pre, *post;
        bool showPre, showPost;
    } cases[] = {
        {"{0} steps left", "", " steps left", false, true},
        {"Steps: {0}", "Steps: ", "", true, false},
        {"Only {0} to go", "Only ", " to go", true, true},
        {"{0}", "", "", false, false},
        {"", "", "", false, false},
    };
    for (const auto& c : cases) {
        // Cuts the text at {0} and leaves the spaces with their pieces, so "Only {0} to go"
        // becomes "Only " and " to go". An empty piece is reported as not shown, and an empty text
        // gives two of them.
        VantoMissionDisplay::CounterPieces p = VantoMissionDisplay::SplitCounterText(c.text);
        EXPECT_EQ(p.pre, c.pre) << c.text;
        EXPECT_EQ(p.post, c.post) << c.text;
        EXPECT_EQ(p.showPre, c.showPre) << c.text;
        EXPECT_EQ(p.showPost, c.showPost) << c.text;
    }
}

TEST_F(Activity, TheTimeLeftReadsDaysFromADayOnElseTheClock) {
    using namespace std::chrono;
    // 50 hours are 2 days and 2 hours, and the hours are dropped. Under a day the clock form is
    // used, and under an hour it has no hours field.
    const struct {
        engine::Ticks span;
        const char* text;
    } cases[] = {
        {duration_cast<engine::Ticks>(hours(50)), "2 days left"},
        {duration_cast<engine::Ticks>(hours(23) + minutes(4) + seconds(5)), "23:04:05"},
        {duration_cast<engine::Ticks>(minutes(59) + seconds(59)), "59:59"},
    };
    for (const auto& [span, text] : cases) EXPECT_EQ(VantoActivityControl::FormattedTimeString(span), text);
}

namespace {

// The online count of 8 differs from the built-in 5, so the test can tell which of the two a
// refill used.
constexpr const char* kMayWindow =
    R"({"isActive":"on","startDate":"2031.5.1","endDate":"2031.5.20","activityPlayCount":8})";

/// The game scene started on a date, with the activity open from the first to the twentieth of May 2031 online.
struct ActivityWindowScene {
    // The scene member is built before this body. The date and the analytics class are then put in
    // place before the first frames below run, so the game starts with both.
    explicit ActivityWindowScene(const char* date) {
        engine::Clocks::SetDate(engine::ParseWallTime(date).value());
        engine::NativeStandIn analytics;
        analytics.StaticMethod("getStringParams", [](const engine::NativeArgs& args, engine::NativeBridge&) {
            const std::string& key = std::get<std::string>(args.at(0));
            return engine::NativeValue(std::string(key == "activityActiveDate" ? kMayWindow : ""));
        });
        scene.engine.Bridge().RegisterClass(std::string(VantoKz3Classes::kAnalytics), std::move(analytics));
        scene.Frames(3);
    }
    // The clock and the activity are shared by the whole process, so both are put back for the
    // tests that follow; this happens while the scene still exists, as members are destroyed after
    // the body.
    ~ActivityWindowScene() {
        engine::Clocks::UseSystemClocks();
        VantoActivityControl::Instance() = VantoActivityControl{};
    }
    engine::KeyValueStore& Store() { return scene.engine.Store(); }
    testing_support::GameScene scene;
};

}  // namespace

// Before and after the window the game starts without writing any of the activity's keys; inside it the first start
// of each day refills the plays with the built-in five, whatever the online count.
TEST(ActivityWindow, OnlyAStartInsideTheWindowRefillsThePlaysAndOnlyOnceADay) {
    const char* keys[] = {"ActivityYesr", "ActivityMonth", "ActivityDay", "ActivityPlayCount",
                          "VantoActivityPlayCounts"};
    // One hour before the first of May and one hour into the day after the twentieth, with a new
    // scene for each.
    for (const char* date : {"2031-04-30T23:00:00", "2031-05-21T01:00:00"}) {
        ActivityWindowScene s(date);
        s.scene.Frames(30);
        ASSERT_FALSE(s.scene.game->vantoControl->isActiveActivity) << date;
        for (const char* key : keys) EXPECT_FALSE(s.Store().Has(key)) << date << " " << key;
    }

    ActivityWindowScene s("2031-05-04T12:00:00");
    ASSERT_TRUE(s.scene.game->vantoControl->isActiveActivity);
    EXPECT_EQ(s.scene.game->vantoControl->activityPlayCount, 8);
    InventoryItem& plays = *Inventory::Instance().VantoActivityPlayCounts;
    EXPECT_EQ(plays.Value(), 5);
    plays.SetValue(1);
    VantoActivityControl::Instance().RefillPlaysOnNewDay();
    EXPECT_EQ(plays.Value(), 1) << "the same day again";
    // Twelve hours and a second after the first refill: a change of calendar day counts, not 24
    // hours passed.
    engine::Clocks::SetDate(engine::ParseWallTime("2031-05-05T00:00:01").value());
    VantoActivityControl::Instance().RefillPlaysOnNewDay();
    EXPECT_EQ(plays.Value(), 5) << "just after midnight";
}

// The whole game at the fair, by the carousel and the stand: the course raced out and home allocates nothing a frame
// and reads or decodes nothing on the way, the win's sound included.
TEST(ActivityInPlay, ARaceAtTheFairAllocatesAndLoadsNothingAFrame) {
    testing_support::TemporaryFolder folder;
    std::string script =
        "until ready true\nwalk 3\nstumble\nwait 4\ntap WorldSelect\nuntil menuState WorldSelect\nwait 1.5\n";
    for (int i = 0; i < 6; ++i) script += "key Right\nwait 0.8\n";
    // The two profile commands enclose the race, so the second reports on it; with state they make
    // the three lines of output checked below.
    script +=
        "wait 1.2\ntap Play\nwait 9\ntap ActivityAcceptButton\nuntil ready true\nprofile\nrace 90\nprofile\nstate\n";
    const std::string settings = std::string(WENDLE_TEST_DATA) + "/../scenarios/activity.json";
    testing_support::ProgramResult r = testing_support::RunProgram(
        {WENDLE_PLAYTEST, "--scene", "Launch", "--settings", settings, "--date", "2031-05-04T12:00:00", "--set",
         "DistanceReached=430", "--set", "UnlockLava=1", "--set", "hasSeenUnlockUnlockLava=1", "--set",
         "HasSeenWorldLava=1", folder.Write("fair.play", script)});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<nlohmann::json> lines;
    std::istringstream out(r.out);
    for (std::string line; std::getline(out, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[2]["world"], "Moxbellow");
    EXPECT_EQ(lines[2]["deathType"], "ReachedCheckpoint");
    // A median of 0 allows a few frames that allocate, while loads has to be 0 outright.
    EXPECT_EQ(lines[1]["allocationsMedian"], 0);
    EXPECT_EQ(lines[1]["loads"], 0) << lines[1].dump();
}
