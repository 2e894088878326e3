#include "engine/assets/template.h"

#include "engine/platform/log.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {
/// A scene's root only holds its children: anything else on it would be lost when they go to the top level.
bool HoldsOnlyChildren(const SceneObject& root) {
    return root.ComponentCount() == 0 && root.ActiveSelf() && root.LocalPosition() == Vec3(0.0f) &&
           root.LocalRotation() == math::Identity() && root.LocalScale() == Vec3(1.0f);
}
}  // namespace

bool LoadSceneInto(Scene& scene, std::string_view path) {
    const Template* scenery = nullptr;
    try {
        scenery = Resources::LoadOrThrow<Template>(path);
    } catch (const AssetError& e) {
        Log::Error("Cannot load the scene: {}", e.what());
        return false;
    }
    if (!HoldsOnlyChildren(scenery->Root())) {
        Log::Error("Cannot load the scene '{}': its root may hold only children, with no components or placement",
                   path);
        return false;
    }
    scene.InstantiateChildren(scenery->Root());
    return true;
}

}  // namespace engine
