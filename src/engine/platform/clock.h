#pragma once

// The outside world's calendar and chance, injected so that a test or the test tool can set any date and repeat
// any run.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// 100 nanoseconds, the grain of saved dates.
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
/// What a wall clock reads. From the UTC and trusted clocks it is a moment; from the local clock it is what the
/// player's own calendar and watch show, held as if it were UTC.
using WallTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;

/// "2031-05-04T12:00:00" or "2031-05-04" as a time; nothing for anything else, such as 30 February.
std::optional<WallTime> ParseWallTime(std::string_view text);
/// "2031-05-04T12:00:00", whole seconds.
std::string FormatWallTime(WallTime time);

/// A calendar clock.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual WallTime Now() const = 0;
};

/// The computer's clock, in UTC or in the player's time zone.
class SystemClock final : public WallClock {
public:
    enum class Zone { Utc, Local };
    explicit SystemClock(Zone zone) : zone(zone) {}
    WallTime Now() const override;

private:
    Zone zone;
};

/// A set date that moves on with the engine's unscaled time, so that a scripted run sees the same dates each time.
class SetClock final : public WallClock {
public:
    explicit SetClock(WallTime start);
    WallTime Now() const override;

private:
    WallTime start;
    double unscaledAtStart;
};

/// Time that a player cannot wind on by changing the phone's clock. Here that is the UTC clock, unless an override
/// time has been given.
class TrustedClock final : public WallClock {
public:
    explicit TrustedClock(const WallClock& source) : source(&source) {}
    void SetSource(const WallClock& value) { source = &value; }

    /// The source's time, or the override, moving on with the source from when it was set.
    WallTime Now() const override;
    /// Makes Now read `time` from this moment on; nothing goes back to the source.
    void SetOverride(std::optional<WallTime> time);
    /// Makes Now read exactly `time`, standing still until it is held at another time or overridden.
    void Hold(WallTime time);
    bool HasOverride() const { return overrideOffset.has_value() || held.has_value(); }

private:
    const WallClock* source;
    std::optional<Ticks> overrideOffset;  ///< Override minus the source's time when it was set.
    std::optional<WallTime> held;
};

/// The wall clocks the game reads: local (new days, holidays), UTC (activity) and trusted (events, gifts, cool-downs).
class Clocks {
public:
    static const WallClock& Local();
    static const WallClock& Utc();
    static TrustedClock& Trusted();

    static void SetLocal(std::unique_ptr<WallClock> clock);
    static void SetUtc(std::unique_ptr<WallClock> clock);
    /// All three read `start` now and move on with unscaled time. A set date has no time zone: local is UTC.
    static void SetDate(WallTime start);
    /// Back to the computer's clock, with no override.
    static void UseSystemClocks();
};

}  // namespace engine
