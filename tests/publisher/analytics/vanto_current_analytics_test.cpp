#include "publisher/analytics/vanto_current_analytics.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/platform/native_bridge.h"
#include "engine/platform/platform_test_support.h"
#include "engine/platform/store.h"
#include "standins/analytics_stand_in.h"

using Analytics = VantoCurrentAnalytics;
using Event = standins::AnalyticsStandIn::Event;
using Params = VantoCurrentAnalytics::Params;

void PrintTo(const Event& e, std::ostream* os) { *os << e.method << " " << e.id << " " << e.parameters; }

namespace {

/// An engine, as the game starts it, with the analytics stand-in listening.
struct GameRun {
    // With an empty path no store is opened here; only the test that restarts the game passes one.
    explicit GameRun(const std::filesystem::path& store = {}) {
        if (!store.empty()) engine.OpenStore(store);
        analytics = standins::AnalyticsStandIn::Install(engine.Bridge(), {});
    }
    engine::Engine engine;
    std::shared_ptr<standins::AnalyticsStandIn> analytics;
};

// Builds an expected event for the method most cases go through; the other methods are spelled out
// where they occur. The JSON is compared as text, so key order and spacing count.
Event Track(std::string id, std::string json) { return {"trackEvent", std::move(id), std::move(json)}; }

TEST(VantoCurrentAnalytics, SendsEventsWithTheirParametersInOrder) {
    const struct {
        const char* what;
        std::function<void()> send;
        std::vector<Event> expected;
    } cases[] = {
        {"no map", [] { Analytics::customEventMetrics(Analytics::VantoMetrics_Game); }, {Track("Game", "{}")}},
        {"a map in its own order",
         [] {
             // Sorted keys would put Afford first; the expected text shows that parameters keep
             // the order in which they were given.
             Analytics::customEventMetrics(Analytics::VantoMetrics_Gacha, {{"Coin", "1"}, {"Afford", "0"}});
         },
         {Track("Gacha", R"({"Coin":"1","Afford":"0"})")}},
        {"\"Ads\" counts its Click, Show and Success values",
         [] {
             // Each counted value becomes an event of its own, with the value as key and "1" as
             // its count. Position holds none of the three counted values, so three parameters
             // give two events, in the order of the map.
             Analytics::customEventMetrics(Analytics::VantoMetrics_Ads,
                                           {{"Type", "Show"}, {"Position", "ADPOSITION_GACHA"}, {"Result", "Success"}});
         },
         {Track("All_Ads", R"({"Show":"1"})"), Track("All_Ads", R"({"Success":"1"})")}},
        {"\"Ads\" with an empty map sends nothing", [] { Analytics::customEventMetrics("Ads", Params{}); }, {}},
        {"\"Ads\" with no map is sent as it is", [] { Analytics::customEventMetrics("Ads"); }, {Track("Ads", "{}")}},
        {"the other vocabulary counts ads under its own id",
         [] {
             Analytics::vantoCustomEvent("Ads", {{"Type", "Click"}});
         },
         {Track("VantoAnalytics_AD_ALL", R"({"Click":"1"})")}},
        {"non-ASCII text travels escaped",
         [] {
             Analytics::customEventMetrics(Analytics::VantoHalloween, {{"Day",
                                                                        "\xE7\xAC\xAC"
                                                                        "1"}});
         },
         {Track("Halloween_event", R"({"Day":"\u7b2c1"})")}},
        {"the engine's own events",
         [] {
             // The number stays a bare JSON number here, while the string parameters of the other
             // cases are quoted.
             Analytics::OrbisCustomEvent("freeGift", VantoJSONObject::Map{{"coinsBefore", 120}});
         },
         {{"customEvent", "freeGift", R"({"coinsBefore":120})"}}},
        {"the hooks that do nothing",
         [] {
             Analytics::CustomEvent(Analytics::VantoAnalytics_FreeGift, {{"Endgame", "CLICK"}});
             Analytics::AddUserUpdateMetrics({{"AdsGacha", "1"}});
         },
         {}},
    };
    // A new run for each case keeps the events of one case out of the next one's comparison.
    for (const auto& c : cases) {
        GameRun run;
        c.send();
        EXPECT_EQ(run.analytics->Events(), c.expected) << c.what;
    }
}

// A bucket is named by its lowest distance and includes its upper edge: 100 still belongs to "51",
// and 101 opens "101". The buckets widen as distances grow, so 1000 falls in "501" but 10000 in
// "9001", and 12000 lands in "10001". Zero and negative distances are reported in the first
// bucket.
TEST(VantoCurrentAnalytics, PutsADistanceInItsBucket) {
    const struct {
        int32_t distance;
        const char* bucket;
    } cases[] = {{-5, "1"},    {0, "1"},      {50, "1"},      {51, "51"},      {100, "51"},
                 {101, "101"}, {1000, "501"}, {1001, "1001"}, {10000, "9001"}, {12000, "10001"}};
    for (const auto& [distance, bucket] : cases) {
        GameRun run;
        Analytics::vantoAnalyicsPlayerTotal("Lava", distance);
        EXPECT_EQ(run.analytics->Events(),
                  std::vector<Event>{Track("PlayerTotal", std::string(R"({"Lava":")") + bucket + "\"}")})
            << distance;
    }
}

// The score picks both the event and the bucket: PlayerLow up to 100, PlayerMiddle up to 300,
// PlayerHigh above. The edges fit steps of 5, 10 and 100 in turn, each bucket named by its lowest
// score. For example, 100 falls in "96", 300 in "291" and 1000 in "901"; both 1001 and 99999 land
// in "1001".
TEST(VantoCurrentAnalytics, PutsAScoreInItsBucket) {
    const struct {
        int32_t score;
        const char* event;
        const char* bucket;
    } cases[] = {
        {-3, "PlayerLow", "1"},       {5, "PlayerLow", "1"},         {6, "PlayerLow", "6"},
        {10, "PlayerLow", "6"},       {11, "PlayerLow", "11"},       {100, "PlayerLow", "96"},
        {101, "PlayerMiddle", "101"}, {110, "PlayerMiddle", "101"},  {300, "PlayerMiddle", "291"},
        {301, "PlayerHigh", "301"},   {400, "PlayerHigh", "301"},    {1000, "PlayerHigh", "901"},
        {1001, "PlayerHigh", "1001"}, {99999, "PlayerHigh", "1001"},
    };
    for (const auto& [score, event, bucket] : cases) {
        GameRun run;
        Analytics::vantoAnalyicsPlayerScore("City", score);
        EXPECT_EQ(run.analytics->Events(),
                  std::vector<Event>{Track(event, std::string(R"({"City":")") + bucket + "\"}")})
            << score;
    }
    // Zero stands apart from the table because each row expects exactly one event. A negative
    // score is still reported, in bucket "1", so a test for "not above zero" would not match this
    // behaviour.
    GameRun run;
    Analytics::vantoAnalyicsPlayerScore("City", 0);
    EXPECT_TRUE(run.analytics->Events().empty()) << "a score of 0 is not reported";
}

TEST(VantoCurrentAnalytics, OnceOnlyEventsAreSentOnceAcrossRestarts) {
    // Declared before both runs, so it outlives the engines that use the store inside it.
    platform_testing::TempFolder folder;
    std::filesystem::path store = folder / "saves.db";
    {
        // The inner scope destroys the first engine before the second opens the same file, as a
        // restart of the game would.
        GameRun first(store);
        Analytics::onceCustomEventMetrics(Analytics::VantoMetrics_TutorialsBegin);
        Analytics::onceCustomEventMetrics(Analytics::VantoMetrics_TutorialsBegin);
        Analytics::onceCustomEventMetrics(Analytics::VantoMetrics_TutorialsPassed, {{"Time", "12"}});
        Analytics::onceCustomEventAppsflyer(Analytics::VantoAppsflyer_TutorialComplete, {{"Steps", "40"}});
        EXPECT_EQ(first.analytics->Events(),
                  (std::vector<Event>{Track("TutorialsBegin", "{}"),
                                      Track("TutorialsPassed", R"({"Time":"12"})"),
                                      {"trackUAEvent", "TutorialComplete", R"({"Steps":"40"})"}}));
    }
    GameRun second(store);
    // The marks are read straight from the reopened store: each is the number 1 under the event's
    // own id.
    for (const char* key : {"TutorialsBegin", "TutorialsPassed", "TutorialComplete"})
        EXPECT_EQ(second.engine.Store().GetInt(key), 1) << key;
    Analytics::onceCustomEventMetrics(Analytics::VantoMetrics_TutorialsBegin);
    // The mark goes by id alone, so a different Time does not make this a new event.
    Analytics::onceCustomEventMetrics(Analytics::VantoMetrics_TutorialsPassed, {{"Time", "9"}});
    // The two kinds share their marks.
    Analytics::onceCustomEventAppsflyer(Analytics::VantoMetrics_TutorialsBegin);
    EXPECT_TRUE(second.analytics->Events().empty());
}

TEST(VantoCurrentAnalytics, WithoutTheAnalyticsClassEventsAreSkippedWithAWarning) {
    GameRun run;
    // Removed after GameRun has installed it, so the calls below look for a class that is no
    // longer there.
    run.engine.Bridge().RemoveClass(standins::AnalyticsStandIn::kPublisherClass);
    platform_testing::CapturedWarnings warnings;
    Analytics::customEventMetrics(Analytics::VantoMetrics_Death, {{"Type", "Crack"}});
    Analytics::customEventMetrics(Analytics::VantoMetrics_Death, {{"Type", "Car"}});
    EXPECT_TRUE(run.analytics->Events().empty());
    // Two events are skipped but one warning is expected, so the warning must not be repeated for
    // each event.
    EXPECT_EQ(warnings.lines.size(), 1u);
}

// Pins ids that cannot be worked out from their constants' names. An id is also the store key of a
// once-only event: if TutorialComplete were renamed, marks already saved under the old id would no
// longer hold it back, and it would be sent again.
TEST(VantoCurrentAnalytics, TheIdsThatDifferFromTheirNames) {
    EXPECT_EQ(Analytics::VantoMetrics_Coffe, "CoffeGet");
    EXPECT_EQ(Analytics::VantoMetricsUser_GameStart, "MetricsGameStart");
    EXPECT_EQ(Analytics::VantoAppsflyer_TutorialComplete, "TutorialComplete");
    EXPECT_EQ(Analytics::VantoHalloween, "Halloween_event");
    EXPECT_EQ(Analytics::VantoATT, "ATT");
    EXPECT_EQ(Analytics::VantoMetrics_Moxbellow, "VantoMetrics_Moxbellow");
    EXPECT_EQ(Analytics::VantoMetricsUser_Ads, Analytics::VantoMetrics_Ads);
}

}  // namespace
