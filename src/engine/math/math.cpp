/*
 * Implements the rotation, blending and number rules as free functions that keep no state between
 * calls. Functions that take quaternions bring them to unit length through Normalised, so a scaled
 * one still acts as a plain rotation. Angles come in and go out in degrees and become radians only
 * around the trigonometry. The integer conversions round as floats first, then share the range
 * check in FloatToInt.
 */
#include "engine/math/math.h"

#include <cmath>
#include <limits>

namespace engine {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = math::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace math {

namespace {
constexpr float kEpsilon = 1e-6f;

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // Adding 360 to a tiny negative remainder can round to exactly 360: -1e-9 does, and this
    // brings it back to 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

Quat AngleAxis(float degrees, const Vec3& axis) {
    float len = glm::length(axis);
    if (len < kEpsilon) return Identity();
    return glm::angleAxis(degrees * kDegToRad, axis / len);
}

Quat Euler(const Vec3& degrees) {
    // Applied z, then x, then y: the y rotation is outermost.
    Quat qx = AngleAxis(degrees.x, kRight);
    Quat qy = AngleAxis(degrees.y, kUp);
    Quat qz = AngleAxis(degrees.z, kForward);
    return qy * qx * qz;
}

Vec3 EulerAngles(const Quat& q) {
    Mat3 m = glm::mat3_cast(Normalised(q));
    // glm indexes column first: m[col][row]. For R = Ry Rx Rz, R(1,2) = -sin x.
    float sx = -m[2][1];
    sx = Clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        // In each pair both entries carry the factor cos x, which is positive here and cancels in
        // atan2.
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put all of the turn into y.
        z = 0.0f;
        // With x at 90 the y and z turns share one axis and only their difference counts: y 50
        // with z 20 reads back as y 30, z 0.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

Quat Normalised(const Quat& q) {
    float len = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    // The negated comparison also catches a NaN length, which would pass a plain `len <= kEpsilon`
    // test.
    if (!(len > kEpsilon) || !std::isfinite(len)) return Identity();
    return Quat(q.w / len, q.x / len, q.y / len, q.z / len);
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (!(len > kEpsilon)) return Identity();
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    // The cross product also vanishes for a zero `up`, so that case takes this branch too.
    if (glm::length(r) < kEpsilon) {
        // Looking straight along `up`: pick any perpendicular right.
        r = std::fabs(f.x) < 0.9f ? glm::cross(kRight, f) : glm::cross(kForward, f);
        // For forward +y the first product is +z and this one makes right -x, which leaves +z as
        // the new up.
        r = glm::cross(r, f);
    }
    r = glm::normalize(r);
    // f and r are perpendicular unit vectors, so u needs no normalising. As matrix columns, r, u
    // and f are where +x, +y and +z end up.
    Vec3 u = glm::cross(f, r);
    Mat3 m(r, u, f);
    return Normalised(glm::quat_cast(m));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    Quat qa = Normalised(a), qb = Normalised(b);
    t = Clamp01(t);
    float d = glm::dot(qa, qb);
    // q and -q are the same rotation, so flipping one when the dot product is negative picks the
    // shorter arc.
    if (d < 0.0f) {
        qb = -qb;
        d = -d;
    }
    // Close together, sin(theta) nears zero and the division below would break down. A normalised
    // straight blend is nearly the same over so small an arc.
    if (d > 0.9995f)
        return Normalised(Quat(qa.w + (qb.w - qa.w) * t, qa.x + (qb.x - qa.x) * t, qa.y + (qb.y - qa.y) * t,
                               qa.z + (qb.z - qa.z) * t));
    // At the start the weights are exactly one and zero: the same sum as below, to the bit, without its
    // trigonometry, which counts for the many bodies blended each frame at the very start of their step.
    if (t == 0.0f)
        return Normalised(Quat(qa.w + qb.w * 0.0f, qa.x + qb.x * 0.0f, qa.y + qb.y * 0.0f, qa.z + qb.z * 0.0f));
    float theta = std::acos(Clamp(d, -1.0f, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Normalised(Quat(qa.w * wa + qb.w * wb, qa.x * wa + qb.x * wb, qa.y * wa + qb.y * wb, qa.z * wa + qb.z * wb));
}

float Angle(const Quat& a, const Quat& b) {
    float d = std::fabs(glm::dot(Normalised(a), Normalised(b)));
    // The dot product is the cosine of half the angle, hence the doubling: rotations 90 apart give
    // 0.7071, acos 45, result 90. Values within kEpsilon of 1 count as no angle, so rounding noise
    // is not reported as a turn.
    return d > 1.0f - kEpsilon ? 0.0f : std::acos(Clamp(d, 0.0f, 1.0f)) * 2.0f * kRadToDeg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    // The zero test keeps the division below valid even when maxDegrees is negative. Otherwise a
    // 90 degree gap with a limit of 30 blends by a third.
    if (angle <= maxDegrees || angle == 0.0f) return Normalised(to);
    return Slerp(from, to, maxDegrees / angle);
}

Vec3 SlerpVector(const Vec3& a, const Vec3& b, float t) {
    t = Clamp01(t);
    float la = glm::length(a), lb = glm::length(b);
    if (la < kEpsilon || lb < kEpsilon) return a + (b - a) * t;
    Vec3 da = a / la, db = b / lb;
    float d = Clamp(glm::dot(da, db), -1.0f, 1.0f);
    float theta = std::acos(d) * t;
    // rel is the part of db square to da, so the two span the plane of the turn. From (1,0,0) to
    // (0,2,0) at t 0.5 the direction is (0.707, 0.707, 0) and the length 1.5. Parallel or opposite
    // inputs leave no such plane, and the direction stays that of a.
    Vec3 rel = db - da * d;
    float relLen = glm::length(rel);
    Vec3 dir = relLen < kEpsilon ? da : da * std::cos(theta) + (rel / relLen) * std::sin(theta);
    return dir * (la + (lb - la) * t);
}

float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}

float Repeat(float v, float length) {
    if (length == 0.0f) return 0.0f;
    // floor rather than truncation keeps negative input in range: -30 over 360 gives 330. The
    // clamp catches rounding just past either end.
    return Clamp(v - std::floor(v / length) * length, 0.0f, length);
}

float PingPong(float v, float length) {
    v = Repeat(v, length * 2.0f);
    // Folds the second half of the double period back: 3 over length 2 repeats to 3 and returns 2
    // - 1 = 1.
    return length - std::fabs(v - length);
}

float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // From 350 to 10 the repeat gives 20; from 10 to 350 it gives 340, which becomes -20. Exactly
    // 180 stays positive.
    return d > 180.0f ? d - 360.0f : d;
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A rational approximation of exp(-x). It stays between 0 and 1 for any x from zero up, so a
    // long step decays instead of blowing up.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    // Speed is limited through the distance: with maxSpeed 10 and smoothTime 0.5, a gap of 20 is
    // chased as if it were 5.
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    float goal = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float out = goal + (change + temp) * e;
    // Stepping past the target lands exactly on it and stops the motion, so the spring does not
    // swing back.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = deltaTime > 0.0f ? (out - target) / deltaTime : 0.0f;
    }
    return out;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime, maxSpeed),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime, maxSpeed),
            SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime, maxSpeed)};
}

int32_t FloatToInt(float v) {
    // 2^31 is exactly representable; anything at or beyond it, or NaN, has no int32.
    if (!(v > -2147483648.5f && v < 2147483648.0f)) return std::numeric_limits<int32_t>::min();
    // The check above has to come first, since C++ leaves the cast undefined for values that do
    // not fit.
    return static_cast<int32_t>(v);
}

float Round(float v) {
    if (!std::isfinite(v)) return v;
    return std::nearbyint(v);  // The default rounding mode is to nearest, ties to even.
}

int32_t RoundToInt(float v) { return FloatToInt(Round(v)); }
int32_t FloorToInt(float v) { return FloatToInt(std::floor(v)); }
int32_t CeilToInt(float v) { return FloatToInt(std::ceil(v)); }

Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Mat4 m = glm::mat4_cast(Normalised(rotation));
    // Scaling the columns applies the scale before the rotation, along the object's own axes.
    // Scaling rows would stretch the turned result instead.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.0f);
    return m;
}

}  // namespace math
}  // namespace engine
