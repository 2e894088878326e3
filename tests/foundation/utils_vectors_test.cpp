/*
 * Checks the vector, rotation and matrix helpers of Utils against values worked out by hand.
 * Computed vectors go through ExpectNear, which allows for rounding, while indices and identity
 * results are compared exactly. The transform tests build a matrix from position, rotation and
 * scale, take it apart again, and then do the same through scene objects.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "engine/scene/scene_object.h"
#include "foundation/utils.h"
#include "foundation/utils_transforms.h"
#include "foundation/utils_vectors.h"

using engine::Quat;
using engine::Vec3;
namespace math = engine::math;

namespace {
void ExpectNear(const Vec3& actual, const Vec3& expected, const char* what) {
    // IsAbout gives only a truth value, so the label and the actual components are streamed in to
    // show which case failed and by how much.
    EXPECT_TRUE(Utils::IsAbout(actual, expected, 0.01f))
        << what << ": " << actual.x << ", " << actual.y << ", " << actual.z;
}
}  // namespace

TEST(UtilsVectors, TorqueTurnsTheShortWayRound) {
    const Vec3 up = math::kUp, right = math::kRight;
    float nan = std::numeric_limits<float>::quiet_NaN();
    // A torque is the turn's axis times its angle in degrees. 270 about up equals -90 about up,
    // and going from 30 to 120 leaves 90. A NaN rotation must give zero, or the NaN would spread
    // into whatever the torque is applied to.
    const struct {
        const char* what;
        Quat from, to;
        Vec3 torque;
    } cases[] = {
        {"270 about up is 90 about down", math::Identity(), math::AngleAxis(270, up), {0, -90, 0}},
        {"90 about right", math::Identity(), math::AngleAxis(90, right), {90, 0, 0}},
        {"from one turn to another", math::AngleAxis(30, up), math::AngleAxis(120, up), {0, 90, 0}},
        {"no turn", math::AngleAxis(40, up), math::AngleAxis(40, up), {0, 0, 0}},
        {"a broken rotation", math::Identity(), Quat(nan, 0, 0, 0), {0, 0, 0}},
    };
    for (const auto& c : cases) ExpectNear(Utils::TorqueVectorFromToRotation(c.from, c.to), c.torque, c.what);
}

TEST(UtilsVectors, ComponentOrderTakesTheFirstLargestAndTheFirstSmallest) {
    // Components rank by magnitude, so -5 beats 3. On a tie the largest is picked first and the
    // smallest comes from the other two: {1, 1, 1} gives largest 0, smallest 1, and leaves 2 as
    // the middle.
    const struct {
        Vec3 v;
        int32_t largest, middle, smallest;
    } cases[] = {
        {{1, 1, 1}, 0, 2, 1}, {{3, -5, 1}, 1, 0, 2}, {{2, 2, 1}, 0, 1, 2}, {{1, 2, 2}, 1, 2, 0}, {{0, 0, -4}, 2, 1, 0},
    };
    for (const auto& c : cases) {
        Utils::Vector3ComponentOrder order(c.v);
        EXPECT_EQ(order.largest, c.largest) << c.v.x << c.v.y << c.v.z;
        EXPECT_EQ(order.middle, c.middle) << c.v.x << c.v.y << c.v.z;
        EXPECT_EQ(order.smallest, c.smallest) << c.v.x << c.v.y << c.v.z;
    }
    EXPECT_EQ(Utils::Vector3ComponentOrder({3, -5, 1}).largestValue, -5.0f) << "values keep their sign";
    EXPECT_THROW(Utils::Vector3ComponentOrder({1, 2, 3}).Component(3), std::out_of_range);
}

TEST(UtilsVectors, LengthLimits) {
    // {3, 4, 0} has length 5, so a limit of 2 scales it by 0.4.
    ExpectNear(Utils::ClampMagnitude({3, 4, 0}, 2), {1.2f, 1.6f, 0}, "clamped");
    ExpectNear(Utils::ClampMagnitude({3, 4, 0}, 9), {3, 4, 0}, "short enough");
    ExpectNear(Utils::ClampMagnitude({3, 4, 0}, 0), {0, 0, 0}, "no length allowed");
    ExpectNear(Utils::MinLength({0.3f, 0.4f, 0}, 1), {0.6f, 0.8f, 0}, "lengthened");
    // A zero vector has no direction to stretch, so up stands in and the length asked for is still
    // met.
    ExpectNear(Utils::MinLength({0, 0, 0}, 2), {0, 2, 0}, "the zero vector points up");
    // These return the magnitude, 3 for -3, whereas largestValue above keeps the sign.
    EXPECT_EQ(Utils::MaxAbsElement({-3, 1, 2}), 3.0f);
    EXPECT_EQ(Utils::MinAbsElement({-3, 1, -2}), 1.0f);
}

TEST(UtilsTransforms, MatricesComeApartIntoPlacementAgain) {
    const Vec3 position(1, 2, 3);
    const Quat rotation = math::Euler(10, 20, 30);
    const Vec3 scales[] = {{2, 3, 4}, {-2, 3, 4}};
    for (const Vec3& scale : scales) {
        engine::Mat4 m = math::TRS(position, rotation, scale);
        ExpectNear(Utils::GetTranslation(m), position, "translation");
        ExpectNear(Utils::GetScale(m), scale, "scale");
    }
    // Any one mirrored axis is reported as a mirrored x.
    ExpectNear(Utils::GetScale(math::TRS({}, math::Identity(), {2, -3, 4})), {-2, 3, 4}, "mirrored in y");
    // The axes of an all-zero matrix have no length to normalise by, so identity is the expected
    // answer.
    EXPECT_EQ(Utils::GetRotation(engine::Mat4(0.0f)), math::Identity()) << "a collapsed matrix has no rotation";

    engine::SceneObject object("Box");
    Utils::SetLocalTransformMatrix(&object, math::TRS(position, rotation, {2, 3, 4}));
    ExpectNear(object.LocalPosition(), position, "position");
    EXPECT_TRUE(Utils::IsAbout(object.LocalRotation(), rotation, 0.001f));
    ExpectNear(Utils::GetLocalTransformMatrix(&object)[3], position, "matrix translation");
    EXPECT_EQ(Utils::GetLocalTransformMatrix(nullptr), engine::Mat4(1.0f));
}

TEST(UtilsTransforms, PointsInAParentsSpace) {
    engine::SceneObject root("Root");
    root.SetLocalPosition({1, 0, 0});
    root.SetLocalScale(Vec3(2.0f));
    engine::SceneObject& child = root.AppendDetachedChild(std::make_unique<engine::SceneObject>("Child"));
    // The parent scales by 2 and then moves x by 1: 1 * 2 + 1 = 3. The root's own position and
    // scale play no part in the next check, since it has no parent.
    ExpectNear(Utils::TransformLocalParentPoint(&child, {1, 1, 1}), {3, 2, 2}, "through the parent");
    ExpectNear(Utils::TransformLocalParentPoint(&root, {1, 1, 1}), {1, 1, 1}, "no parent");
    Utils::SetLocalZPosition(&child, 5);
    // A null object must be ignored without a crash.
    Utils::SetLocalXPosition(nullptr, 5);
    ExpectNear(child.LocalPosition(), {0, 0, 5}, "one axis set");
}
