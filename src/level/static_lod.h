#pragma once

#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine {
class Mesh;
}

namespace level {

/// Plainer meshes for a piece standing far to the side: the further left of the street, the plainer.
class StaticLOD final : public engine::Component {
public:
    static void Describe(engine::Type<StaticLOD>& type);

    static constexpr float kUnitsPerLevel = -20.0f;  ///< One level per 20 units to the left, from 10 units on.

    /// The mesh to draw for `mesh` placed by `matrix` in its chunk: the level for its distance to the side, the
    /// last one beyond them all, or `mesh` itself when this has none there.
    const engine::Mesh* MeshFor(const engine::Mesh& mesh, const engine::Mat4& matrix) const;

    std::vector<engine::Mesh*> lods;
};

}  // namespace level
