/*
 * Draws random numbers, ranges and points on or in a unit sphere from one shared generator, so
 * every draw shifts the ones after it.
 */
#include "gameplay/figure_random.h"

#include <cmath>
#include <random>

namespace gameplay {

namespace {
std::mt19937& Generator() {
    // The fixed seed repeats the same sequence each run until `SeedFigureRandom` is called.
    static std::mt19937 generator(1u);
    return generator;
}
}  // namespace

void SeedFigureRandom(uint32_t seed) { Generator().seed(seed); }

float RandomValue() {
    // 24 bits make every value exactly representable and keep 1 out.
    return static_cast<float>(Generator()() >> 8) / 16777216.0f;
}

float RandomRange(float min, float max) { return min + (max - min) * RandomValue(); }

engine::Vec3 RandomOnUnitSphere() {
    // An even height gives an even spread, since sphere bands of equal height have equal area.
    float z = RandomRange(-1.0f, 1.0f);
    float a = RandomRange(0.0f, 2.0f * engine::math::kPi);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// Volume grows with the cube of the radius; without the cube root the points would crowd the
// centre.
engine::Vec3 RandomInsideUnitSphere() { return RandomOnUnitSphere() * std::cbrt(RandomValue()); }

}  // namespace gameplay
