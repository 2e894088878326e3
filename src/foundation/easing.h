#pragma once

// The eases that the menus, cameras and props slide along. Each takes how far through its slide something is, from
// 0 to 1 (clamped), and answers how far it has moved, from 0 to 1.

#include "engine/math/math.h"

namespace Easing {

inline float Quartic(float x) { return x * x * x * x; }

/// Starts still and speeds up: t^4.
inline float QuarticIn(float t) { return Quartic(engine::math::Clamp01(t)); }
/// Starts at full speed and settles: 1 - (1 - t)^4.
inline float QuarticOut(float t) { return 1.0f - Quartic(1.0f - engine::math::Clamp01(t)); }
/// Still at both ends and half way at the middle.
inline float QuarticInOut(float t) {
    if (t < 0.5f) return 0.5f * Quartic(engine::math::Clamp01(2.0f * t));
    return 1.0f - 0.5f * Quartic(engine::math::Clamp01(2.0f - 2.0f * t));
}

}  // namespace Easing
