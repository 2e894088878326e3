#pragma once

#include <cstdint>

#include "engine/math/math.h"

namespace gameplay {

// Not built yet: the engine's injected random source. Until then the figures draw from one seeded generator.
void SeedFigureRandom(uint32_t seed);
/// 0 (included) to 1 (excluded).
float RandomValue();
float RandomRange(float min, float max);
engine::Vec3 RandomOnUnitSphere();
engine::Vec3 RandomInsideUnitSphere();

}  // namespace gameplay
