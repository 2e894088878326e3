#pragma once

#include <vector>

#include "engine/math/math.h"

namespace engine {

/// A key of a curve: a value at a time, with the slopes (value per unit of time) arriving and leaving.
struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

/// A value over time through cubic Hermite keys. Outside its first and last key it holds their values; an empty
/// curve reads 0 everywhere and has length 0.
class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<CurveKey> keys);
    /// A straight line from (t0, v0) to (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1);
    static Curve Constant(float value);

    float Evaluate(float time) const;
    /// Time from the first key to the last.
    float Length() const;
    bool Empty() const { return keys.empty(); }
    const std::vector<CurveKey>& Keys() const { return keys; }
    void SetKeys(std::vector<CurveKey> newKeys);

private:
    std::vector<CurveKey> keys;  ///< Sorted by time.
};

/// A colour over 0..1, blended linearly between stops and held past the ends.
class Gradient {
public:
    struct Stop {
        float time = 0.0f;
        Color color;
    };

    Gradient() = default;
    explicit Gradient(std::vector<Stop> stops);

    Color Evaluate(float time) const;
    const std::vector<Stop>& Stops() const { return stops; }

private:
    std::vector<Stop> stops;  ///< Sorted by time.
};

}  // namespace engine
