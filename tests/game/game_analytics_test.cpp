#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/platform_test_support.h"
#include "game_test_support.h"
#include "gameplay/biped.h"
#include "gameplay/score.h"
#include "standins/analytics_stand_in.h"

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
