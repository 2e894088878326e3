#pragma once

#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace engine {

/// Draws a mesh at its object, one material per submesh.
class MeshRenderer final : public Component {
public:
    static constexpr size_t kMaxMaterials = 8;

    static void Describe(Type<MeshRenderer>& type);

    Mesh* GetMesh() const { return mesh; }
    void SetMesh(Mesh* value) { mesh = value; }
    /// Submesh i uses material i; submeshes past the last material use the last one.
    const std::vector<Material*>& Materials() const { return materials; }
    void SetMaterials(std::vector<Material*> value);
    Material* GetMaterial() const { return materials.empty() ? nullptr : materials[0]; }
    /// One material in place of all, assigned in place rather than through a list of one made and thrown away.
    void SetMaterial(Material* value) { materials.assign(1, value); }
    /// Overrides laid over the materials for this renderer alone.
    MaterialPropertyBlock& PropertyBlock() { return block; }
    const MaterialPropertyBlock& PropertyBlock() const { return block; }

    bool CastShadows() const { return castShadows; }
    void SetCastShadows(bool value) { castShadows = value; }
    bool ReceiveShadows() const { return receiveShadows; }
    void SetReceiveShadows(bool value) { receiveShadows = value; }
    /// Casts its shadow but is not itself seen.
    bool ShadowsOnly() const { return shadowsOnly; }
    void SetShadowsOnly(bool value) { shadowsOnly = value; }

    /// The mesh's box in world space, kept until the object moves or the mesh changes.
    const Bounds& WorldBounds() const;

private:
    Mesh* mesh = nullptr;
    std::vector<Material*> materials;
    MaterialPropertyBlock block;
    bool castShadows = true;
    bool receiveShadows = true;
    bool shadowsOnly = false;

    mutable Bounds worldBounds;
    mutable uint32_t boundsPlacement = 0;
    mutable Ref<Mesh> boundsMesh;  ///< A handle, so that a new mesh at a freed one's address is not taken for it.
    mutable uint32_t boundsMeshVersion = 0;
};

}  // namespace engine
