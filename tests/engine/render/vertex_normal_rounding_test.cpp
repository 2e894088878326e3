#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/mesh.h"

using namespace engine;

// Each coordinate is clamped to -1..1 and rounded to the nearest of the steps of 1/127, halves away from zero, on
// both sides of zero alike.
TEST(VertexNormalRounding, RoundsEachCoordinateToTheNearestStepWithHalvesAwayFromZero) {
    for (int step = -127; step <= 127; ++step) {
        const float exact = static_cast<float>(step) / 127.0f;
        const float half = (static_cast<float>(step) + (step < 0 ? -0.5f : 0.5f)) / 127.0f;
        for (float v : {exact, std::nextafter(half, 0.0f), half, std::nextafter(half, 2.0f * half)}) {
            const long want = std::lround(std::clamp(v, -1.0f, 1.0f) * 127.0f);
            EXPECT_EQ(VertexNormal(Vec3(v, 0.0f, 0.0f)).x, want) << v;
        }
    }
    const struct {
        float value;
        int byte;
    } cases[] = {{-3.0f, -127}, {-0.0f, 0}, {1.0f, 127}, {7.5f, 127}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& [value, byte] : cases) {
        const VertexNormal n(Vec3(0.0f, value, 1.0f));
        EXPECT_EQ(n.y, byte) << value;
        EXPECT_EQ(n.x, 0);
        EXPECT_EQ(n.z, 127);
    }
}
