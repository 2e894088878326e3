#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/seeded_random.h"

// The expected sequences were worked out by hand from the generator's definition (an independent
// re-implementation of its seeding and sampling), not by running this code.

TEST(SeededRandom, GivesTheFixedSequenceForASeed) {
    const struct {
        int32_t seed;
        int32_t first[3];
    } cases[] = {
        {0, {1559595546, 1755192844, 1649316166}},         {5, {726643700, 610783965, 564707973}},
        {-5, {726643700, 610783965, 564707973}},  // only the size of the seed counts
        {INT32_MIN, {1559595546, 1755192844, 1649316172}}, {INT32_MAX, {1559595546, 1755192844, 1649316172}},
    };
    for (const auto& c : cases) {
        SeededRandom r(c.seed);
        for (int32_t expected : c.first) EXPECT_EQ(r.Next(), expected) << "seed " << c.seed;
    }
}

TEST(SeededRandom, RangesScaleOneSampleAndStillDrawForTrivialRanges) {
    SeededRandom a(0), b(0);
    EXPECT_EQ(a.Next(1), 0);
    b.Next();
    EXPECT_EQ(a.Next(), b.Next()) << "Next(1) still advances the state";
    // 1755192844 / 2147483647 * 10 = 8.17...: truncated to 8.
    SeededRandom c(0);
    c.Next();
    EXPECT_EQ(c.Next(10), 8);
    SeededRandom d(0);
    d.Next();
    EXPECT_EQ(d.Next(-10, 10), 6);  // 0.817... * 20 = 16.3 -> 16, -10 + 16
    SeededRandom e(0);
    EXPECT_EQ(e.Next(3, 3), 3);
}

TEST(SeededRandom, WideRangesTakeTwoSamples) {
    SeededRandom r(7);
    EXPECT_EQ(r.Next(INT32_MIN, INT32_MAX), 822959690);
    EXPECT_EQ(r.Next(INT32_MIN, INT32_MAX), -1419354886);
}

TEST(SeededRandom, RejectsBadArguments) {
    SeededRandom r(1);
    EXPECT_THROW(r.Next(-1), std::invalid_argument);
    EXPECT_THROW(r.Next(5, 4), std::invalid_argument);
}
