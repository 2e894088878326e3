#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "gameplay/ground.h"

namespace gameplay {

// Not built yet: solid slabs. The objects stand where the slabs are; their colliders come with the engine's bodies.
void Ground::BuildSlabColliders(engine::Scene& scene) {
    engine::SceneObject& paving = scene.CreateObject("Paving");
    for (const auto& c : cracks) {
        engine::SceneObject& slab = scene.CreateObject("Slab", &paving);
        slab.SetTag("PathCollision");
        slab.SetPosition({0.0f, Crack::Height * 0.5f, c->maxPos + c->length * 0.5f});
    }
}

}  // namespace gameplay
