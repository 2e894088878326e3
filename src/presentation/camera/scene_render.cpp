/*
 * Sends mesh draws either to the engine for one frame or into the scene as lasting objects. The
 * public overloads only fill in defaults and build a matrix, then meet in `DrawMesh_Internal`,
 * where the static capture flag picks the path. Captured objects hang under a root object that is
 * created on demand, with one child for meshes and one for particles. Switching capture on empties
 * both children first, while switching it off leaves the captured objects standing for inspection.
 */
#include "presentation/camera/scene_render.h"

#include <string>

#include "engine/engine.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "foundation/utils.h"
#include "foundation/utils_transforms.h"

namespace {

// Shared by every capture. `Root` makes a new object whenever this reference yields none.
engine::Ref<engine::SceneObject> rootCaptureObject;

// Finds the child by name before creating it, so repeated calls share one object. The result is
// null only when there is no root.
engine::SceneObject* ChildOfRoot(const char* name) {
    engine::SceneObject* root = SceneRender::Root();
    if (!root) return nullptr;
    if (engine::SceneObject* child = Utils::FindDirectChild(root, name)) return child;
    return &root->GetScene()->CreateObject(name, root);
}

// A captured draw keeps its place and draws on as an ordinary object, so that it can be looked at from anywhere.
void GiveMeshAndMaterial(engine::SceneObject& captured, MeshAsset* mesh, MaterialAsset* material,
                         const engine::MaterialPropertyBlock* properties) {
    auto& renderer = captured.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(mesh);
    renderer.SetMaterial(material);
    // The properties are assigned into the renderer's own block and the caller's pointer isn't
    // kept. With none given, the block stays as the new renderer has it.
    if (properties) renderer.PropertyBlock() = *properties;
}

// The engine draws for every camera that sees the layer; a draw meant for one camera goes to all of them.
void DrawForOneFrame(MeshAsset* mesh, const engine::Mat4& matrix, MaterialAsset* material, int32_t layer,
                     engine::Camera*, int32_t, const engine::MaterialPropertyBlock* properties,
                     ShadowCasting castShadows, bool) {
    // The three shadow modes become two flags, casting and shadows only: Off gives false and
    // false, On gives true and false, ShadowsOnly gives true and true.
    engine::Graphics::DrawMesh(mesh, matrix, material, layer, properties, castShadows != ShadowCasting::Off,
                               castShadows == ShadowCasting::ShadowsOnly);
}

}  // namespace

bool SceneRender::captureMeshes = false;

void SceneRender::DrawMesh(MeshAsset* mesh, const engine::Vec3& position, const engine::Quat& rotation,
                           MaterialAsset* material, int32_t layer) {
    DrawMesh_Internal(mesh, engine::math::TRS(position, rotation, engine::Vec3(1.0f)), material, layer, nullptr, 0,
                      nullptr, ShadowCasting::On, true);
}

void SceneRender::DrawMesh(MeshAsset* mesh, const engine::Vec3& position, const engine::Quat& rotation,
                           MaterialAsset* material, int32_t layer, engine::Camera* camera, int32_t submeshIndex,
                           const engine::MaterialPropertyBlock* properties, bool castShadows, bool receiveShadows) {
    // A bool can only choose between On and Off, so a draw that leaves nothing but its shadow has
    // to come through an overload that takes `ShadowCasting`.
    DrawMesh_Internal(mesh, engine::math::TRS(position, rotation, engine::Vec3(1.0f)), material, layer, camera,
                      submeshIndex, properties, castShadows ? ShadowCasting::On : ShadowCasting::Off, receiveShadows);
}

void SceneRender::DrawMesh(MeshAsset* mesh, const engine::Mat4& matrix, MaterialAsset* material, int32_t layer,
                           engine::Camera* camera, int32_t submeshIndex,
                           const engine::MaterialPropertyBlock* properties, bool castShadows, bool receiveShadows) {
    DrawMesh_Internal(mesh, matrix, material, layer, camera, submeshIndex, properties,
                      castShadows ? ShadowCasting::On : ShadowCasting::Off, receiveShadows);
}

void SceneRender::DrawMesh(MeshAsset* mesh, const engine::Mat4& matrix, MaterialAsset* material, int32_t layer,
                           engine::Camera* camera, int32_t submeshIndex,
                           const engine::MaterialPropertyBlock* properties, ShadowCasting castShadows,
                           bool receiveShadows) {
    DrawMesh_Internal(mesh, matrix, material, layer, camera, submeshIndex, properties, castShadows, receiveShadows);
}

void SceneRender::DrawMesh_Internal(MeshAsset* mesh, const engine::Mat4& matrix, MaterialAsset* material, int32_t layer,
                                    engine::Camera* camera, int32_t submeshIndex,
                                    const engine::MaterialPropertyBlock* properties, ShadowCasting castShadows,
                                    bool receiveShadows) {
    // A captured draw isn't also sent to the engine: the new object has a renderer of its own, and
    // the mesh would otherwise appear twice in that frame.
    if (captureMeshes) {
        CaptureDraw(mesh, matrix, material, properties);
        return;
    }
    DrawForOneFrame(mesh, matrix, material, layer, camera, submeshIndex, properties, castShadows, receiveShadows);
}

void SceneRender::CaptureDraw(MeshAsset* mesh, const engine::Mat4& matrix, MaterialAsset* material,
                              const engine::MaterialPropertyBlock* properties) {
    engine::SceneObject* meshes = MeshRoot();
    // Without a mesh root, which means without an engine, the draw is dropped.
    if (!meshes) return;
    // Names count up from the children already there, so the first draw after a clearing is
    // "mesh1" and the order of the names follows the order of the draws.
    std::string name = "mesh" + std::to_string(meshes->ChildCount() + 1);
    engine::SceneObject& captured = meshes->GetScene()->CreateObject(name);
    // The matrix is a world pose, so it is written before the object gets its parent. Set as a
    // local transform under the mesh root, it would be shifted by any transform the root had.
    Utils::SetLocalTransformMatrix(&captured, matrix);
    GiveMeshAndMaterial(captured, mesh, material, properties);
    captured.SetParent(meshes, true);
}

// Clearing comes before the flag goes up, so the new capture starts from empty roots. Each call
// with true clears again, even when capture is already on, so a second call within a frame would
// lose the draws captured so far.
void SceneRender::SetCaptureFlag(bool on) {
    if (on) {
        EmptyChildren(MeshRoot());
        EmptyChildren(ParticleRoot());
    }
    captureMeshes = on;
}

void SceneRender::EmptyChildren(engine::SceneObject* parent) {
    if (!parent) return;
    while (parent->ChildCount() > 0) {
        engine::SceneObject& first = parent->Child(0);
        // Detaching the child is what makes the count fall, so the loop ends even if the destroyed
        // object lives on for a while. It also lets the loop take index 0 each time without
        // skipping a sibling.
        first.SetParent(nullptr, true);
        Utils::DestroyObject(&first, true);
    }
}

void SceneRender::CaptureParticles() {
    // Not built yet: capturing particles. Each live mesh particle would become an object under
    // "rootCapture/particles" here; a capture holds the drawn meshes only.
}

// Reuses the root while it exists and otherwise creates one in the current scene. Null means that
// no engine is running, and callers have to check for it.
engine::SceneObject* SceneRender::Root() {
    if (engine::SceneObject* root = rootCaptureObject.Get()) return root;
    if (!engine::Engine::Exists()) return nullptr;
    rootCaptureObject = &engine::Engine::Instance().CurrentScene().CreateObject("rootCapture");
    return rootCaptureObject.Get();
}

engine::SceneObject* SceneRender::MeshRoot() { return ChildOfRoot("meshes"); }

engine::SceneObject* SceneRender::ParticleRoot() { return ChildOfRoot("particles"); }
