/*
 * Checks that online parameters written in the settings file reach the game through the bridge,
 * with the caller's fallback for what is missing or unreadable. Values may be text, numbers or
 * switches in the file and are asked for as text or as a flag.
 */
#include "standins/analytics_stand_in.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/native_bridge.h"
#include "engine/platform/platform_test_support.h"

using standins::AnalyticsStandIn;
using standins::StandInSettings;

namespace {

TEST(AnalyticsStandIn, AnswersOnlineParametersFromTheSettingsFile) {
    platform_testing::TempFolder folder;
    std::filesystem::path file = folder / "settings.json";
    // The stream closes at the end of the statement, so Load sees the whole file.
    std::ofstream(file) << R"({
        "keys": {"publisherAppKey": "ignored here"},
        "standIns": {"onlineParameters": {"CommunityEnable": "on", "isActiveLoyalty": false, "ReviveTimes": 3,
                                          "HalloweenDate": "2031.10.25"}}
    })";
    StandInSettings settings = StandInSettings::Load(file);
    engine::NativeBridge bridge;
    AnalyticsStandIn::Install(bridge, settings);
    auto text = [&](const char* key, const char* fallback) {
        return bridge.CallStatic(AnalyticsStandIn::kPublisherClass, "getStringParams", {key, fallback}).AsString();
    };
    auto flag = [&](const char* key, bool fallback) {
        return bridge.CallStatic(AnalyticsStandIn::kPublisherClass, "getBoolParams", {key, fallback}).AsBool();
    };
    EXPECT_EQ(text("HalloweenDate", ""), "2031.10.25");
    EXPECT_EQ(text("ReviveTimes", ""), "3");
    EXPECT_EQ(text("Missing", "built-in"), "built-in");
    // Each fallback here is the opposite of the expected answer, so a pass cannot come from the
    // fallback.
    EXPECT_TRUE(flag("CommunityEnable", false));
    EXPECT_FALSE(flag("isActiveLoyalty", true));
    EXPECT_TRUE(flag("Missing", true));
    EXPECT_FALSE(flag("HalloweenDate", false)) << "text that is no switch gives the default";
}

TEST(AnalyticsStandIn, WithoutASettingsFileThereIsNoOnlineParameter) {
    EXPECT_TRUE(StandInSettings::Load({}).onlineParameters.empty());
    // Capturing starts after the empty path was loaded, so the one warning counted belongs to the
    // file that does not exist.
    platform_testing::CapturedWarnings warnings;
    EXPECT_TRUE(StandInSettings::Load("/nowhere/settings.json").onlineParameters.empty());
    EXPECT_EQ(warnings.lines.size(), 1u);
}

}  // namespace
