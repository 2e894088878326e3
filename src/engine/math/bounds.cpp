#include "engine/math/bounds.h"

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
    Bounds out;
    for (int corner = 0; corner < 8; ++corner) {
        Vec3 p((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y, (corner & 4) ? max.z : min.z);
        out.Encapsulate(Vec3(m * Vec4(p, 1.0f)));
    }
    return out;
}

bool Bounds::Intersects(const Bounds& o) const {
    if (empty || o.empty) return false;
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
}

}  // namespace engine
