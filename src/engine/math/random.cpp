/*
 * Draws numbers, points and rotations from one 64-bit Mersenne Twister, created on first use with
 * a seed from the system. Seed restarts it. The draws share its state, so adding or dropping one
 * shifts the results of those that follow.
 */
#include "engine/math/random.h"

#include <cmath>
#include <random>

namespace engine {

namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

// Our own scaling rather than the standard distributions, whose results differ between library versions.
double Unit() { return static_cast<double>(Generator()() >> 11) * (1.0 / 9007199254740992.0); }
}  // namespace

void Random::Seed(uint64_t seed) { Generator().seed(seed); }

// The top 24 bits fit a float exactly, and dividing by their largest value lets 1 itself come out.
float Random::Value() { return static_cast<float>(static_cast<double>(Generator()() >> 40) / 16777215.0); }

int32_t Random::Range(int32_t min, int32_t max) {
    if (max <= min) return min;
    // Widened because the gap between two int32 values can exceed int32. For -2 to 3 the span is
    // 5, the remainder 0..4 and the result -2..2.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int32_t>(min + static_cast<int64_t>(Generator()() % span));
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Vec2 Random::InsideUnitCircle() {
    for (;;) {
        Vec2 p(static_cast<float>(Unit() * 2.0 - 1.0), static_cast<float>(Unit() * 2.0 - 1.0));
        // Redrawing points outside the circle, rather than pulling them in, keeps the spread even.
        // The number of draws therefore varies from call to call.
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        Vec3 p(static_cast<float>(Unit() * 2.0 - 1.0), static_cast<float>(Unit() * 2.0 - 1.0),
               static_cast<float>(Unit() * 2.0 - 1.0));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 Random::OnUnitSphere() {
    for (;;) {
        Vec3 p = InsideUnitSphere();
        float len = glm::length(p);
        // Points very near the centre are redrawn, as dividing by a tiny length would magnify
        // rounding.
        if (len > 1e-4f) return p / len;
    }
}

Quat Random::Rotation() {
    // Uniform over rotations (Shoemake's method).
    double u1 = Unit(), u2 = Unit() * 2.0 * 3.141592653589793, u3 = Unit() * 2.0 * 3.141592653589793;
    double a = std::sqrt(1.0 - u1), b = std::sqrt(u1);
    return math::Normalised(Quat(static_cast<float>(a * std::sin(u2)), static_cast<float>(a * std::cos(u2)),
                                 static_cast<float>(b * std::sin(u3)), static_cast<float>(b * std::cos(u3))));
}

}  // namespace engine
