/*
 * Converts angles, limits vector lengths, measures the turn between two rotations and ranks a
 * vector's axes by magnitude. The functions keep no state; a Vector3ComponentOrder works
 * everything out once, in its constructor, from its own copy of the vector.
 */
#include "foundation/utils_vectors.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Utils {

namespace {
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kShortestAxis = 0.00001f;
}  // namespace

float Angle(const engine::Vec2& v) { return std::atan2(v.y, v.x) * kRadiansToDegrees; }
engine::Vec2 RadianToVector2(float r) { return {std::cos(r), std::sin(r)}; }
engine::Vec2 DegreeToVector2(float d) { return RadianToVector2(d * kDegreesToRadians); }

engine::Quat Normalized(const engine::Quat& q) {
    float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // The constructor takes w first, then x, y and z.
    return engine::Quat(q.w / length, q.x / length, q.y / length, q.z / length);
}

engine::Vec3 ClampMagnitude(const engine::Vec3& v, float maxMag) {
    if (maxMag <= 0.0f) return engine::Vec3(0.0f);
    float length = glm::length(v);
    return length > maxMag ? v * (maxMag / length) : v;
}

engine::Vec3 MinLength(const engine::Vec3& v, float minLength) {
    float length = glm::length(v);
    // A zero vector has no direction to stretch, so up stands in for it.
    if (length == 0.0f) return engine::math::kUp * minLength;
    return length < minLength ? v * (minLength / length) : v;
}

float MaxAbsElement(const engine::Vec3& v) {
    float m = 0.0f;
    // fmax passes over a NaN component, so the result is a number even then.
    for (int i = 0; i < 3; ++i) m = std::fmax(m, std::fabs(v[i]));
    return m;
}

float MinAbsElement(const engine::Vec3& v) {
    float m = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) m = std::fmin(m, std::fabs(v[i]));
    return m;
}

engine::Vec3 TorqueVectorFromToRotation(const engine::Quat& from, const engine::Quat& to) {
    const engine::Vec3 none(0.0f);
    // The turn still to make, expressed in the axes of `from`; its w is the cosine of half the
    // angle.
    engine::Quat q = glm::inverse(from) * to;
    if (!engine::math::IsFinite(q)) return none;
    // Rounding can push w just past 1, where acos and the square root below would give NaN.
    float w = engine::math::Clamp(q.w, -1.0f, 1.0f);
    float degrees = 2.0f * std::acos(w) * kRadiansToDegrees;
    float sine = std::sqrt(1.0f - w * w);
    engine::Vec3 axis = engine::Vec3(q.x, q.y, q.z) / (sine > 0.0f ? sine : 1.0f);
    // Takes the shorter way round: w = -0.7071 means 270 degrees, which becomes 90 about the
    // opposite axis.
    if (degrees > 180.0f) {
        axis = -axis;
        degrees = std::fabs(degrees - 360.0f);
    }
    // Equal rotations leave a zero axis and stop here, before the division by its length.
    if (!engine::math::IsFinite(axis) || !(glm::dot(axis, axis) > 0.0f)) return none;
    float length = glm::length(axis);
    axis = length > kShortestAxis ? axis / length : none;
    return axis * degrees;
}

Vector3ComponentOrder::Vector3ComponentOrder(const engine::Vec3& v) : vector(v) {
    for (int32_t axis = 1; axis < 3; ++axis) {
        if (std::fabs(v[axis]) > std::fabs(v[largest])) largest = axis;
        if (std::fabs(v[axis]) < std::fabs(v[smallest])) smallest = axis;
    }
    // Three equal magnitudes, as in (2, -2, 2), move neither index, so the two are forced apart to
    // keep the axes distinct.
    if (largest == smallest) smallest = largest + 1;
    // The indices 0, 1 and 2 add up to 3: for (3, -5, 1) largest is 1 and smallest 2, which leaves
    // 0.
    middle = 3 - largest - smallest;
    largestValue = Component(largest);
    middleValue = Component(middle);
    smallestValue = Component(smallest);
}

float Vector3ComponentOrder::Component(int32_t axis) const {
    if (axis < 0 || axis > 2) throw std::out_of_range("Invalid Vector3 index!");
    return vector[axis];
}

}  // namespace Utils
