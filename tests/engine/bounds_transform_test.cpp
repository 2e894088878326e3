/*
 * Checks Bounds::Transformed against a slow reference that carries all eight corners through the
 * matrix and boxes the results. Every box meets every matrix, and the two answers are compared
 * with exact float equality, so a quicker method has to reach the same values and not just a close
 * box. The empty box is checked apart, as it has no corners to carry.
 */
#include <gtest/gtest.h>

#include "engine/math/bounds.h"
#include "engine/math/math.h"

using namespace engine;

namespace {
// The rule: the smallest box that holds the eight corners, each carried through the matrix.
Bounds BoxOfTransformedCorners(const Bounds& b, const Mat4& m) {
    Bounds out;
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of the counter pick max over min on x, y and z: corner 5, binary 101, is
        // max.x, min.y, max.z.
        Vec3 p((corner & 1) ? b.max.x : b.min.x, (corner & 2) ? b.max.y : b.min.y, (corner & 4) ? b.max.z : b.min.z);
        out.Encapsulate(Vec3(m * Vec4(p, 1.0f)));
    }
    return out;
}
}  // namespace

TEST(Bounds, TransformedIsExactlyTheBoxOfItsTransformedCorners) {
    const Bounds boxes[] = {
        Bounds::FromMinMax({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}),
        Bounds::FromMinMax({0.1f, -2.0f, 3.3f}, {0.7f, 5.25f, 9.1f}),
        Bounds::FromMinMax({-1.0f, 0.0f, -1.0f}, {-1.0f, 0.0f, -1.0f}),  // a single point
    };
    const Mat4 matrices[] = {
        Mat4(1.0f), math::TRS({3.0f, -1.0f, 20.5f}, math::Euler(30.0f, 45.0f, 10.0f), Vec3(1.0f)),
        math::TRS({-7.25f, 0.5f, 0.0f}, math::Euler(0.0f, 170.0f, 0.0f), {2.0f, 0.5f, 3.0f}),
        math::TRS({0.0f, 0.0f, 1000.0f}, math::Euler(-80.0f, 12.0f, 95.0f), {-1.0f, 1.0f, 0.25f}),  // mirrored
    };
    for (const Bounds& box : boxes)
        for (const Mat4& m : matrices) {
            const Bounds want = BoxOfTransformedCorners(box, m), got = box.Transformed(m);
            ASSERT_FALSE(got.empty);
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_EQ(got.min[axis], want.min[axis]) << "axis " << axis << " of " << box.min.x << ", " << m[3].z;
                EXPECT_EQ(got.max[axis], want.max[axis]) << "axis " << axis << " of " << box.min.x << ", " << m[3].z;
            }
        }
    EXPECT_TRUE(Bounds{}.Transformed(matrices[1]).empty);
}
