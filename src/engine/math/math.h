#pragma once

// Vectors, rotations and the number rules that level layouts depend on.
//
// Space is left-handed with +y up, +z along the street and +x to the right. Angles are degrees. Euler angles are
// applied z first, then x, then y. Matrices are column-major.

#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

/// A linear RGBA colour, each channel 0..1.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    friend bool operator==(const Color&, const Color&) = default;
    Vec4 ToVec4() const { return {r, g, b, a}; }
    static Color Lerp(const Color& a, const Color& b, float t);
};

namespace math {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

inline Quat Identity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

/// Rotation from Euler angles in degrees: about z, then x, then y.
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
/// The Euler angles (each 0..360) that Euler() turns back into the same rotation.
Vec3 EulerAngles(const Quat& q);
/// Rotation of `degrees` about `axis` (clockwise when looking along the axis).
Quat AngleAxis(float degrees, const Vec3& axis);
/// Rotation that turns +z to `forward` with +y towards `up`. A zero forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
/// Spherical blend along the shorter way, t clamped to 0..1. The all-zero quaternion acts as the identity.
Quat Slerp(const Quat& a, const Quat& b, float t);
/// Turns `from` towards `to` by at most `maxDegrees`, landing exactly on `to` when within reach.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
/// Angle between two rotations, degrees.
float Angle(const Quat& a, const Quat& b);
/// A unit quaternion, or the identity for the all-zero or non-finite quaternion.
Quat Normalised(const Quat& q);

/// Spherical blend of directions that also blends their lengths.
Vec3 SlerpVector(const Vec3& a, const Vec3& b, float t);

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
/// v - floor(v / length) * length; 0..length for a positive length.
float Repeat(float v, float length);
float PingPong(float v, float length);
/// Shortest signed difference between two angles in degrees, -180..180.
float DeltaAngle(float current, float target);
float SmoothStep(float from, float to, float t);
/// Critically damped spring towards `target`; `velocity` is carried between calls. Seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = 1e30f);

// Inline: the physics and the camera ask these of every body and follower several times a step.
inline bool IsFinite(float v) { return std::isfinite(v); }
inline bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool IsFinite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

/// Truncates toward zero. NaN and values outside int32 give the int32 minimum, as the hardware does.
int32_t FloatToInt(float v);
/// Nearest integer, halves to the even neighbour.
int32_t RoundToInt(float v);
/// Nearest value, halves to the even neighbour.
float Round(float v);
int32_t FloorToInt(float v);
int32_t CeilToInt(float v);

/// Two's-complement arithmetic that wraps instead of overflowing.
inline int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t WrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
inline int32_t WrapNeg(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }
/// Absolute value in which the int32 minimum stays itself instead of overflowing.
inline int32_t WrapAbs(int32_t a) { return a < 0 ? WrapNeg(a) : a; }
/// The sum, held at the int32 limits instead of wrapping: for totals a player keeps, which must never turn over.
inline int32_t SaturatingAdd(int32_t a, int32_t b) {
    int64_t sum = int64_t{a} + int64_t{b};
    return sum > INT32_MAX ? INT32_MAX : (sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum));
}

/// Position, rotation and scale composed as translate * rotate * scale.
Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);

}  // namespace math
}  // namespace engine
