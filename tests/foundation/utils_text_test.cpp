/*
 * Checks the text helpers of Utils against fixed inputs and results. The tables are walked with
 * EXPECT_EQ, so a failing row is reported and the later rows still run. No test keeps state.
 */
#include <gtest/gtest.h>

#include "foundation/utils_text.h"

TEST(UtilsText, FormatsTimeInHoursAndMinutesOrMinutesAndSeconds) {
    using namespace std::chrono;
    // From one hour up the seconds are dropped, below it the hours are. 26 hours do not roll over
    // into a day.
    const struct {
        TimeSpan span;
        const char* text;
    } cases[] = {
        {hours(3) + minutes(5) + seconds(9), "03h 05m"},
        {minutes(5) + seconds(7), "05m 07s"},
        {hours(26), "26h 00m"},
        {seconds(59), "00m 59s"},
        {-minutes(2), "00m 00s"},
    };
    for (const auto& [span, text] : cases) EXPECT_EQ(Utils::FormattedTimeString(span), text);
}

TEST(UtilsText, StartsWithFromIndexNeverReadsPastTheText) {
    // Index 6 lands just after "Frame_". An empty prefix counts as no match, unlike with
    // std::string::starts_with.
    const struct {
        const char* val;
        int32_t index;
        const char* prefix;
        bool result;
    } cases[] = {
        {"Frame_Blink", 6, "Blink", true},
        {"Frame_Blink", 6, "Blinks", false},
        {"Frame_Blink", 0, "Frame", true},
        {"abc", -1, "a", false},
        {"abc", 0, "", false},
        {"abc", 3, "c", false},
        {"abc", 40, "c", false},
    };
    for (const auto& [val, index, prefix, result] : cases)
        EXPECT_EQ(Utils::StartsWithFromIndex(val, index, prefix), result) << val << " at " << index << ": " << prefix;
}

TEST(UtilsText, SmallTextRules) {
    EXPECT_EQ(Utils::SwapEndChars("ab(", '(', ')'), "ab)");
    EXPECT_EQ(Utils::SwapEndChars("ab)", '(', ')'), "ab(");
    EXPECT_EQ(Utils::SwapEndChars("ab", '(', ')'), "ab");
    EXPECT_EQ(Utils::SwapEndChars("", '(', ')'), "");
    EXPECT_EQ(Utils::ToRGBHex({1, 0, 0, 1}), "#FF0000");
    // 0.5 * 255 is 127.5, which must round up to 128, hex 80.
    EXPECT_EQ(Utils::ToRGBHex({0, 0.5f, 2, 0}), "#0080FF") << "channels held to 0..1, alpha dropped";
}

TEST(UtilsText, ReadsTheMajorVersionOfAnyOperatingSystemText) {
    // The first number counts, 13 and not 33; 99999999999 does not fit in int32_t and gives 0.
    const struct {
        const char* text;
        int32_t version;
    } cases[] = {
        {"Android OS 13 / API-33 (TQ3A.230805.001)", 13},
        {"iOS 17.2", 17},
        {"Linux", 0},
        {"", 0},
        {"Build 99999999999", 0},
    };
    for (const auto& [text, version] : cases) EXPECT_EQ(Utils::OperatingSystemMajorVersion(text), version) << text;
}
