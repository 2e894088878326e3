/*
 * Converts calendar times to and from text and keeps one shared set of three clocks, built on
 * first use. The trusted clock reads the UTC clock through a pointer, then adds an offset, unless
 * a held time replaces the reading altogether. Replacing the UTC clock must therefore go through
 * SetUtc, which points the trusted clock at the new one.
 */
#include "engine/platform/clock.h"

#include <cstdio>
#include <ctime>

#include "engine/scene/time.h"

namespace engine {

using namespace std::chrono;

std::optional<WallTime> ParseWallTime(std::string_view text) {
    // `used` stays 0 unless the whole pattern matched, and comparing it with the length refuses
    // trailing text: "2031-05-04" gives 3 fields and 10 characters.
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
    std::string copy(text);
    bool dateOnly = copy.size() == 10;
    int fields = dateOnly ? std::sscanf(copy.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &used)
                          : std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used);
    if (fields != (dateOnly ? 3 : 6) || size_t(used) != copy.size() || copy.size() != (dateOnly ? 10u : 19u))
        return std::nullopt;
    year_month_day date{year(y), month(unsigned(mo)), day(unsigned(d))};
    if (!date.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
    return WallTime(sys_days(date)) + hours(h) + minutes(mi) + seconds(s);
}

std::string FormatWallTime(WallTime time) {
    // Rounding down rather than towards zero keeps times before 1970 right: half a second before
    // it is day -1 at 23:59:59.
    auto day = floor<days>(time);
    year_month_day date(day);
    hh_mm_ss<seconds> clock(floor<seconds>(time - day));
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ld", int(date.year()), unsigned(date.month()),
                  unsigned(date.day()), long(clock.hours().count()), long(clock.minutes().count()),
                  long(clock.seconds().count()));
    return text;
}

WallTime SystemClock::Now() const {
    auto now = system_clock::now();
    WallTime utc = time_point_cast<Ticks>(now);
    if (zone == Zone::Utc) return utc;
    // The offset is the one in force at this moment, daylight saving included: two hours ahead of
    // UTC, 12:00 becomes 14:00.
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    return utc + seconds(local.tm_gmtoff);
}

SetClock::SetClock(WallTime start) : start(start), unscaledAtStart(Time::unscaledTime) {}

WallTime SetClock::Now() const {
    // Started at unscaled time 10, a reading at 12.5 gives `start` plus 2.5 seconds, or 25,000,000
    // ticks.
    return start + duration_cast<Ticks>(duration<double>(double(Time::unscaledTime) - unscaledAtStart));
}

WallTime TrustedClock::Now() const {
    if (held) return *held;
    WallTime now = source->Now();
    return overrideOffset ? now + *overrideOffset : now;
}

void TrustedClock::Hold(WallTime time) {
    held = time;
    overrideOffset.reset();
}

void TrustedClock::SetOverride(std::optional<WallTime> time) {
    held.reset();
    // An override of 15:00 set when the source reads 12:00 stores three hours, so once the source
    // reads 12:10 Now gives 15:10.
    if (time)
        overrideOffset = *time - source->Now();
    else
        overrideOffset.reset();
}

namespace {

struct ClockSet {
    std::unique_ptr<WallClock> local = std::make_unique<SystemClock>(SystemClock::Zone::Local);
    std::unique_ptr<WallClock> utc = std::make_unique<SystemClock>(SystemClock::Zone::Utc);
    TrustedClock trusted{*utc};
};

ClockSet& TheClocks() {
    static ClockSet clocks;
    return clocks;
}

}  // namespace

const WallClock& Clocks::Local() { return *TheClocks().local; }
const WallClock& Clocks::Utc() { return *TheClocks().utc; }
TrustedClock& Clocks::Trusted() { return TheClocks().trusted; }

void Clocks::SetLocal(std::unique_ptr<WallClock> clock) { TheClocks().local = std::move(clock); }

void Clocks::SetUtc(std::unique_ptr<WallClock> clock) {
    ClockSet& c = TheClocks();
    c.utc = std::move(clock);
    c.trusted.SetSource(*c.utc);
}

void Clocks::SetDate(WallTime start) {
    SetLocal(std::make_unique<SetClock>(start));
    SetUtc(std::make_unique<SetClock>(start));
    // An offset worked out against the former clock would shift the new date; an empty override
    // also ends a hold.
    Trusted().SetOverride(std::nullopt);
}

void Clocks::UseSystemClocks() {
    SetLocal(std::make_unique<SystemClock>(SystemClock::Zone::Local));
    SetUtc(std::make_unique<SystemClock>(SystemClock::Zone::Utc));
    Trusted().SetOverride(std::nullopt);
}

}  // namespace engine
