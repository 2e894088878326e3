/*
 * Builds local time by adding the zone's present offset to the system clock's UTC time.
 */
#include "foundation/save_clock.h"

#include <ctime>

namespace {

TimeSpan SinceUnixEpoch() {
    return std::chrono::duration_cast<TimeSpan>(std::chrono::system_clock::now().time_since_epoch());
}

}  // namespace

TimeSpan SystemSaveClock::UtcOffset() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is in seconds east of UTC, daylight saving included: two hours ahead is 7200.
    return std::chrono::duration_cast<TimeSpan>(std::chrono::seconds(local.tm_gmtoff));
}

DateTime SystemSaveClock::Now() const {
    int64_t utc = DateTime::kUnixEpochTicks + SinceUnixEpoch().count();
    return DateTime{utc + UtcOffset().count(), DateKind::Local};
}
