#pragma once

#include <cstdint>

#include "engine/scene/object.h"
#include "engine/scene/routine.h"
#include "engine/scene/type.h"

namespace engine {

class SceneObject;
class Scene;
struct Contact;

/// Behaviour attached to a `SceneObject`, which owns it. The scene calls its hooks while it is live: in a scene, on
/// an object active in the hierarchy, and enabled.
class Component : public Object {
public:
    static constexpr TypeKind kKind = TypeKind::Component;

    ~Component() override;

    SceneObject& Owner() const { return *owner; }
    const TypeInfo& GetType() const { return *type; }
    Scene* GetScene() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    /// Enabled, on an active object in a scene, and its creation hook has run.
    bool IsLive() const { return live; }
    bool HasStarted() const { return started; }

    /// Runs the routine's first step now and the rest as its waits end; stopped when this is disabled.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

protected:
    Component() = default;

    // Hooks, in the order of a frame. Creation runs once, at once, when first live or when added to a live object;
    // enable at each activation; start once, before the first physics step or frame after creation.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    // The three hooks that run every step or frame: left as they are here, the first call marks the component as
    // having nothing to do there, and the scene stops calling it. An override must not call these.
    virtual void OnPhysicsStep() { idleHooks |= kIdlePhysicsStep; }
    virtual void OnContactBegin(const Contact&) {}
    virtual void OnContactStay(const Contact&) {}
    virtual void OnContactEnd(const Contact&) {}
    virtual void OnFrame() { idleHooks |= kIdleFrame; }
    virtual void OnAfterFrame() { idleHooks |= kIdleAfterFrame; }
    // On a camera's object, around drawing that camera; they run even when nothing is drawn.
    virtual void OnBeforeCull() {}
    virtual void OnBeforeRender() {}
    virtual void OnAfterRender() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnQuit() {}

private:
    friend class SceneObject;
    friend class Scene;
    friend class ComponentHooks;

    SceneObject* owner = nullptr;
    const TypeInfo* type = nullptr;
    bool enabled = true;
    bool created = false;
    bool live = false;
    bool started = false;
    bool queuedForStart = false;
    bool destroying = false;
    static constexpr uint8_t kIdlePhysicsStep = 1, kIdleFrame = 2, kIdleAfterFrame = 4;
    uint8_t idleHooks = 0;  ///< Of the hooks above, those this type leaves as they are.
    size_t registryIndex = 0;
};

/// The scene's way in to the protected hooks.
class ComponentHooks {
public:
    static void Create(Component& c) { c.OnCreate(); }
    static void Enable(Component& c) { c.OnEnable(); }
    static void Start(Component& c) { c.OnStart(); }
    static void PhysicsStep(Component& c) { c.OnPhysicsStep(); }
    static void ContactBegin(Component& c, const Contact& k) { c.OnContactBegin(k); }
    static void ContactStay(Component& c, const Contact& k) { c.OnContactStay(k); }
    static void ContactEnd(Component& c, const Contact& k) { c.OnContactEnd(k); }
    static void Frame(Component& c) { c.OnFrame(); }
    static void AfterFrame(Component& c) { c.OnAfterFrame(); }
    static void BeforeCull(Component& c) { c.OnBeforeCull(); }
    static void BeforeRender(Component& c) { c.OnBeforeRender(); }
    static void AfterRender(Component& c) { c.OnAfterRender(); }
    static void Disable(Component& c) { c.OnDisable(); }
    static void Destroy(Component& c) { c.OnDestroy(); }
    static void ApplicationPause(Component& c, bool paused) { c.OnApplicationPause(paused); }
    static void Quit(Component& c) { c.OnQuit(); }
};

}  // namespace engine

#include "engine/scene/scene_object.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}
}  // namespace engine
