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
    // product groups them, gives exactly the box that transforming all eight corners would. It is worked a column
    // at a time, as whole vectors, which the compiler turns into a few wide instructions: each coordinate still sees
    // the same products and sums in the same order.
    Vec3 lo[3], hi[3];
    for (int axis = 0; axis < 3; ++axis) {
        const Vec3 column(m[axis]);
        const Vec3 a = column * min[axis], b = column * max[axis];
        lo[axis] = glm::min(a, b);
        hi[axis] = glm::max(a, b);
    }
    const Vec3 move(m[3]);
    Bounds out;
    out.empty = false;
    out.min = (lo[0] + lo[1]) + (lo[2] + move);
    out.max = (hi[0] + hi[1]) + (hi[2] + move);
    return out;
}

bool Bounds::Intersects(const Bounds& o) const {
    if (empty || o.empty) return false;
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
}

}  // namespace engine
