#pragma once

// Vector and rotation helpers. Angles are degrees.

#include <cstdint>

#include "engine/math/math.h"

namespace Utils {

inline constexpr float e = 2.7182817f;

inline engine::Vec2 GetXY(const engine::Vec3& v) { return {v.x, v.y}; }
inline engine::Vec2 GetXZ(const engine::Vec3& v) { return {v.x, v.z}; }
/// The direction of `v`, anticlockwise from +x.
float Angle(const engine::Vec2& v);
engine::Vec2 RadianToVector2(float radians);
engine::Vec2 DegreeToVector2(float degrees);
inline float ScalarInverse(float v) { return 1.0f / v; }
inline engine::Vec2 ScalarInverse2(const engine::Vec2& v) { return {1.0f / v.x, 1.0f / v.y}; }
inline engine::Vec3 ScalarInverse3(const engine::Vec3& v) { return {1.0f / v.x, 1.0f / v.y, 1.0f / v.z}; }
inline engine::Vec2 Scale2(const engine::Vec2& a, const engine::Vec2& b) { return a * b; }
inline engine::Vec3 Scale3(const engine::Vec3& a, const engine::Vec3& b) { return a * b; }
/// `q` over its four-component length; the zero quaternion has none.
engine::Quat Normalized(const engine::Quat& q);
/// Shortened to `maxMag` when longer; the zero vector for a limit of 0 or less.
engine::Vec3 ClampMagnitude(const engine::Vec3& v, float maxMag);
/// Lengthened to `minLength` when shorter; the zero vector becomes up times `minLength`.
engine::Vec3 MinLength(const engine::Vec3& v, float minLength);
float MaxAbsElement(const engine::Vec3& v);
float MinAbsElement(const engine::Vec3& v);
inline engine::Vec3 RotateAroundPoint(const engine::Vec3& val, const engine::Quat& rotation,
                                      const engine::Vec3& point) {
    return point + rotation * (val - point);
}
inline engine::Quat RotationBetween(const engine::Quat& from, const engine::Quat& to) {
    return glm::inverse(from) * to;
}
/// The turn from `from` to `to` as an axis scaled by degrees, the short way round (at most 180): a torque that
/// pulls a body towards a target rotation. The zero vector for no turn or a broken rotation.
engine::Vec3 TorqueVectorFromToRotation(const engine::Quat& from, const engine::Quat& to);

/// A vector's axes (0 x, 1 y, 2 z) ordered by the size of their components: the first largest, the first smallest
/// and the one between. When all three are equal: largest x, smallest y, middle z.
struct Vector3ComponentOrder {
    explicit Vector3ComponentOrder(const engine::Vec3& v);

    engine::Vec3 vector;
    int32_t largest = 0, middle = 0, smallest = 0;
    float largestValue = 0.0f, middleValue = 0.0f, smallestValue = 0.0f;

    /// The signed component of an axis; an axis outside 0..2 throws std::out_of_range.
    float Component(int32_t axis) const;
};

}  // namespace Utils
