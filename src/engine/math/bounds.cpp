#include "engine/math/bounds.h"

#include <algorithm>

namespace engine {

void Bounds::Encapsulate(const Vec3& p) {
    if (empty) {
        min = max = p;
        empty = false;
        return;
    }
    min = glm::min(min, p);
    max = glm::max(max, p);
}

void Bounds::Encapsulate(const Bounds& b) {
    if (b.empty) return;
    Encapsulate(b.min);
    Encapsulate(b.max);
}

Bounds Bounds::Transformed(const Mat4& m) const {
    if (empty) return *this;
    // A coordinate of a transformed corner is one term per axis plus the translation. Rounding never reverses the
    // order of two sums that differ in one term, so adding the smallest (largest) terms, grouped as the matrix
    // product groups them, gives exactly the box that transforming all eight corners would.
    Bounds out;
    out.empty = false;
    for (int row = 0; row < 3; ++row) {
        float lo[3], hi[3];
        for (int axis = 0; axis < 3; ++axis) {
            const float a = m[axis][row] * min[axis], b = m[axis][row] * max[axis];
            lo[axis] = std::min(a, b);
            hi[axis] = std::max(a, b);
        }
        out.min[row] = (lo[0] + lo[1]) + (lo[2] + m[3][row]);
        out.max[row] = (hi[0] + hi[1]) + (hi[2] + m[3][row]);
    }
    return out;
}

bool Bounds::Intersects(const Bounds& o) const {
    if (empty || o.empty) return false;
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
}

}  // namespace engine
