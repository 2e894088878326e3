#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "foundation/layers.h"
#include "gameplay/ground.h"

namespace gameplay {

namespace {
constexpr float kSlabDepth = 1.0f;  // Below the top, so that nothing falls through a thin slab.
constexpr float kSlabWidth = 3.0f;  // Across the lane: a corpse rolls off the side rarely.
}  // namespace

// Each slab is a box whose top is the walking height; a fallen figure lands and rests on them.
void Ground::BuildSlabColliders(engine::Scene& scene) {
    engine::SceneObject& paving = scene.CreateObject("Paving");
    for (const Crack* c = First(); c; c = c->nextCrack()) {
        engine::SceneObject& slab = scene.CreateObject("Slab", &paving);
        slab.SetTag("PathCollision");
        slab.SetLayer(Layers::Ground);
        slab.SetPosition({0.0f, Crack::Height - kSlabDepth * 0.5f, c->maxPos() + c->length * 0.5f});
        slab.AddComponent<engine::BoxCollider>().SetSize({kSlabWidth, kSlabDepth, c->length});
    }
}

}  // namespace gameplay
