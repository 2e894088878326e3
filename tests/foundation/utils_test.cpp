/*
 * Fixes the edge cases of the general helpers for arithmetic, rounding, hashing, seeded draws and
 * element access. Many of these have inputs for which plain C++ would be undefined or give NaN,
 * such as a zero divisor or an index outside the array, and the tests state the answer expected
 * instead. The draw tests run two equally seeded generators side by side to count the samples
 * used.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/seeded_random.h"
#include "foundation/utils.h"

TEST(Utils, IntegerModRepeatAndFloorKeepTheirRangesAndNeverDivideByZero) {
    const struct {
        int32_t val, m, mod, rounded, repeat;
    } cases[] = {
        {-1, 5, 4, -5, 4}, {7, 5, 2, 5, 2}, {3, 0, 0, 0, 3},  // a zero divisor answers as the unsigned forms do
        {3, -2, 0, 2, 1},  {8, 4, 0, 8, 0}, {-1, 4, 3, -4, 3}, {INT32_MIN, -1, 0, INT32_MIN, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::Mod(c.val, c.m), c.mod) << c.val << " mod " << c.m;
        EXPECT_EQ(Utils::RoundedFloor(c.val, c.m), c.rounded) << c.val << " floor " << c.m;
        EXPECT_EQ(Utils::Repeat(c.val, c.m), c.repeat) << c.val << " repeat " << c.m;
    }
    EXPECT_EQ(Utils::RoundedFloor(7u, 0u), 0u);
    EXPECT_EQ(Utils::Repeat(7u, 0u), 7u);
}

TEST(Utils, FloatModAndDeltaRepeat) {
    EXPECT_FLOAT_EQ(Utils::Mod(-0.5f, 2.0f), 1.5f);
    // The standard fmod would give NaN for a zero divisor.
    EXPECT_FLOAT_EQ(Utils::Mod(1.0f, 0.0f), 0.0f);
    // First minus second, taken the short way round: 350 - 10 = 340, which is 20 short of a full
    // turn, hence -20.
    EXPECT_FLOAT_EQ(Utils::DeltaRepeat(350, 10, 360), -20.0f);
    EXPECT_FLOAT_EQ(Utils::DeltaRepeat(10, 350, 360), 20.0f);
}

TEST(Utils, RoundsHalvesToEven) {
    const struct {
        float in;
        // Rounding halves away from zero, as std::round does, would turn 2.5 into 3 and -2.5 into
        // -3.
        int32_t out;
    } cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-3.5f, -4}, {0.49f, 0}};
    for (const auto& [in, out] : cases) EXPECT_EQ(Utils::RoundToInt(in), out) << in;
}

TEST(Utils, IsAboutIsFalseForNaN) {
    EXPECT_TRUE(Utils::IsAbout(1.0f, 1.0005f, 0.001f));
    float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN minus NaN is NaN, and comparisons with it are false, so even a wide tolerance does not
    // match.
    EXPECT_FALSE(Utils::IsAbout(nan, nan, 1.0f));
}

TEST(Utils, TriangularNumbersInvertForTheCheckpointArithmetic) {
    const struct {
        // n is the largest number whose sum 1 + ... + n does not exceed the input: 5 gives 2,
        // since 3 fits and 6 does not. For INT32_MAX, 65535 sums to 2147450880, while 65536 would
        // already pass the 32-bit limit. Negative input gives 0.
        int32_t sum, n;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 3}, {10, 4}, {-4, 0}, {INT32_MAX, 65535}};
    for (const auto& [sum, n] : cases) EXPECT_EQ(Utils::GetNumberThatIsForSumOfAllNumbersUpToNumber(sum), n) << sum;
    EXPECT_EQ(Utils::GetSumOfAllNumbersUpToNumber(4), 10);
}

TEST(Utils, SdbmTakesTheLowestByteFirst) {
    uint32_t expected = 0;
    // The bytes of 0x01020304 from the lowest up; unsigned arithmetic wraps modulo 2^32.
    for (uint8_t b : {4, 3, 2, 1}) expected = expected * 65599u + b;
    EXPECT_EQ(Utils::sdbm(0u, 0x01020304), expected);
    // The cast makes this one step for a single byte, not four for an int.
    EXPECT_EQ(Utils::sdbm(0xFFFFFFFFu, static_cast<uint8_t>(1)), 0xFFFFFFFFu * 65599u + 1u);
}

TEST(Utils, SeededDrawsConsumeExactlyWhatTheySay) {
    SeededRandom a(3), b(3);
    EXPECT_FALSE(Utils::NextBoolStrict(a, 0.0f));  // no draw
    // b has not drawn yet, so equal results prove that the strict form left a's state alone.
    EXPECT_EQ(a.Next(), b.Next());
    EXPECT_FALSE(Utils::NextBool(a, 0.0f));  // one draw
    // Brings b level with the one sample that NextBool used, even though a chance of 0 could be
    // answered without it.
    b.Next();
    EXPECT_EQ(a.Next(), b.Next());
    for (int i = 0; i < 1000; ++i) {
        float u = Utils::NextUnilateral(a);
        EXPECT_GE(u, 0.0f);
        EXPECT_LE(u, 0.9999f);
        EXPECT_TRUE(Utils::NextBool(a, 1.0f));
    }
    const std::vector<int> empty;
    EXPECT_EQ(Utils::NextArray(a, empty), 0);
}

TEST(Utils, ElementOrDefaultNeverFails) {
    const std::vector<char> abc{'a', 'b', 'c'}, none;
    // Clamping turns 7 into the last index 2 and -3 into 0, while wrapping turns -1 into 2.
    EXPECT_EQ(Utils::GetClampedElementOrDefault(abc, 7), 'c');
    EXPECT_EQ(Utils::GetClampedElementOrDefault(abc, -3), 'a');
    EXPECT_EQ(Utils::GetWrappedElementOrDefault(abc, -1), 'c');
    EXPECT_EQ(Utils::GetElementOrDefault(abc, 3), '\0');
    EXPECT_EQ(Utils::GetElementOrDefault(none, 0), '\0');
    EXPECT_EQ(Utils::GetClampedElementOrDefault(none, 0), '\0');
    // An empty array has no index to clamp or wrap to, and wrapping by its size would divide by
    // zero, so the default is returned.
    EXPECT_EQ(Utils::GetWrappedElementOrDefault(none, 5), '\0');
    EXPECT_EQ(Utils::GetFirstElementOrDefault(none), '\0');
    EXPECT_EQ(Utils::GetLastElementOrDefault(abc), 'c');
}
