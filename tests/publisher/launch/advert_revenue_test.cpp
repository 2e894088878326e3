/*
 * Starts the game with the age prompt answered, hands the launch scene's revenue receiver two
 * messages as the advert SDK would, and checks that only the impression reaches trackAdRevenue on
 * the native bridge.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/setup.h"
#include "engine/engine.h"
#include "engine/platform/native_bridge.h"
#include "engine/scene/scene.h"
#include "foundation/save_test_support.h"
#include "publisher/vadz/vanto_kz3_vadz.h"

TEST(AdvertRevenue, EachPaidImpressionIsReportedToThePublishersAnalytics) {
    engine::Engine engine;
    app::Setup setup;
    setup.answerAgePrompt = true;
    app::StartEngine(engine, setup);
    std::vector<std::string> reported;
    engine.Bridge().SetCallObserver([&](std::string_view, std::string_view method, const engine::NativeArgs& args) {
        // Leaving early also keeps std::get below away from other calls, whose arguments need not
        // be strings; it would throw on them.
        if (method != "trackAdRevenue") return;
        std::string line;
        for (const auto& a : args) line += std::get<std::string>(a) + "|";
        reported.push_back(line);
    });
    // A few frames let the launch scene come up and make its receiver.
    for (int i = 0; i < 3; ++i) engine.RunFrame({1.0f / 60.0f, false});
    std::vector<Vanto::VADZ::VantoVadzAdRevenue*> receivers;
    engine.CurrentScene().FindComponents(receivers);
    ASSERT_EQ(receivers.size(), 1u) << "the launch scene listens for revenue";
    // The event_data field is JSON held as text inside JSON, so its quotes are escaped and it is
    // parsed a second time.
    receivers[0]->VantoKz3VadzAdRevenueResult(
        R"({"event_name":"track_ad_revenue","event_data":"{\"ad_platform\":\"MAX\",\"ad_source\":\"AppLovin\",)"
        R"(\"ad_format\":\"REWARDED\",\"ad_unit_name\":\"unit1\",\"ad_revenue\":\"0.0125\",\"currency\":\"USD\"}"})");
    receivers[0]->VantoKz3VadzAdRevenueResult(R"({"event_name":"other","event_data":"{}"})");
    // Source is the platform in lower case, the network the source; the format and placement are not passed on.
    EXPECT_EQ(reported, std::vector<std::string>{"max|USD|0.0125|AppLovin|unit1|||"});
    testing_support::FreshSave();  // The save store must not outlive this engine's store.
}
