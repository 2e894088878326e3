#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"

namespace engine {

/// A deep copy of `original` outside any scene, with references inside the tree remapped to the copies; no hooks
/// run. Templates are built from such copies; `Scene::Instantiate` places one.
std::unique_ptr<SceneObject> CloneTree(const SceneObject& original);

/// The live hierarchy and the hooks of its components. The engine's frame calls the Run... steps in order.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// A new active object at the top level, or under `parent`.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    /// A deep copy of `original` (a template or a live object) with inner references remapped. It is placed and
    /// parented before any of its hooks run, and keeps its world placement from the original unless placed.
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent, const Vec3& localPosition,
                             const Quat& localRotation);
    /// Copies of the children of `original`, placed under `parent` (the top level by default) with their local
    /// placements. References between them follow the copies. Every copy is in place before any hook runs.
    std::vector<SceneObject*> InstantiateChildren(const SceneObject& original, SceneObject* parent = nullptr);
    /// Destroys at the end of the frame, or after `delaySeconds` of scaled time.
    void Destroy(SceneObject& object, float delaySeconds = 0.0f);
    /// Keeps the top-level object that `object` belongs to, with all it holds, when the engine loads another scene:
    /// its components stay live, keep their routines and are not created or started again.
    void KeepAcrossLoads(SceneObject& object);
    /// Moves the objects that `old` keeps across loads to this fresh scene, ahead of anything built in it.
    void TakeKeptObjects(Scene& old);

    /// The hidden root whose children are the top-level objects.
    SceneObject& Root() { return *root; }
    /// The top-level object or descendant at a slash path, inactive ones included.
    SceneObject* Find(std::string_view path) const;
    /// The first live component of a type, in creation order.
    Component* FindComponent(const TypeInfo& type, bool includeInactive = false) const;
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        return static_cast<T*>(FindComponent(TypeOf<T>(), includeInactive));
    }
    /// Appends the live components of a type (or all of them), in creation order. The first search for a type
    /// walks the whole scene once; from then on the scene keeps a list of that type as components come and go, so
    /// that asking every frame costs only the matches.
    template <class T>
    void FindComponents(std::vector<T*>& out, bool includeInactive = false) const {
        for (Component* c : ComponentsOfType(TypeOf<T>()))
            if (includeInactive || c->IsLive()) out.push_back(static_cast<T*>(c));
    }
    size_t ObjectCount() const;
    /// How many times a search has walked every component of the scene (to start a type's list). Play should not.
    static uint64_t WholeSceneScans() { return wholeSceneScans; }

    // The frame, step by step.
    void RunPendingStarts();
    void RunPhysicsStepHooks();
    void RunFrameHooks();
    void RunRoutines();
    void RunAfterPhysicsStepRoutines();
    void RunAfterFrameHooks();
    void RunEndOfFrameRoutines();
    void RunDestruction();
    void SendApplicationPause(bool paused);
    void SendQuit();

    /// Calls a hook, turning an exception into one logged error so that a slip costs one hook, not the game.
    template <class F>
    static void SafeCall(Component& c, const char* hook, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            ReportHookFailure(c, hook, e.what());
        }
    }

    // Used by SceneObject and Component.
    void Register(Component& c);
    /// Runs the creation, enable or disable hook that the component's new situation calls for.
    void UpdateLive(Component& c);
    void Unregister(Component& c);
    void QueueStart(Component& c);
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component& owner);
    void QueueComponentDestroy(Component& c);

private:
    struct RunningRoutine;
    struct DelayedDestroy {
        Ref<SceneObject> object;
        float at = 0.0f;
    };

    /// The components of one type and its subtypes, in the order of `components`.
    struct TypeList {
        const TypeInfo* type = nullptr;
        std::vector<Component*> members;
    };

    static void ReportHookFailure(Component& c, const char* hook, const char* what);
    const std::vector<Component*>& ComponentsOfType(const TypeInfo& type) const;
    void Forget(Component& c);
    template <class Hook>
    void ForEachLive(const char* name, Hook hook);
    /// The live, started components that may do something at one of the hooks of every step or frame, in the
    /// order of `components`: each until its first call shows it idle there. Pooled and hidden ones are not walked
    /// past every frame.
    struct HookList {
        std::vector<Component*> members;
        uint8_t idleBit = 0;
        bool walking = false;
        size_t next = 0;  ///< While walking: the place of the member whose hook runs next.
    };
    void RunHookList(HookList& list, const char* name, void (*hook)(Component&));
    /// Into (out of) the hook lists, in its place by registration, as it comes to life (stops).
    void JoinHookLists(Component& c);
    void LeaveHookLists(Component& c);
    void ResumeRoutines(bool (*due)(const Routine::promise_type&));
    bool Resume(RunningRoutine& r);
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(Component& c);
    void RunDestroyHooks(SceneObject& object);
    SceneObject& Adopt(std::unique_ptr<SceneObject> orphan, SceneObject* parent);
    void MoveRegistrations(SceneObject& object, Scene& old);

    std::unique_ptr<SceneObject> root;
    std::vector<Component*> components;  ///< In order of registration; holes are compacted after destruction.
    std::vector<Component*> startQueue;
    std::vector<Ref<SceneObject>> destroyQueue;
    std::vector<Ref<Component>> componentDestroyQueue;
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<std::unique_ptr<RunningRoutine>> routines;
    uint64_t nextRoutineId = 1;
    bool componentsHaveHoles = false;
    HookList physicsStepHooks{{}, Component::kIdlePhysicsStep}, frameHooks{{}, Component::kIdleFrame},
        afterFrameHooks{{}, Component::kIdleAfterFrame};
    /// One list for each type ever searched for; few types are, so a plain list of lists.
    mutable std::vector<TypeList> typeLists;
    static inline uint64_t wholeSceneScans = 0;
};

}  // namespace engine
