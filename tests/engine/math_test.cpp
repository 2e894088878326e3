/*
 * Pins down the conventions of the math helpers by known answers: axes and turning directions,
 * Euler order, rounding, integer limits, angle wrapping and curves. Rotations are mostly compared
 * by what they do to a vector, since different Euler angles, or a quaternion and its negative, can
 * stand for the same turn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/curve.h"
#include "engine/math/math.h"

using namespace engine;

namespace {
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Space, IsLeftHandedWithYUpAndPositiveTurnsClockwiseFromAbove) {
    // Turning +90 about y takes the street direction (+z) to the right (+x).
    ExpectNear(math::AngleAxis(90, math::kUp) * math::kForward, math::kRight);
    // Turning +90 about x tips forward down: +z goes to -y, and +y goes to +z.
    ExpectNear(math::AngleAxis(90, math::kRight) * math::kForward, {0, -1, 0});
    ExpectNear(math::AngleAxis(90, math::kRight) * math::kUp, math::kForward);
    // Turning +90 about z takes +x to +y: clockwise when looking along +z.
    ExpectNear(math::AngleAxis(90, math::kForward) * math::kRight, math::kUp);
}

TEST(Space, EulerAppliesZThenXThenY) {
    Quat q = math::Euler(30, 40, 50);
    // Quaternion products act from right to left, so the turn about z comes first, then x, then y.
    Quat expected =
        math::AngleAxis(40, math::kUp) * math::AngleAxis(30, math::kRight) * math::AngleAxis(50, math::kForward);
    ExpectNear(q * Vec3(1, 2, 3), expected * Vec3(1, 2, 3));
}

TEST(Space, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {80, 350, 5}, {300, 180, 90}, {0, 180, 0}, {45, 0, 270}};
    for (const Vec3& e : cases) {
        Vec3 back = math::EulerAngles(math::Euler(e));
        // Compares the turns and not the angles, as one turn has several Euler triples: (300, 180,
        // 90) is also (240, 0, 270).
        ExpectNear(math::Euler(back) * Vec3(1, 2, 3), math::Euler(e) * Vec3(1, 2, 3));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    EXPECT_NEAR(math::EulerAngles(math::Euler(0, 180, 0)).y, 180.0f, 1e-3f);
}

TEST(Space, LookRotationAndZeroQuaternionActAsIdentityWhenDegenerate) {
    ExpectNear(math::LookRotation({1, 0, 0}) * math::kForward, {1, 0, 0});
    ExpectNear(math::LookRotation({0, 0, 0}) * Vec3(1, 2, 3), {1, 2, 3});
    // A zero quaternion cannot be normalised, so blending two of them has to fall back to no turn
    // at all.
    ExpectNear(math::Slerp(Quat(0, 0, 0, 0), Quat(0, 0, 0, 0), 0.5f) * Vec3(1, 2, 3), {1, 2, 3});
    // The shorter way: from +10 to -10 about y passes through 0, not 180.
    Quat mid = math::Slerp(math::AngleAxis(10, math::kUp), math::AngleAxis(-10, math::kUp), 0.5f);
    EXPECT_NEAR(math::Angle(mid, math::Identity()), 0.0f, 1e-2f);
    // The step of 1000 degrees is more than the 180 that remain, so the result must be the target
    // itself, without overshooting.
    EXPECT_EQ(math::RotateTowards(math::Identity(), math::Euler(0, 180, 0), 1000.0f), math::Euler(0, 180, 0));
}

// A half goes to the even neighbour: 1.5 and 2.5 both become 2. Anything else goes to the nearest
// whole number.
TEST(Numbers, RoundToIntTakesHalvesToEven) {
    const struct {
        float in;
        int out;
    } cases[] = {{0.5f, 0},   {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2},
                 {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}};
    for (const auto& [in, out] : cases) EXPECT_EQ(math::RoundToInt(in), out) << in;
}

// NaN, the infinities and values outside the int32 range, such as 3e9, all give INT32_MIN; the
// rest are cut towards zero. The last row is in range and truly equals INT32_MIN, so that result
// alone does not prove that a conversion failed.
TEST(Numbers, FloatToIntGivesInt32MinimumWithoutAnAnswer) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float in;
        int32_t out;
    } cases[] = {{nan, INT32_MIN},   {inf, INT32_MIN}, {-inf, INT32_MIN}, {3e9f, INT32_MIN},
                 {-3e9f, INT32_MIN}, {2.9f, 2},        {-2.9f, -2},       {-2147483648.0f, INT32_MIN}};
    for (const auto& [in, out] : cases) EXPECT_EQ(math::FloatToInt(in), out) << in;
}

TEST(Numbers, WrappingArithmeticWraps) {
    EXPECT_EQ(math::WrapAdd(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(math::WrapSub(INT32_MIN, 1), INT32_MAX);
    // The product is 2 to the power 32, whose low 32 bits are all zero.
    EXPECT_EQ(math::WrapMul(65536, 65536), 0);
    // The positive counterpart, 2147483648, does not fit in an int32, so the value wraps back to
    // itself.
    EXPECT_EQ(math::WrapAbs(INT32_MIN), INT32_MIN);
}

TEST(Numbers, SaturatingAdditionHoldsAtTheLimits) {
    const struct {
        int32_t a, b, sum;
    } held[] = {{INT32_MAX, 1, INT32_MAX},
                {INT32_MAX - 5, 6, INT32_MAX},
                {INT32_MIN, -1, INT32_MIN},
                {INT32_MAX, INT32_MIN, -1},
                {-5, 12, 7}};
    for (const auto& [a, b, sum] : held) EXPECT_EQ(math::SaturatingAdd(a, b), sum) << a << " + " << b;
}

TEST(Numbers, RepeatAndDeltaAngle) {
    // The result lies from 0 up to the length: -1 + 3 = 2, and 7 - 2 * 3 = 1. A length of zero
    // gives 0.
    EXPECT_FLOAT_EQ(math::Repeat(-1.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(math::Repeat(7.0f, 3.0f), 1.0f);
    EXPECT_FLOAT_EQ(math::Repeat(7.0f, 0.0f), 0.0f);
    // The signed shorter way round: 350 to 10 crosses zero for +20, and the way back is -20.
    EXPECT_FLOAT_EQ(math::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(math::DeltaAngle(10.0f, 350.0f), -20.0f);
}

TEST(Curves, ClampOutsideTheirKeysAndFollowTangents) {
    Curve c({{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(c.Evaluate(-5), 0.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(5), 1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);  // flat tangents: the smooth step's midpoint
    // With flat tangents the curve is 3t² - 2t³, and at 0.25 that is 0.1875 - 0.03125.
    EXPECT_NEAR(c.Evaluate(0.25f), 0.15625f, 1e-6f);
    Curve line = Curve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(line.Length(), 2.0f);
    Curve empty;
    EXPECT_EQ(empty.Evaluate(3), 0.0f);
    EXPECT_EQ(empty.Length(), 0.0f);
}
