#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/platform_test_support.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game_test_support.h"
#include "gameplay/biped.h"
#include "gameplay/score.h"
#include "standins/analytics_stand_in.h"
#include "ui/main_buttons.h"

using standins::AnalyticsStandIn;
using testing_support::GameScene;
using testing_support::TestWorlds;
using Event = AnalyticsStandIn::Event;

namespace {

// One run past the tutorial: a scoring step, a fall into a joint and the end of the game, with the publisher's
// analytics and the engine's own service both answered by the stand-in. A restart opens the same saved values.
struct AnalysedRun {
    explicit AnalysedRun(const std::filesystem::path& store)
        : scene(10, 30, [](TestWorlds& w) { w[WorldType::City].DistanceReached->SetValue(40); }) {
        scene.engine.OpenStore(store);
        analytics = AnalyticsStandIn::Install(scene.engine.Bridge(), {});
        scene.UntilInGameplay();
        analytics->Clear();
    }
    std::vector<Event> Play() {
        scene.game->GameStarted();
        gameplay::Score::Instance()->AddStep(1);
        gameplay::BiPed::Instance()->FallOver(gameplay::BiPed::DeathType::Crack, nullptr);
        scene.game->GameEnded(false);
        return analytics->Events();
    }
    GameScene scene;
    std::shared_ptr<AnalyticsStandIn> analytics;
};

}  // namespace

TEST(GameAnalytics, ARunReportsItsStepsItsDeathAndItsEndAndOnceOnlyEventsStaySentAcrossRestarts) {
    platform_testing::TempFolder folder;
    const std::filesystem::path store = folder / "prefs.db";
    const Event step{"trackEvent", "Game", R"({"Step":"City"})"};
    const Event death{"trackEvent", "Death", R"({"City":"Crack"})"};
    const Event passes{"trackEvent", "TutorialsPasses", "{}"};
    const Event scoreBucket{"trackEvent", "PlayerLow", R"({"City":"1"})"};
    const Event gameOver{"customEvent", "gameOver", R"({"points":"1","distance":"40","world":"City"})"};
    {
        AnalysedRun first(store);
        EXPECT_EQ(first.Play(), (std::vector<Event>{step,
                                                    death,
                                                    {"trackUAEvent", "TutorialComplete", "{}"},
                                                    {"trackEvent", "TutorialsPassed", "{}"},
                                                    passes,
                                                    scoreBucket,
                                                    gameOver}));
    }
    AnalysedRun second(store);
    EXPECT_EQ(second.Play(), (std::vector<Event>{step, death, passes, scoreBucket, gameOver}));
}

TEST(GameAnalytics, DuringTheTutorialOnlyABeginnersTwoDeathsAreReported) {
    const struct {
        gameplay::BiPed::DeathType type;
        std::vector<Event> sent;
    } cases[] = {
        {gameplay::BiPed::DeathType::Crack, {{"trackEvent", "TutorialsDeath_Crack", "{}"}}},
        {gameplay::BiPed::DeathType::Stretch, {{"trackEvent", "TutorialsDeath_Stretch", "{}"}}},
        {gameplay::BiPed::DeathType::Ice, {}},
    };
    for (const auto& [type, sent] : cases) {
        GameScene scene(10, 30);
        auto analytics = AnalyticsStandIn::Install(scene.engine.Bridge(), {});
        scene.UntilInGameplay();
        analytics->Clear();
        gameplay::BiPed::Instance()->FallOver(type, nullptr);
        EXPECT_EQ(analytics->EventsWithId("Death"), std::vector<Event>{}) << static_cast<int>(type);
        std::vector<Event> deaths;
        for (const Event& e : analytics->Events())
            if (e.id.starts_with("TutorialsDeath")) deaths.push_back(e);
        EXPECT_EQ(deaths, sent) << static_cast<int>(type);
    }
}

// A revive bought with coins continues the run: the offer goes, nothing ends while the fall plays backwards, and the
// run's one end reports the score the revived run went on to reach.
TEST(GameAnalytics, ARunRevivedWithCoinsEndsOnceWithTheScoreReachedAfterTheRevive) {
    GameScene scene(10, 30, [](TestWorlds& w) { w[WorldType::City].DistanceReached->SetValue(40); });
    auto analytics = AnalyticsStandIn::Install(scene.engine.Bridge(), {});
    scene.UntilInGameplay();
    Inventory::Instance().Coins->SetValue(500);
    scene.Seconds(0.5f);  // A press in the first moments of a run is ignored.
    gameplay::Score& score = *gameplay::Score::Instance();
    // A foot in the air, so that there is a step to rewind, and enough of a score to be offered a revive.
    scene.HoldButton(true);
    scene.Frames(12);
    gameplay::BiPed& player = *gameplay::BiPed::Instance();
    ASSERT_TRUE(player.isFootInTheAir());
    for (int i = 0; i < 12; ++i) score.AddStep(1);
    ASSERT_TRUE(player.FallOver(gameplay::BiPed::DeathType::Crack, player.currentFoot()));
    scene.HoldButton(false);
    MainButtons& menu = *MainButtons::Instance();
    for (int i = 0; i < 600 && !(menu.shouldShowReviveMenu() && MainButtons::CanPressEndGameButton()); ++i)
        scene.Frames(1);
    ASSERT_TRUE(menu.shouldShowReviveMenu() && MainButtons::CanPressEndGameButton()) << "a revive is offered";
    analytics->Clear();

    menu.PayForRevive();
    ASSERT_TRUE(player.isReversingDeath());
    EXPECT_EQ(Inventory::Instance().Coins->Value(), 500 - menu.currentReviveScoreCost());
    scene.Seconds(0.5f);
    ASSERT_TRUE(player.isReversingDeath());
    EXPECT_FALSE(menu.shouldDarkenWorld()) << "the offer taken goes, and the world is lit for the rewind";
    for (int i = 0; i < 60 * 30 && (player.isReversingDeath() || scene.game->HasPlayerDied()); ++i) {
        scene.Frames(1);
        ASSERT_EQ(analytics->EventsWithId("gameOver"), std::vector<Event>{}) << "ended during the rewind";
    }
    ASSERT_FALSE(scene.game->HasPlayerDied()) << "revived";

    for (int i = 0; i < 5; ++i) score.AddStep(1);
    ASSERT_TRUE(player.FallOver(gameplay::BiPed::DeathType::Crack, player.currentFoot()));
    scene.Seconds(12.0f);
    EXPECT_EQ(analytics->EventsWithId("gameOver"),
              (std::vector<Event>{{"customEvent", "gameOver", R"({"points":"17","distance":"40","world":"City"})"}}));
}
