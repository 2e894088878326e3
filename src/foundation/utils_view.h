#pragma once

#include "engine/math/curve.h"
#include "engine/math/math.h"

namespace Utils {

/// A rectangle: its corner and its size.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    friend bool operator==(const Rect&, const Rect&) = default;
};

/// Whether a point in a camera's viewport (x and y 0..1 from the bottom left, z the distance in front) is on
/// screen: in front, and inside with the left and bottom edges outside and the right and top edges inside.
inline bool IsViewportPointInView(const engine::Vec3& viewport) {
    return viewport.z > 0.0f && viewport.x > 0.0f && viewport.x <= 1.0f && viewport.y > 0.0f && viewport.y <= 1.0f;
}

/// The safe area as fractions of the screen.
inline Rect GetRelativeSafeArea(const Rect& safeAreaPixels, float screenWidth, float screenHeight) {
    return {safeAreaPixels.x / screenWidth, safeAreaPixels.y / screenHeight, safeAreaPixels.width / screenWidth,
            safeAreaPixels.height / screenHeight};
}

/// The time of the curve's last key; 0 for a curve without keys.
inline float GetAnimationCurveLength(const engine::Curve& curve) {
    return curve.Empty() ? 0.0f : curve.Keys().back().time;
}

}  // namespace Utils
