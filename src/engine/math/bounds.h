#pragma once

#include "engine/math/math.h"

namespace engine {

/// An axis-aligned box. A default one is empty and grows to the first point it takes in.
struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    bool empty = true;

    static Bounds FromMinMax(const Vec3& lo, const Vec3& hi) { return {lo, hi, false}; }
    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
    void Encapsulate(const Vec3& p);
    void Encapsulate(const Bounds& b);
    /// The box around this one after `m`: exact for the corners, so it may be larger than the shape inside.
    Bounds Transformed(const Mat4& m) const;
    bool Intersects(const Bounds& other) const;
};

}  // namespace engine
