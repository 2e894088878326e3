/*
 * Pins down which texts the setup parsers accept and what they make of them. Each test walks a
 * table of texts and expected results, borders and near misses together, and prints the text of a
 * row that fails without stopping the rest. Malformed text gives nullopt, except for store values,
 * where whatever isn't a number is kept as text.
 */
#include "app/setup_values.h"

#include <gtest/gtest.h>

#include <limits>

using namespace app;

// Both sides run from 1 to 16384 inclusive, and the separator is a lower-case x only. Signs,
// spaces, fractions and a third number refuse the whole text.
TEST(SetupValues, ScreenSizesAreWidthByHeightInWholePixels) {
    const struct {
        const char* text;
        std::optional<ScreenSize> size;
    } cases[] = {
        {"540x960", ScreenSize{540, 960}}, {"1x1", ScreenSize{1, 1}},   {"16384x16384", ScreenSize{16384, 16384}},
        {"16385x10", std::nullopt},        {"0x960", std::nullopt},     {"-5x10", std::nullopt},
        {"+5x10", std::nullopt},           {"540x", std::nullopt},      {"x960", std::nullopt},
        {"540X960", std::nullopt},         {"540x960x3", std::nullopt}, {" 540x960", std::nullopt},
        {"5.5x10", std::nullopt},          {"", std::nullopt},
    };
    for (const auto& [text, size] : cases) EXPECT_EQ(ParseScreenSize(text), size) << text;
}

// Unlike a screen size, an inset may be 0, as on a screen with no cut-outs. Exactly four numbers
// are needed, and an empty place such as "1,,3,4" isn't read as 0.
TEST(SetupValues, SafeAreaInsetsAreFourWholePixelCountsTopBottomLeftRight) {
    const struct {
        const char* text;
        std::optional<ScreenInsets> insets;
    } cases[] = {
        {"141,102,0,0", ScreenInsets{141, 102, 0, 0}},
        {"0,0,0,0", ScreenInsets{}},
        {"1,2,3,4", ScreenInsets{1, 2, 3, 4}},
        {"1,2,3", std::nullopt},
        {"1,2,3,4,5", std::nullopt},
        {"1,,3,4", std::nullopt},
        {"-1,0,0,0", std::nullopt},
        {"+1,0,0,0", std::nullopt},
        {"1.5,0,0,0", std::nullopt},
        {"16385,0,0,0", std::nullopt},
        {" 1,0,0,0", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, insets] : cases) EXPECT_EQ(ParseScreenInsets(text), insets) << text;
}

// The largest 64-bit value is accepted, and one more must be refused rather than wrap round to 0.
TEST(SetupValues, SeedsAreUnsignedDecimals) {
    const struct {
        const char* text;
        std::optional<uint64_t> seed;
    } cases[] = {
        {"0", 0u},
        {"1", 1u},
        {"18446744073709551615", std::numeric_limits<uint64_t>::max()},
        {"18446744073709551616", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"1e3", std::nullopt},
        {"12a", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, seed] : cases) EXPECT_EQ(ParseSeed(text), seed) << text;
}

TEST(SetupValues, StoreValuesAreIntegersFloatsOrText) {
    const struct {
        const char* text;
        // Not optional, because no text is refused.
        StoreValue value;
    } cases[] = {
        {"3", int64_t{3}},
        {"-3", int64_t{-3}},
        {"007", int64_t{7}},
        {"3.0", 3.0},
        {"-0.25", -0.25},
        {".5", 0.5},
        {"5.", 5.0},
        {"1.5e3", 1500.0},
        {"1e5", std::string("1e5")},
        {"abc", std::string("abc")},
        {"3a", std::string("3a")},
        {"3.0.1", std::string("3.0.1")},
        {"inf", std::string("inf")},
        {"nan", std::string("nan")},
        {"-", std::string("-")},
        {".", std::string(".")},
        {" 3", std::string(" 3")},
        {"", std::string("")},
        {"99999999999999999999", std::string("99999999999999999999")},
    };
    // The spelling picks the type: "3" is an integer and "3.0" a float. An exponent counts only
    // along with a point, so "1.5e3" is 1500.0 while "1e5" stays text. An integer too big for 64
    // bits stays text too, instead of being clamped or rounded.
    for (const auto& [text, value] : cases) EXPECT_EQ(ParseStoreValue(text), value) << text;
}

// Only the first equals sign splits, so "a=b=c" gives key "a" and value "b=c". The value may be
// empty but the key may not, and "12" arrives as an integer, as a store value would.
TEST(SetupValues, StorePresetsNeedAKeyBeforeTheFirstEquals) {
    const struct {
        const char* text;
        std::optional<StorePreset> preset;
    } cases[] = {
        {"coins=12", StorePreset{"coins", int64_t{12}}},
        {"name=", StorePreset{"name", std::string("")}},
        {"a=b=c", StorePreset{"a", std::string("b=c")}},
        {"=1", std::nullopt},
        {"coins", std::nullopt},
    };
    for (const auto& [text, preset] : cases) EXPECT_EQ(ParseStorePreset(text), preset) << text;
}

TEST(SetupValues, DatesAreSecondsSince1970AndRefuseImpossibleDays) {
    const struct {
        const char* text;
        // Optional because -1 is a real result, the second before 1970, and can't double as a
        // failure mark.
        std::optional<int64_t> seconds;
    } cases[] = {
        {"1970-01-01T00:00:00", 0},
        {"1969-12-31T23:59:59", -1},
        {"2000-03-01T00:00:00", 951868800},
        {"2031-05-04T12:00:00", 1935662400},
        {"2024-02-29T23:59:59", 1709251199},
        {"2023-02-29T00:00:00", std::nullopt},
        {"1900-02-29T00:00:00", std::nullopt},
        {"2031-13-01T00:00:00", std::nullopt},
        {"2031-04-31T00:00:00", std::nullopt},
        {"2031-05-04T24:00:00", std::nullopt},
        {"2031-05-04T12:60:00", std::nullopt},
        {"2031-05-04T12:00:60", std::nullopt},
        {"2031-05-04 12:00:00", std::nullopt},
        {"2031-5-4T12:00:00", std::nullopt},
        {"2031-05-04T12:00:00Z", std::nullopt},
        {"+031-05-04T12:00:00", std::nullopt},
    };
    // Leap years follow the full rule: 2000 has a 29 February and 1900 has not. 1 March 2000 is
    // 10957 days to the new year plus 31 and 29, so 11017 * 86400 = 951868800. Fields have a fixed
    // width, so "2031-5-4", a sign in the year or a trailing Z is refused.
    for (const auto& [text, seconds] : cases) EXPECT_EQ(ParseDateTime(text), seconds) << text;
}
