/*
 * Checks the wall clocks and the random generator: date parsing, time zones, clocks that move on
 * with engine frames, and seeded draws that repeat within their bounds. The clock tests set a
 * known moment, run frames of 1/60 s and expect the clock to have gained that much time. TZ, the
 * date set through Clocks and the random seed outlive a single call, so tests restore or set them
 * explicitly.
 */
#include <gtest/gtest.h>

#include "engine/math/random.h"

#include <cstdlib>
#include <ctime>
#include <set>

#include "engine/engine.h"
#include "engine/platform/clock.h"

using namespace engine;
using namespace std::chrono;

namespace {

WallTime At(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
    return WallTime(sys_days(year(y) / month(mo) / day(d))) + hours(h) + minutes(mi) + seconds(s);
}

/// Sets TZ for its scope.
class TimeZone {
public:
    // The old value is copied before setenv, which may invalidate the pointer from getenv. tzset
    // makes the C library read the new zone.
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) previous = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    // An unset TZ differs from an empty one, so it is removed again rather than set to an empty
    // string.
    ~TimeZone() {
        if (previous)
            setenv("TZ", previous->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> previous;
};

}  // namespace

TEST(WallClock, ParsesTheDateOption) {
    const struct {
        const char* text;
        std::optional<WallTime> time;
    } cases[] = {
        {"2031-05-04T12:00:00", At(2031, 5, 4, 12)},
        {"2031-05-04", At(2031, 5, 4)},
        {"2024-02-29T23:59:59", At(2024, 2, 29, 23, 59, 59)},
        {"0001-01-01T00:00:00", At(1, 1, 1)},
        {"2031-02-29T00:00:00", std::nullopt},
        {"2031-13-01T00:00:00", std::nullopt},
        {"2031-05-04T24:00:00", std::nullopt},
        {"2031-05-04 12:00:00", std::nullopt},
        {"2031-05-04T12:00:00Z", std::nullopt},
        {"2031-5-4", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, time] : cases) {
        EXPECT_EQ(ParseWallTime(text), time) << text;
        if (time) {
            // Formatting gives the full date and time; cutting it to the input's length lets
            // "2031-05-04" match on its ten characters.
            EXPECT_EQ(FormatWallTime(*time).substr(0, std::string_view(text).size()), text);
        }
    }
}

TEST(WallClock, LocalIsTheUtcMomentAsTheTimeZoneShowsIt) {
    // POSIX zone offsets count from local time to UTC, so -9 means nine hours ahead.
    TimeZone inTokyo("JST-9");
    SystemClock local(SystemClock::Zone::Local), utc(SystemClock::Zone::Utc);
    // Rounding to minutes hides the moment that passes between the two readings.
    auto apart = round<minutes>(local.Now() - utc.Now());
    EXPECT_EQ(apart, hours(9));
    auto fromSystem = time_point_cast<Ticks>(system_clock::now()) - utc.Now();
    EXPECT_LT(abs(fromSystem), seconds(1));
}

TEST(WallClock, ASetDateMovesOnWithUnscaledTimeOnEveryClock) {
    Engine engine;
    WallTime start = At(2031, 5, 4, 12);
    Clocks::SetDate(start);
    // The cast gives the list one pointer type.
    for (const WallClock* c : {&Clocks::Local(), &Clocks::Utc(), static_cast<const WallClock*>(&Clocks::Trusted())})
        EXPECT_EQ(c->Now(), start);
    for (int i = 0; i < 120; ++i) engine.RunFrame({1.0f / 60.0f, false});
    EXPECT_LT(abs(Clocks::Local().Now() - (start + seconds(2))), milliseconds(1));
    EXPECT_LT(abs(Clocks::Utc().Now() - (start + seconds(2))), milliseconds(1));
    // Ends the set date, which would otherwise stay in place for later tests.
    Clocks::UseSystemClocks();
    EXPECT_GT(Clocks::Utc().Now(), At(2020, 1, 1));
}

TEST(WallClock, TheTrustedClockFollowsItsSourceOrAnOverride) {
    Engine engine;
    SetClock source(At(2030, 10, 31, 8));
    TrustedClock trusted(source);
    EXPECT_EQ(trusted.Now(), At(2030, 10, 31, 8));
    trusted.SetOverride(At(2031, 12, 25));
    EXPECT_TRUE(trusted.HasOverride());
    for (int i = 0; i < 60; ++i) engine.RunFrame({1.0f / 60.0f, false});
    EXPECT_LT(abs(trusted.Now() - (At(2031, 12, 25) + seconds(1))), milliseconds(1));
    trusted.SetOverride(std::nullopt);
    // The source kept running under the override, so clearing it shows 08:00:01, not the time at
    // which the override began.
    EXPECT_LT(abs(trusted.Now() - (At(2030, 10, 31, 8) + seconds(1))), milliseconds(1));
}

TEST(Random, ASeedRepeatsAndRangesKeepTheirBounds) {
    using engine::Random;
    Random::Seed(7);
    std::vector<float> first;
    first.reserve(100);
    for (int i = 0; i < 100; ++i) first.push_back(Random::Value());
    Random::Seed(7);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(Random::Value(), first[i]);

    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int n = Random::Range(-2, 3);
        ASSERT_GE(n, -2);
        ASSERT_LT(n, 3);
        seen.insert(n);
        float f = Random::Range(10.0f, 20.0f);
        ASSERT_GE(f, 10.0f);
        ASSERT_LE(f, 20.0f);
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    // In 2000 draws all five integers should turn up; 3 is excluded, while the float range may
    // reach its upper end.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed range returns its lower argument.
    EXPECT_EQ(Random::Range(5, 1), 5);
    // This range is wider than an int can hold, so max - min must not be computed as an int.
    int extreme = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(extreme, std::numeric_limits<int>::max());
}
