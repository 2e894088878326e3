/*
 * Reads numbers and colours over time from lists of keys. SetKeys and the Gradient constructor
 * sort by time on the way in, and both Evaluate functions rely on that order without checking it.
 * A curve joins neighbouring keys with cubic pieces shaped by their tangents, while a gradient
 * blends in straight lines.
 */
#include "engine/math/curve.h"

#include <algorithm>

namespace engine {

Curve::Curve(std::vector<CurveKey> keys) { SetKeys(std::move(keys)); }

void Curve::SetKeys(std::vector<CurveKey> newKeys) {
    keys = std::move(newKeys);
    std::stable_sort(keys.begin(), keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 == t0 ? 0.0f : (v1 - v0) / (t1 - t0);
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::Constant(float value) { return Curve({{0.0f, value, 0.0f, 0.0f}}); }

float Curve::Length() const { return keys.empty() ? 0.0f : keys.back().time - keys.front().time; }

float Curve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    // Negated so that a NaN time also stops here and reads the first value instead of reaching the
    // search.
    if (!(time > keys.front().time)) return keys.front().value;
    if (!(time < keys.back().time)) return keys.back().value;
    // The time now lies strictly between the first and last key, so the search returns neither
    // begin() nor end() and both neighbours exist.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& b = *next;
    const CurveKey& a = *(next - 1);
    float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    float t = (time - a.time) / span;
    float t2 = t * t, t3 = t2 * t;
    float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
    float h10 = t3 - 2.0f * t2 + t;
    float h01 = -2.0f * t3 + 3.0f * t2;
    float h11 = t3 - t2;
    // Tangents are per unit of time, so span rescales them to t. From (0, 0) to (2, 4) with slopes
    // 2, time 1 gives 0.5 + 2 - 0.5 = 2.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

Gradient::Gradient(std::vector<Stop> s) : stops(std::move(s)) {
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float time) const {
    if (stops.empty()) return {};
    if (time <= stops.front().time) return stops.front().color;
    if (time >= stops.back().time) return stops.back().color;
    for (size_t i = 1; i < stops.size(); ++i) {
        if (time <= stops[i].time) {
            float span = stops[i].time - stops[i - 1].time;
            float t = span > 0.0f ? (time - stops[i - 1].time) / span : 1.0f;
            return Color::Lerp(stops[i - 1].color, stops[i].color, t);
        }
    }
    return stops.back().color;
}

}  // namespace engine
