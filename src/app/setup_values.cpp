/*
 * Turns text from a command line into checked values: sizes, insets, seeds, store presets and
 * dates. ParseWhole does the number reading for all of them and insists on using the whole text,
 * while each public parser adds the limits of its own form. Bad input gives an empty optional and
 * no message, so wording the error is left to the caller. ParseStoreValue alone cannot fail,
 * because whatever is no number stays a string.
 */
#include "app/setup_values.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace app {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// A whole run of digits with an optional sign, and nothing else.
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const char* begin = text.data();
    // std::from_chars takes no leading plus, so it is stepped over here. A minus is left for it to
    // read, and it accepts one only for signed types.
    if (text.front() == '+') ++begin;
    T value{};
    auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    // Overflow arrives as an error code, and stopping short of the end means stray characters, as
    // in 12a.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

/// Digits, one point and more digits on at least one side of it, and an optional exponent: what people write for a
/// float. Words such as "inf" and "nan" stay text.
bool LooksLikeFloat(std::string_view t) {
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t digits = 0;
    bool point = false;
    for (; i < t.size() && (IsDigit(t[i]) || (t[i] == '.' && !point)); ++i) {
        if (t[i] == '.')
            point = true;
        else
            ++digits;
    }
    // The point is required, so 1.5, 1. and .5e3 pass, while 1e5 and a lone point do not.
    if (!point || digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (i == t.size()) return false;
        while (i < t.size() && IsDigit(t[i])) ++i;
    }
    return i == t.size();
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

/// Days from 1970-01-01 to the date, in the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day falls at the very end.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 y is 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 =
    // 719468, which leaves 0.
    return era * 146097 + doe - 719468;
}

std::optional<int> Field(std::string_view text, size_t at, size_t length) {
    std::string_view part = text.substr(at, length);
    // Checked first because ParseWhole would accept a sign, and +5 must not pass for a two-digit
    // month.
    for (char c : part)
        if (!IsDigit(c)) return std::nullopt;
    return ParseWhole<int>(part);
}

}  // namespace

std::optional<ScreenSize> ParseScreenSize(std::string_view text) {
    size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    auto w = ParseWhole<int>(text.substr(0, x));
    auto h = ParseWhole<int>(text.substr(x + 1));
    // The order matters: once both numbers have parsed, neither side of the x is empty and text[x
    // + 1] exists. A minus needs no test here, since the next line refuses values below 1.
    if (!w || !h || text[0] == '+' || text[x + 1] == '+') return std::nullopt;
    if (*w < 1 || *h < 1 || *w > kMaxScreenSide || *h > kMaxScreenSide) return std::nullopt;
    return ScreenSize{*w, *h};
}

std::optional<ScreenInsets> ParseScreenInsets(std::string_view text) {
    int sides[4] = {};
    for (int i = 0; i < 4; ++i) {
        // The first three parts end at a comma and the last takes all that remains. So 1,2,3 fails
        // for want of a comma, and 1,2,3,4,5 fails because its last part, 4,5, is not all digits.
        const size_t end = i < 3 ? text.find(',') : text.size();
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view part = text.substr(0, end);
        if (part.empty() || !std::all_of(part.begin(), part.end(), IsDigit)) return std::nullopt;
        auto value = ParseWhole<int>(part);
        if (!value || *value > kMaxScreenSide) return std::nullopt;
        sides[i] = *value;
        text.remove_prefix(i < 3 ? end + 1 : end);
    }
    return ScreenInsets{sides[0], sides[1], sides[2], sides[3]};
}

std::optional<uint64_t> ParseSeed(std::string_view text) {
    if (text.empty() || !IsDigit(text.front())) return std::nullopt;
    return ParseWhole<uint64_t>(text);
}

StoreValue ParseStoreValue(std::string_view text) {
    bool digitsOnly = !text.empty();
    for (size_t i = 0; i < text.size(); ++i)
        if (!IsDigit(text[i]) && !(i == 0 && text.size() > 1 && (text[i] == '-' || text[i] == '+'))) digitsOnly = false;
    // Tried from the narrowest type to the widest: 42 becomes an integer, 1.5 a double and 1e5 a
    // string. Digits too many for 64 bits have no point, so they end as a string too.
    if (digitsOnly)
        if (auto i = ParseWhole<int64_t>(text)) return *i;
    if (LooksLikeFloat(text))
        if (auto f = ParseWhole<double>(text)) return *f;
    return std::string(text);
}

std::optional<StorePreset> ParseStorePreset(std::string_view text) {
    size_t eq = text.find('=');
    // Only the first equals sign splits, so a=b=c stores b=c under a. The key may not be empty,
    // but the value may.
    if (eq == std::string_view::npos || eq == 0) return std::nullopt;
    return StorePreset{std::string(text.substr(0, eq)), ParseStoreValue(text.substr(eq + 1))};
}

std::optional<int64_t> ParseDateTime(std::string_view t) {
    // YYYY-MM-DDTHH:MM:SS, nothing more or less.
    if (t.size() != 19 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':')
        return std::nullopt;
    auto year = Field(t, 0, 4), month = Field(t, 5, 2), day = Field(t, 8, 2);
    auto hour = Field(t, 11, 2), minute = Field(t, 14, 2), second = Field(t, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    // The month is tested before DaysInMonth uses it as an index, so this order must stay.
    // 2024-02-29 passes and 2023-02-29 does not.
    if (*month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month)) return std::nullopt;
    if (*hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    // No time zone is applied: 1970-01-02T00:00:01 gives 86401. The day count is 64-bit, which
    // keeps the product from overflowing for far years.
    return DaysFromCivil(*year, *month, *day) * 86400 + *hour * 3600 + *minute * 60 + *second;
}

}  // namespace app
