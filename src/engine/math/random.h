#pragma once

#include <cstdint>

#include "engine/math/math.h"

namespace engine {

/// The unseeded random source for variety that need not repeat. Injected: the test tool seeds it, so that a run
/// with a seed and a script is exactly repeatable.
class Random {
public:
    static void Seed(uint64_t seed);
    /// 0 to 1, both included.
    static float Value();
    /// min (included) to max (excluded); min when max <= min.
    static int32_t Range(int32_t min, int32_t max);
    /// min to max, both included.
    static float Range(float min, float max);
    static Vec2 InsideUnitCircle();
    static Vec3 InsideUnitSphere();
    static Vec3 OnUnitSphere();
    static Quat Rotation();
};

}  // namespace engine
