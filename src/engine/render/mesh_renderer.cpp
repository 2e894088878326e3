/*
 * Registers a mesh renderer's fields by name, caps its material list and works out its box in
 * world space. The box is rebuilt lazily inside a const getter, which is why the cached members
 * are mutable.
 */
#include "engine/render/mesh_renderer.h"

#include <stdexcept>

#include "engine/scene/scene_object.h"

namespace engine {

void MeshRenderer::Describe(Type<MeshRenderer>& type) {
    type.Field("mesh", &MeshRenderer::mesh)
        .Field("materials", &MeshRenderer::materials)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows)
        .Field("shadowsOnly", &MeshRenderer::shadowsOnly);
}

void MeshRenderer::SetMaterials(std::vector<Material*> value) {
    if (value.size() > kMaxMaterials) throw std::invalid_argument("a renderer takes at most 8 materials");
    materials = std::move(value);
}

const Bounds& MeshRenderer::WorldBounds() const {
    const SceneObject& o = Owner();
    uint32_t meshVersion = mesh ? mesh->Version() : 0;
    // Placement, mesh and mesh version are all compared, since each can change alone. No mesh
    // counts as version 0 and gives a default box.
    if (boundsPlacement != o.PlacementVersion() || boundsMesh != mesh || boundsMeshVersion != meshVersion) {
        worldBounds = mesh ? mesh->GetBounds().Transformed(o.LocalToWorld()) : Bounds{};
        boundsPlacement = o.PlacementVersion();
        boundsMesh = mesh;
        boundsMeshVersion = meshVersion;
    }
    return worldBounds;
}

}  // namespace engine
