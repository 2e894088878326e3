/*
 * Checks how dates are packed into one 64-bit number for saving, and the arithmetic and number
 * parsing around them. The top two bits hold the kind and the rest the ticks. PackDate turns a
 * local date into UTC with the offset it is given, and UnpackDate adds its own offset back, so the
 * two are inverse only for equal offsets. Results outside the calendar are refused by unpacking
 * but clamped by arithmetic.
 */
#include <gtest/gtest.h>

#include "foundation/date_time.h"

namespace {
constexpr int64_t kUtcBit = int64_t{1} << 62;
// A tick is 100 nanoseconds: 3600 seconds of ten million ticks each.
constexpr int64_t kTicksPerHour = 36'000'000'000;
// Well below bit 62, so the ticks leave both kind bits clear.
constexpr int64_t kSomeDay = 637'800'000'000'000'000;
}  // namespace

TEST(DateTime, PacksTheKindIntoTheTopBitsAndLocalDatesAsUtc) {
    const TimeSpan twoHoursAhead = std::chrono::hours(2);
    const struct {
        DateTime date;
        int64_t packed;
    } cases[] = {
        {{kSomeDay, DateKind::Unspecified}, kSomeDay},
        {{kSomeDay, DateKind::Utc}, kSomeDay | kUtcBit},
        // Bit 63 set: the stored text of every local date is negative.
        {{kSomeDay, DateKind::Local},
         static_cast<int64_t>(static_cast<uint64_t>(kSomeDay - 2 * kTicksPerHour) | (uint64_t{1} << 63))},
    };
    for (const auto& [date, packed] : cases) {
        EXPECT_EQ(PackDate(date, twoHoursAhead), packed) << date.ticks;
        EXPECT_EQ(UnpackDate(packed, twoHoursAhead), date) << packed;
    }
    EXPECT_LT(PackDate({kSomeDay, DateKind::Local}, twoHoursAhead), 0);
}

// Packed two hours ahead, the date loses 2 hours; unpacked five hours behind, it loses 5 more, 7
// in all.
TEST(DateTime, ALocalDateIsTheSameInstantInANewTimeZone) {
    int64_t packed = PackDate({kSomeDay, DateKind::Local}, std::chrono::hours(2));
    std::optional<DateTime> west = UnpackDate(packed, std::chrono::hours(-5));
    ASSERT_TRUE(west);
    EXPECT_EQ(west->ticks, kSomeDay - 7 * kTicksPerHour);
    EXPECT_EQ(west->kind, DateKind::Local);
}

TEST(DateTime, AnythingOutsideTheCalendarUnpacksToNothing) {
    // The last entry is stored as the final tick plus 3 hours, since its zone lies behind UTC; at
    // offset 0 nothing brings it back into range.
    const int64_t cases[] = {
        DateTime::kMaxTicks + 1, (DateTime::kMaxTicks + 1) | kUtcBit,
        -1,                                                                        // both kind bits set
        PackDate({DateTime::kMaxTicks, DateKind::Local}, std::chrono::hours(-3)),  // past the end once shown here
    };
    for (int64_t packed : cases) EXPECT_FALSE(UnpackDate(packed, std::chrono::hours(0))) << packed;
    // A local date of year 1 east of Greenwich lies before year 1 in UTC, and still comes back.
    EXPECT_EQ(UnpackDate(PackDate({0, DateKind::Local}, std::chrono::hours(2)), std::chrono::hours(2)),
              (DateTime{0, DateKind::Local}));
}

TEST(DateTime, ArithmeticStaysInsideTheCalendar) {
    DateTime day{kSomeDay, DateKind::Local};
    EXPECT_EQ((day + std::chrono::hours(1)).ticks, kSomeDay + kTicksPerHour);
    EXPECT_EQ((day - std::chrono::hours(1)).ticks, kSomeDay - kTicksPerHour);
    // The sum would overflow 64 bits, so it must be clamped without being computed first.
    EXPECT_EQ((day + TimeSpan::max()).ticks, DateTime::kMaxTicks);
    EXPECT_EQ((day - TimeSpan::max()).ticks, 0);
    // The smallest span has no positive counterpart in 64 bits, so subtracting it cannot be done
    // by negating and adding.
    EXPECT_EQ((day - TimeSpan::min()).ticks, DateTime::kMaxTicks);
    EXPECT_EQ((day + std::chrono::hours(3)) - day, std::chrono::hours(3));
}

// The whole text must be a number that fits: spaces, fractions and trailing letters give nothing,
// as does one more than INT64_MAX.
TEST(DateTime, ParsesOnlyPlainDecimalNumbers) {
    const struct {
        const char* text;
        std::optional<int64_t> value;
    } cases[] = {
        {"0", 0},   {"-42", -42}, {"+7", 7},   {"9223372036854775807", INT64_MAX},
        {"", {}},   {"abc", {}},  {"12x", {}}, {" 5", {}},
        {"5 ", {}}, {"1.5", {}},  {"-", {}},   {"9223372036854775808", {}},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(ParseDecimal(text), value) << '"' << text << '"';
}
