/*
 * Chooses a plainer mesh by how far left the centre of a mesh's bounds lands.
 */
#include "level/static_lod.h"

#include "engine/render/mesh.h"
#include "foundation/utils.h"

namespace level {

void StaticLOD::Describe(engine::Type<StaticLOD>& type) { type.Field("lods", &StaticLOD::lods); }

const engine::Mesh* StaticLOD::MeshFor(const engine::Mesh& mesh, const engine::Mat4& matrix) const {
    engine::Vec3 centre = engine::Vec3(matrix * engine::Vec4(mesh.GetBounds().Center(), 1.0f));
    // A centre at x = -44 gives 2.2, so entry 2.
    engine::Mesh* level = Utils::GetClampedElementOrDefault(lods, Utils::RoundToInt(centre.x / kUnitsPerLevel));
    return level ? level : &mesh;
}

}  // namespace level
