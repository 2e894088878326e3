/*
 * Runs colour values through VertexColor and compares the resulting bytes with std::lround and
 * with a table that includes out-of-range inputs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/mesh.h"

using namespace engine;

// Each channel is clamped to 0..1 and rounded to the nearest of 256 steps, halves away from zero.
TEST(VertexColour, RoundsEachChannelToTheNearestStepWithHalvesGoingUp) {
    for (int step = 0; step < 256; ++step) {
        // The midpoint between this step and the next; its two float neighbours are tried too,
        // where a wrong tie rule shows.
        const float half = (static_cast<float>(step) + 0.5f) / 255.0f;
        for (float v :
             {static_cast<float>(step) / 255.0f, std::nextafter(half, 0.0f), half, std::nextafter(half, 1.0f)}) {
            // For step 255 the midpoint lies above 1, and without the cap lround(255.5) would ask
            // for 256.
            const long want = std::lround(std::min(v, 1.0f) * 255.0f);
            EXPECT_EQ(VertexColor(Color{v, v, v, v}).r, want) << v;
        }
    }
    const struct {
        float value;
        int byte;
    } cases[] = {{-3.0f, 0}, {0.0f, 0}, {1.0f, 255}, {7.5f, 255}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& [value, byte] : cases) {
        const VertexColor c(Color{value, 1.0f, 0.0f, value});
        EXPECT_EQ(c.r, byte) << value;
        EXPECT_EQ(c.a, byte) << value;
        EXPECT_EQ(c.g, 255);
        EXPECT_EQ(c.b, 0);
    }
}
