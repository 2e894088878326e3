#pragma once

// Points in time as the save store keeps them: 100 ns ticks counted from midnight of 1 January of year 1, with a
// kind that says whether they are local time, UTC or neither.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// A length of time in 100 ns ticks.
using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

enum class DateKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
    /// The last tick of 31 December 9999, the end of the calendar.
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;
    /// Ticks from year 1 to 1 January 1970, the start of the system clock.
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    int64_t ticks = 0;  ///< 0 is year 1, which the save store reads as "not set".
    DateKind kind = DateKind::Unspecified;

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

/// Moves a date by a span, held inside the calendar rather than running off either end.
DateTime operator+(DateTime date, TimeSpan span);
DateTime operator-(DateTime date, TimeSpan span);
/// The span from `b` to `a`, ticks against ticks whatever their kinds.
inline TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(a.ticks - b.ticks); }

/// The stored form of a date: its ticks in bits 0 to 61 and its kind in bits 62 and 63. A local date is stored as the
/// same instant in UTC, `utcOffset` being how far local time is ahead of UTC; so it survives a change of time zone.
int64_t PackDate(DateTime date, TimeSpan utcOffset);
/// The date of a stored form, local dates shown in the zone of `utcOffset`; nothing when the kind bits are both set
/// or the ticks fall outside the calendar.
std::optional<DateTime> UnpackDate(int64_t packed, TimeSpan utcOffset);

/// A stored number: decimal digits with an optional sign, nothing else; nothing for any other text or a number
/// beyond 64 bits.
std::optional<int64_t> ParseDecimal(std::string_view text);
