/*
 * Passes changes in a component's state and routines on to its scene, found through the owner;
 * without a scene, only the enabled flag changes.
 */
#include "engine/scene/component.h"

#include "engine/scene/scene.h"

namespace engine {

Component::~Component() {
    if (owner && owner->GetScene()) owner->GetScene()->Unregister(*this);
}

Scene* Component::GetScene() const { return owner ? owner->GetScene() : nullptr; }

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    if (Scene* s = GetScene()) s->UpdateLive(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Scene* s = GetScene();
    // A component that is not live gets an empty handle, and its routine never runs.
    if (!s || !live) return {};
    return s->StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (Scene* s = GetScene()) s->StopRoutine(handle);
}

void Component::StopAllRoutines() {
    if (Scene* s = GetScene()) s->StopRoutinesOf(*this);
}

}  // namespace engine
