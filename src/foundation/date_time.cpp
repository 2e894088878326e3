#include "foundation/date_time.h"

#include <charconv>

namespace {

constexpr int kKindShift = 62;
constexpr int64_t kTicksMask = (int64_t{1} << kKindShift) - 1;
// A local date just after year 1 can lie before year 1 in UTC. Its stored ticks then wrap below the top of the
// 62-bit field, and anything in the last day under the top reads back as such a date.
constexpr int64_t kTicksCeiling = int64_t{1} << kKindShift;
constexpr int64_t kTicksPerDay = 864'000'000'000;

int64_t ClampTicks(int64_t ticks) {
    return ticks < 0 ? 0 : (ticks > DateTime::kMaxTicks ? DateTime::kMaxTicks : ticks);
}

// No zone is a whole day away from UTC; holding the offset to that keeps the arithmetic inside 64 bits.
int64_t ClampOffset(TimeSpan offset) {
    int64_t o = offset.count();
    return o < -kTicksPerDay ? -kTicksPerDay : (o > kTicksPerDay ? kTicksPerDay : o);
}

bool InCalendar(int64_t ticks) { return ticks >= 0 && ticks <= DateTime::kMaxTicks; }

}  // namespace

DateTime operator+(DateTime date, TimeSpan span) {
    int64_t s = span.count();
    // Both lie inside 64 bits, and so does a sum that is then clamped, once the span itself is clamped.
    int64_t bounded =
        s > DateTime::kMaxTicks ? DateTime::kMaxTicks : (s < -DateTime::kMaxTicks ? -DateTime::kMaxTicks : s);
    return {ClampTicks(ClampTicks(date.ticks) + bounded), date.kind};
}

DateTime operator-(DateTime date, TimeSpan span) {
    int64_t s = span.count();
    return date + TimeSpan(s == INT64_MIN ? INT64_MAX : -s);
}

int64_t PackDate(DateTime date, TimeSpan utcOffset) {
    int64_t ticks = ClampTicks(date.ticks);
    if (date.kind == DateKind::Local) {
        ticks -= ClampOffset(utcOffset);
        if (ticks < 0) ticks += kTicksCeiling;
    }
    auto bits = static_cast<uint64_t>(ticks) | (static_cast<uint64_t>(date.kind) << kKindShift);
    return static_cast<int64_t>(bits);
}

std::optional<DateTime> UnpackDate(int64_t packed, TimeSpan utcOffset) {
    auto bits = static_cast<uint64_t>(packed);
    auto kind = static_cast<DateKind>(bits >> kKindShift);
    int64_t ticks = packed & kTicksMask;
    if (kind == DateKind::Local) {
        if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
        ticks += ClampOffset(utcOffset);
    } else if (kind != DateKind::Unspecified && kind != DateKind::Utc) {
        return std::nullopt;
    }
    if (!InCalendar(ticks)) return std::nullopt;
    return DateTime{ticks, kind};
}

std::optional<int64_t> ParseDecimal(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}
