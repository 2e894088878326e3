#pragma once

#include <cstdint>

#include "engine/math/math.h"
#include "foundation/media_types.h"

namespace engine {
class Camera;
class MaterialPropertyBlock;
class SceneObject;
}  // namespace engine

/// How a drawn mesh takes part in shadows.
enum class ShadowCasting { Off, On, ShadowsOnly };

/// The one entry for drawing a mesh immediately: for this frame only, without a scene object. Callers draw again
/// every frame. While capture is on (one frame, from the developer's O key) every draw becomes a lasting scene
/// object instead, under "rootCapture/meshes", so that a frame can be looked at piece by piece.
class SceneRender {
public:
    /// At a pose, unit scale, every camera, casting and receiving shadows.
    static void DrawMesh(MeshAsset* mesh, const engine::Vec3& position, const engine::Quat& rotation,
                         MaterialAsset* material, int32_t layer);
    static void DrawMesh(MeshAsset* mesh, const engine::Vec3& position, const engine::Quat& rotation,
                         MaterialAsset* material, int32_t layer, engine::Camera* camera, int32_t submeshIndex,
                         const engine::MaterialPropertyBlock* properties, bool castShadows, bool receiveShadows);
    static void DrawMesh(MeshAsset* mesh, const engine::Mat4& matrix, MaterialAsset* material, int32_t layer,
                         engine::Camera* camera = nullptr, int32_t submeshIndex = 0,
                         const engine::MaterialPropertyBlock* properties = nullptr, bool castShadows = true,
                         bool receiveShadows = true);
    static void DrawMesh(MeshAsset* mesh, const engine::Mat4& matrix, MaterialAsset* material, int32_t layer,
                         engine::Camera* camera, int32_t submeshIndex, const engine::MaterialPropertyBlock* properties,
                         ShadowCasting castShadows, bool receiveShadows);
    /// Where every overload ends. A camera of none means every camera.
    static void DrawMesh_Internal(MeshAsset* mesh, const engine::Mat4& matrix, MaterialAsset* material, int32_t layer,
                                  engine::Camera* camera, int32_t submeshIndex,
                                  const engine::MaterialPropertyBlock* properties, ShadowCasting castShadows,
                                  bool receiveShadows);

    /// Turning capture on first clears the previous capture. The controller turns it off every frame.
    static void SetCaptureFlag(bool on);
    static bool CaptureFlag() { return captureMeshes; }
    /// After the frame: copies live mesh particles, only while capturing.
    static void CaptureParticles();

    static engine::SceneObject* Root();
    static engine::SceneObject* MeshRoot();
    static engine::SceneObject* ParticleRoot();

private:
    static void CaptureDraw(MeshAsset* mesh, const engine::Mat4& matrix, MaterialAsset* material,
                            const engine::MaterialPropertyBlock* properties);
    static void EmptyChildren(engine::SceneObject* parent);

    static bool captureMeshes;
};
