/*
 * Checks how StandInSettings::Load treats doubtful entries in the settings file: a value out of
 * range and a key given twice. Each case writes a small file, loads it while warnings are
 * captured, then compares both the resulting settings and the warnings, since a refused or
 * repeated entry has to be reported as well as handled.
 */
#include "standins/stand_in_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/platform_test_support.h"

using platform_testing::CapturedWarnings;
using platform_testing::TempFolder;
using standins::StandInSettings;

namespace {

std::filesystem::path Write(const TempFolder& folder, const std::string& text) {
    std::filesystem::path file = folder / "settings.json";
    std::ofstream(file) << text;
    return file;
}

// A count-down the player cannot sit out would keep the launch on the stand-in advert for good.
TEST(StandInSettings, AnAdvertCountDownOutsideAMinuteIsRefusedAndTheDefaultStands) {
    const struct {
        // Pasted into the file as raw JSON, so the quoted NaN arrives as a string and null as a
        // null, beside the plain numbers.
        const char* value;
        bool taken;
    } cases[] = {
        {"0", true},      {"2.5", true}, {"60", true},       {"61", false},   {"3e9", false},
        {"1e300", false}, {"-1", false}, {"\"NaN\"", false}, {"null", false}, {"18446744073709551615", false},
    };
    for (const auto& [value, taken] : cases) {
        TempFolder folder;
        // A new capture for each case, so that the count of one below belongs to this value alone.
        CapturedWarnings warnings;
        StandInSettings settings =
            StandInSettings::Load(Write(folder, std::string(R"({"standIns": {"advertSeconds": )") + value + "}}"));
        if (taken) {
            EXPECT_FLOAT_EQ(settings.advertSeconds, std::stof(value)) << value;
            EXPECT_TRUE(warnings.lines.empty()) << value;
        } else {
            // The expected value comes from freshly made settings, so the test holds if the
            // default is changed.
            EXPECT_FLOAT_EQ(settings.advertSeconds, StandInSettings().advertSeconds) << value;
            ASSERT_EQ(warnings.lines.size(), 1u) << value;
            EXPECT_NE(warnings.lines[0].find("advertSeconds"), std::string::npos) << warnings.lines[0];
        }
    }
}

TEST(StandInSettings, AnEntryWrittenTwiceIsToldOfOnceAndTheLaterStands) {
    TempFolder folder;
    CapturedWarnings warnings;
    StandInSettings settings = StandInSettings::Load(Write(folder, R"({
        "keys": {"loyaltyKey": "a", "loyaltyKey": "b"},
        "standIns": {"advertSeconds": 2, "adverts": {"appOpen": "load", "appOpen": "skip"}, "advertSeconds": 3}
    })"));
    // The repeats sit at two depths, and in both the last one wins: 3 over 2 here, and "skip" over
    // "load" for the advert.
    EXPECT_FLOAT_EQ(settings.advertSeconds, 3.0f);
    EXPECT_EQ(settings.Advert("appOpen"), standins::AdvertBehaviour::Skip);
    ASSERT_EQ(warnings.lines.size(), 2u) << "the keys are the publisher settings' to tell of";
    // Warnings follow the order in which the repeats are met: the second appOpen stands before the
    // second advertSeconds in the file.
    EXPECT_NE(warnings.lines[0].find("\"standIns.adverts.appOpen\" is written twice"), std::string::npos)
        << warnings.lines[0];
    EXPECT_NE(warnings.lines[1].find("\"standIns.advertSeconds\" is written twice"), std::string::npos)
        << warnings.lines[1];
}

}  // namespace
