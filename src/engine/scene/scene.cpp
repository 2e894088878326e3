/*
 * Owns the object tree under a hidden root, plus the flat lists that drive hooks, routines and
 * destruction. Objects enter through Adopt; UpdateLive turns changes of activity into create,
 * enable and disable hooks and queues the first start, and a component joins the per-frame hook
 * lists only once it is live and started. Destroy only queues, and RunDestruction does the work.
 * Hooks can change nearly any list while it is being walked, so entries are nulled and swept
 * later, or the walk's position is adjusted.
 */
#include "engine/scene/scene.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/platform/log.h"
#include "engine/scene/time.h"

namespace engine {

// One started routine. `handle` is the outermost frame; the innermost one, reached through the
// `child` links, is the one that is really waiting.
struct Scene::RunningRoutine {
    uint64_t id = 0;
    Ref<Component> owner;
    Routine::Handle handle;

    ~RunningRoutine() {
        // Children are owned by the frames that await them, so destroy from the leaf up.
        Routine::Handle h = handle;
        std::vector<Routine::Handle> chain;
        while (h) {
            chain.push_back(h);
            h = h.promise().child;
        }
        // If A awaits B and B awaits C, the chain is A, B, C and the frames go in the order C, B,
        // A.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->destroy();
    }
};

// The root never passes through Adopt, so its scene and active state are set by hand.
Scene::Scene() : root(std::make_unique<SceneObject>("<root>")) {
    root->isSceneRoot = true;
    root->scene = this;
    root->activeInHierarchy = true;
}

Scene::~Scene() {
    // Routine frames go first, while the components their locals may refer to still exist.
    routines.clear();
    // Tear down without hooks: the scene is going away as a whole.
    for (Component*& c : components)
        if (c) c->live = false;
    // Reset here rather than left to member destruction, so the scene's lists still exist while
    // the tree comes down.
    root.reset();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    return Adopt(std::make_unique<SceneObject>(std::move(name)), parent);
}

// Takes ownership of a detached tree and puts it under `parent`, or under the root when that is
// null. Activity is refreshed last because UpdateLive ignores a component whose owner is not yet
// in this scene.
SceneObject& Scene::Adopt(std::unique_ptr<SceneObject> orphan, SceneObject* parent) {
    SceneObject* p = parent ? parent : root.get();
    SceneObject& o = *orphan;
    o.parent = p;
    p->children.push_back(std::move(orphan));
    o.SetSceneRecursive(this);
    o.MarkPlacementChanged();
    o.RefreshActiveInHierarchy();
    return o;
}

namespace {

/// What a copy in progress has made of each original, kept sorted for the lookups of the field copies. Its buffers
/// are kept from one copy to the next, so that a street copying its pieces in play does not ask the heap for them.
class CloneMap final : public CloneContext {
public:
    // Binary search by address, valid only after Sort. An original that was not copied comes back
    // unchanged, so a reference leading out of the copied tree keeps its target.
    Object* Remap(Object* original) const override {
        auto it = std::ranges::lower_bound(map, original, std::less<>{}, &std::pair<Object*, Object*>::first);
        return it != map.end() && it->first == original ? it->second : original;
    }
    void Add(const Object* original, Object* copy) { map.emplace_back(const_cast<Object*>(original), copy); }
    void Sort() { std::ranges::sort(map, std::less<>{}, &std::pair<Object*, Object*>::first); }
    void Clear() {
        map.clear();
        pairs.clear();
    }

    std::vector<std::pair<Object*, Object*>> map;
    std::vector<std::pair<Component*, Component*>> pairs;  ///< Each original component and its copy, in tree order.
    bool inUse = false;
};

// Copies the structure, placement and enabled state but no component fields: a field may refer to
// an object further on in the tree that has no copy yet. CloneTree fills the fields once the map
// is complete.
std::unique_ptr<SceneObject> CopyTree(const SceneObject& from, CloneMap& map) {
    auto to = std::make_unique<SceneObject>(from.Name());
    map.Add(&from, to.get());
    to->SetLocalPosition(from.LocalPosition());
    to->SetLocalRotation(from.LocalRotation());
    to->SetLocalScale(from.LocalScale());
    to->SetActive(from.ActiveSelf());
    to->SetLayer(from.Layer());
    to->SetTag(from.Tag());
    for (size_t i = 0; i < from.ComponentCount(); ++i) {
        Component& c = from.ComponentAt(i);
        // A type that cannot be created costs the copy this one component; the rest of the tree is
        // still copied.
        if (!c.GetType().create) {
            Log::Error("Scene -> Instantiate: component type '{}' on '{}' cannot be copied", c.GetType().name,
                       from.Name());
            continue;
        }
        Component& copy = to->AddComponent(c.GetType());
        copy.SetEnabled(c.Enabled());
        map.Add(&c, &copy);
        map.pairs.emplace_back(&c, &copy);
    }
    for (size_t i = 0; i < from.ChildCount(); ++i) {
        to->AppendDetachedChild(CopyTree(from.Child(i), map));
    }
    return to;
}

}  // namespace

// Works in two passes, the tree first and then the fields, and returns a copy that belongs to no
// scene until it is adopted.
std::unique_ptr<SceneObject> CloneTree(const SceneObject& original) {
    // A field copy may itself clone a tree; that inner copy gets buffers of its own.
    thread_local CloneMap kept;
    CloneMap fresh;
    CloneMap& map = kept.inUse ? fresh : kept;
    struct Lease {
        CloneMap& map;
        explicit Lease(CloneMap& m) : map(m) { map.inUse = true; }
        // Runs also when a field copy throws; otherwise `kept` would stay marked as in use and
        // hold pointers from the failed copy.
        ~Lease() {
            map.Clear();
            map.inUse = false;
        }
    } lease(map);
    std::unique_ptr<SceneObject> copy = CopyTree(original, map);
    // Everything has been added by now, and the field copies below look originals up through
    // Remap, which needs this order.
    map.Sort();
    for (size_t i = 0; i < map.pairs.size(); ++i) {
        auto [from, to] = map.pairs[i];
        from->GetType().CopyFields(*from, *to, map);
    }
    return copy;
}

SceneObject& Scene::Instantiate(const SceneObject& original, SceneObject* parent) {
    return Adopt(CloneTree(original), parent);
}

SceneObject& Scene::Instantiate(const SceneObject& original, SceneObject* parent, const Vec3& localPosition,
                                const Quat& localRotation) {
    std::unique_ptr<SceneObject> copy = CloneTree(original);
    // Placed before Adopt, so hooks that run on entering the scene already see the final position
    // and rotation.
    copy->SetLocalPosition(localPosition);
    copy->SetLocalRotation(localRotation);
    return Adopt(std::move(copy), parent);
}

// Places copies of the children of `original` directly under `parent`. The copy of `original`
// itself is only a holder and is dropped on return, along with its components.
std::vector<SceneObject*> Scene::InstantiateChildren(const SceneObject& original, SceneObject* parent) {
    // One copy of the whole tree, so that references from one child to another land on the copies.
    std::unique_ptr<SceneObject> holder = CloneTree(original);
    SceneObject* p = parent ? parent : root.get();
    std::vector<SceneObject*> placed;
    for (auto& child : holder->children) {
        child->parent = p;
        placed.push_back(child.get());
        p->children.push_back(std::move(child));
    }
    // The moves left null pointers behind; they are dropped before the holder is destroyed.
    holder->children.clear();
    for (SceneObject* o : placed) {
        o->SetSceneRecursive(this);
        o->MarkPlacementChanged();
    }
    // A loop of its own, so that every sibling is already in the scene when the first one is
    // activated and its hooks look around.
    for (SceneObject* o : placed) o->RefreshActiveInHierarchy();
    return placed;
}

// Frees nothing itself: RunDestruction does that later. A positive delay is measured in scaled
// time, and `pendingDestroy` stays unset meanwhile, so an immediate Destroy can still overtake it.
// Zero or negative delays queue at once, and the root or an object already queued is ignored.
void Scene::Destroy(SceneObject& object, float delaySeconds) {
    if (&object == root.get() || object.pendingDestroy) return;
    if (delaySeconds > 0.0f) {
        delayedDestroys.push_back({&object, Time::time + delaySeconds});
        return;
    }
    object.pendingDestroy = true;
    destroyQueue.push_back(&object);
}

void Scene::KeepAcrossLoads(SceneObject& object) {
    SceneObject* top = &object;
    while (top->Parent()) top = top->Parent();
    // The mark goes on the topmost ancestor because TakeKeptObjects looks only at the root's
    // direct children and moves whole trees.
    if (top->scene == this && !top->isSceneRoot) top->keptAcrossLoads = true;
}

// Moves the kept trees first and the routines and delayed destructions after them, since those are
// picked by whether their object now belongs to this scene. An object already queued for
// destruction stays with the old scene.
void Scene::TakeKeptObjects(Scene& old) {
    auto& from = old.root->children;
    for (auto it = from.begin(); it != from.end();) {
        if (!(*it)->keptAcrossLoads || (*it)->pendingDestroy) {
            ++it;
            continue;
        }
        std::unique_ptr<SceneObject> kept = std::move(*it);
        it = from.erase(it);
        kept->parent = root.get();
        MoveRegistrations(*kept, old);
        root->children.push_back(std::move(kept));
    }
    for (auto& r : old.routines) {
        Component* owner = r ? r->owner.Get() : nullptr;
        if (owner && owner->GetScene() == this) routines.push_back(std::move(r));
    }
    for (DelayedDestroy& d : old.delayedDestroys) {
        if (d.object && d.object->scene == this) delayedDestroys.push_back(std::exchange(d, {}));
    }
}

void Scene::MoveRegistrations(SceneObject& object, Scene& old) {
    // Unlike a plain unregistering, this leaves each component live, as if the scene around it had not changed.
    for (auto& owned : object.components) {
        Component& c = *owned;
        // Must come before Register, which overwrites the `registryIndex` that Forget uses to find
        // the old entry.
        old.Forget(c);
        bool waitingToStart = c.queuedForStart;
        if (waitingToStart) {
            std::replace(old.startQueue.begin(), old.startQueue.end(), &c, static_cast<Component*>(nullptr));
            // QueueStart returns early while this flag is set, so it is cleared before the
            // component joins the new queue.
            c.queuedForStart = false;
        }
        Register(c);
        if (waitingToStart) QueueStart(c);
    }
    object.scene = this;
    for (auto& child : object.children) MoveRegistrations(*child, old);
}

SceneObject* Scene::Find(std::string_view path) const { return root->Find(path); }

// Returns the first match in registration order, skipping components that are not live unless
// `includeInactive` is set.
Component* Scene::FindComponent(const TypeInfo& type, bool includeInactive) const {
    for (Component* c : ComponentsOfType(type))
        if (includeInactive || c->IsLive()) return c;
    return nullptr;
}

// The first request for a type scans all components and keeps the list; Register and Forget
// maintain it from then on. Matching uses IsA, so a list for a base type also holds derived
// components. The list includes inactive ones.
const std::vector<Component*>& Scene::ComponentsOfType(const TypeInfo& type) const {
    for (const TypeList& list : typeLists)
        if (list.type == &type) return list.members;
    ++wholeSceneScans;
    TypeList& list = typeLists.emplace_back(TypeList{&type, {}});
    for (Component* c : components)
        if (c && c->GetType().IsA(type)) list.members.push_back(c);
    return list.members;
}

// Each object visited adds its number of children, so the root itself is not counted: a root with
// two children, one of which has three, gives 2 + 3 = 5.
size_t Scene::ObjectCount() const {
    size_t n = 0;
    std::vector<const SceneObject*> stack{root.get()};
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        n += o->ChildCount();
        for (size_t i = 0; i < o->ChildCount(); ++i) stack.push_back(&o->Child(i));
    }
    return n;
}

void Scene::ReportHookFailure(Component& c, const char* hook, const char* what) {
    Log::Error("{} of {} on '{}' failed: {}", hook, c.GetType().name, c.Owner().PathName(), what);
}

void Scene::Register(Component& c) {
    // Set before anything else, because the hook lists are ordered by this index.
    c.registryIndex = components.size();
    components.push_back(&c);
    // One moved here from another scene comes alive and started.
    if (c.live && c.started) JoinHookLists(c);
    // The newest component comes last in every list, as it does in `components`.
    for (TypeList& list : typeLists)
        if (c.GetType().IsA(*list.type)) list.members.push_back(&c);
}

void Scene::Forget(Component& c) {
    // Ignores a component that is not registered here or was forgotten already.
    if (c.registryIndex >= components.size() || components[c.registryIndex] != &c) return;
    // Leaves a hole instead of erasing, so the indices of the others and any walk by index stay
    // right. RunDestruction closes the holes.
    components[c.registryIndex] = nullptr;
    componentsHaveHoles = true;
    LeaveHookLists(c);
    for (TypeList& list : typeLists) {
        if (!c.GetType().IsA(*list.type)) continue;
        // The lists keep the order of `components`, whose indices only grow along them.
        auto at = std::ranges::lower_bound(list.members, c.registryIndex, {}, &Component::registryIndex);
        if (at != list.members.end() && *at == &c) list.members.erase(at);
    }
}

// Inserts the component in registration order into each hook list it is not idle for; one already
// there is left alone. With a walk's `next` at 3, an insertion at place 1 moves `next` to 4, or
// the member just run would run again.
void Scene::JoinHookLists(Component& c) {
    for (HookList* hooks : {&physicsStepHooks, &frameHooks, &afterFrameHooks}) {
        if (c.idleHooks & hooks->idleBit) continue;
        auto at = std::ranges::lower_bound(hooks->members, c.registryIndex, {}, &Component::registryIndex);
        if (at != hooks->members.end() && *at == &c) continue;
        // Ahead of the walk it is met in this pass, as it would be in `components`; behind it, at the next.
        if (hooks->walking && at - hooks->members.begin() < static_cast<ptrdiff_t>(hooks->next)) ++hooks->next;
        hooks->members.insert(at, &c);
    }
}

void Scene::LeaveHookLists(Component& c) {
    for (HookList* hooks : {&physicsStepHooks, &frameHooks, &afterFrameHooks}) {
        auto at = std::ranges::lower_bound(hooks->members, c.registryIndex, {}, &Component::registryIndex);
        if (at == hooks->members.end() || *at != &c) continue;
        // The reverse of the shift in JoinHookLists: with `next` at 3, removing place 1 slides the
        // coming member to place 2, so `next` becomes 2 and nobody is skipped.
        if (hooks->walking && at - hooks->members.begin() < static_cast<ptrdiff_t>(hooks->next)) --hooks->next;
        hooks->members.erase(at);
    }
}

void Scene::Unregister(Component& c) {
    Forget(c);
    // Nulled rather than erased, since RunPendingStarts may be walking the queue by index.
    if (c.queuedForStart) std::replace(startQueue.begin(), startQueue.end(), &c, static_cast<Component*>(nullptr));
    c.queuedForStart = false;
    if (c.live) StopRoutinesOf(c);
    c.live = false;
}

// Brings a component in line with its owner's activity and its own flags, and can be called again
// at any time: hooks run only when the state really changes.
void Scene::UpdateLive(Component& c) {
    SceneObject& o = *c.owner;
    if (o.scene != this) return;
    if (o.activeInHierarchy && !c.created) {
        // Set before the hook, so a nested call from inside OnCreate does not create twice. A
        // disabled component is created too, once its object is active.
        c.created = true;
        SafeCall(c, "OnCreate", [&] { ComponentHooks::Create(c); });
    }
    // Worked out after OnCreate, which may have changed any of these.
    bool shouldBeLive = o.activeInHierarchy && c.enabled && c.created && !c.destroying;
    if (shouldBeLive && !c.live) {
        c.live = true;
        SafeCall(c, "OnEnable", [&] { ComponentHooks::Enable(c); });
        // `live` is asked again because OnEnable may have switched the component off. A first
        // enable queues the start; a later one goes straight back into the hook lists.
        if (!c.started && c.live) QueueStart(c);
        if (c.started && c.live) JoinHookLists(c);
    } else if (!shouldBeLive && c.live) {
        // Cleared before OnDisable, so a nested call finds the component already off and does not
        // run the hook twice.
        c.live = false;
        LeaveHookLists(c);
        StopRoutinesOf(c);
        SafeCall(c, "OnDisable", [&] { ComponentHooks::Disable(c); });
    }
}

void Scene::QueueStart(Component& c) {
    if (c.queuedForStart || c.started) return;
    c.queuedForStart = true;
    startQueue.push_back(&c);
}

void Scene::RunPendingStarts() {
    // A start hook may create or activate more objects; they start in the same pass.
    for (size_t i = 0; i < startQueue.size(); ++i) {
        Component* c = startQueue[i];
        if (!c) continue;
        c->queuedForStart = false;
        // Switched off since it was queued: with `queuedForStart` cleared, UpdateLive can queue it
        // again at the next enable.
        if (!c->live || c->started) continue;
        c->started = true;
        JoinHookLists(*c);
        SafeCall(*c, "OnStart", [c] { ComponentHooks::Start(*c); });
    }
    startQueue.clear();
}

// Serves the rare hooks that have no list of their own, so it passes over every registered
// component, holes included.
template <class Hook>
void Scene::ForEachLive(const char* name, Hook hook) {
    // By index, re-reading the size: hooks may add components, which wait for their start.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i];
        if (c && c->live && c->started) SafeCall(*c, name, [&] { hook(*c); });
    }
}

void Scene::RunHookList(HookList& list, const char* name, void (*hook)(Component&)) {
    bool anyIdle = false;
    // By place, re-reading the size: a hook may start, stop or destroy others, and JoinHookLists and
    // LeaveHookLists keep `next` on the member that comes next.
    list.walking = true;
    for (list.next = 0; list.next < list.members.size();) {
        Component* c = list.members[list.next++];
        // An earlier hook in this pass may have changed these flags, so they are read just before
        // the call.
        if (!c->live || !c->started) continue;
        SafeCall(*c, name, [&] { hook(*c); });
        // Still in its place, it is still there to ask: one that stopped in its own hook has left the list.
        if (list.next > 0 && list.members[list.next - 1] == c && (c->idleHooks & list.idleBit)) anyIdle = true;
    }
    list.walking = false;
    // Idle members are swept in one go after the walk, so places do not shift under `next`;
    // JoinHookLists keeps them out from then on.
    if (anyIdle)
        std::erase_if(list.members, [bit = list.idleBit](const Component* c) { return (c->idleHooks & bit) != 0; });
}

void Scene::RunPhysicsStepHooks() { RunHookList(physicsStepHooks, "OnPhysicsStep", ComponentHooks::PhysicsStep); }
void Scene::RunFrameHooks() { RunHookList(frameHooks, "OnFrame", ComponentHooks::Frame); }
void Scene::RunAfterFrameHooks() { RunHookList(afterFrameHooks, "OnAfterFrame", ComponentHooks::AfterFrame); }

void Scene::SendApplicationPause(bool paused) {
    ForEachLive("OnApplicationPause", [paused](Component& c) { ComponentHooks::ApplicationPause(c, paused); });
}

void Scene::SendQuit() { ForEachLive("OnQuit", ComponentHooks::Quit); }

// Runs the routine up to its first wait at once, before it is listed. An empty handle comes back
// when there is no coroutine, or when it ended or failed in that first step.
RoutineHandle Scene::StartRoutine(Component& owner, Routine routine) {
    auto r = std::make_unique<RunningRoutine>();
    r->id = nextRoutineId++;
    r->owner = &owner;
    r->handle = routine.Release();
    if (!r->handle) return {};
    RoutineHandle id{r->id};
    if (!Resume(*r)) return {};
    routines.push_back(std::move(r));
    return id;
}

// Returns true while the routine still waits, and false once it has ended or failed, when the
// caller must drop its record. If A awaits B and B ends, B is freed and the loop resumes A in the
// same call.
bool Scene::Resume(RunningRoutine& r) {
    // Resume the deepest routine; when one ends, its parent goes on at once.
    for (;;) {
        Routine::Handle leaf = r.handle;
        Routine::Handle parentOfLeaf{};
        while (leaf.promise().child) {
            parentOfLeaf = leaf;
            leaf = leaf.promise().child;
        }
        leaf.resume();
        if (auto error = leaf.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                if (Component* c = r.owner.Get())
                    ReportHookFailure(*c, "a routine", e.what());
                else
                    Log::Error("A routine failed: {}", e.what());
            }
            // An error here ends the whole chain, parents included; their frames are freed with
            // the record.
            return false;
        }
        if (!leaf.done()) return true;
        // The outermost frame is not destroyed here, because ~RunningRoutine does that.
        if (!parentOfLeaf) return false;
        // Unlinked along with the destruction, so neither the next turn of the loop nor
        // ~RunningRoutine follows the link into a freed frame.
        parentOfLeaf.promise().child = {};
        leaf.destroy();
    }
}

// Resumes each routine whose innermost frame is `due`, and drops those whose owner is gone or no
// longer live.
void Scene::ResumeRoutines(bool (*due)(const Routine::promise_type&)) {
    // Counted once, so routines started during the pass are not visited until a later one.
    size_t count = routines.size();
    for (size_t i = 0; i < count && i < routines.size(); ++i) {
        RunningRoutine* r = routines[i].get();
        if (!r || !r->handle) continue;
        if (!r->owner || !r->owner->IsLive()) {
            routines[i].reset();
            continue;
        }
        Routine::Handle leaf = r->handle;
        while (leaf.promise().child) leaf = leaf.promise().child;
        if (!due(leaf.promise())) continue;
        if (!Resume(*r)) {
            // Resume may have started routines and grown the list; find this one again by address.
            for (auto& slot : routines)
                if (slot.get() == r) slot.reset();
        }
    }
    // Slots are only emptied during the pass and removed here, which keeps the indices steady.
    std::erase_if(routines, [](const auto& r) { return !r; });
}

void Scene::RunRoutines() {
    ResumeRoutines([](const Routine::promise_type& p) {
        switch (p.wait) {
            case WaitKind::NextFrame: return true;
            case WaitKind::ScaledSeconds: return Time::time >= p.until;
            case WaitKind::UnscaledSeconds: return Time::unscaledTime >= p.until;
            default: return false;
        }
    });
}

void Scene::RunAfterPhysicsStepRoutines() {
    ResumeRoutines([](const Routine::promise_type& p) { return p.wait == WaitKind::PhysicsStep; });
}

void Scene::RunEndOfFrameRoutines() {
    ResumeRoutines([](const Routine::promise_type& p) { return p.wait == WaitKind::EndOfFrame; });
}

// Empties the slot without erasing it, as a routine may call this while ResumeRoutines walks the
// list.
void Scene::StopRoutine(RoutineHandle handle) {
    for (auto& r : routines)
        if (r && r->id == handle.id) r.reset();
}

void Scene::StopRoutinesOf(const Component& owner) {
    for (auto& r : routines)
        if (r && r->owner.Get() == &owner) r.reset();
}

// A component queued twice is harmless: the queue holds Refs, and the second reads as empty once
// the first has been handled.
void Scene::QueueComponentDestroy(Component& c) {
    if (c.destroying) return;
    componentDestroyQueue.push_back(&c);
}

// Goes from parent to children, and by index because a hook may add components or children. A
// component that was never created gets no OnDestroy.
void Scene::RunDestroyHooks(SceneObject& object) {
    for (size_t i = 0; i < object.components.size(); ++i) {
        Component& c = *object.components[i];
        c.destroying = true;
        if (c.created) SafeCall(c, "OnDestroy", [&] { ComponentHooks::Destroy(c); });
    }
    for (size_t i = 0; i < object.children.size(); ++i) RunDestroyHooks(*object.children[i]);
}

// Disable hooks run through the whole subtree first, then the destroy hooks, and only then is
// memory freed, so every hook still finds the subtree's objects in place.
void Scene::DestroyNow(SceneObject& object) {
    object.pendingDestroy = true;
    object.RefreshActiveInHierarchy();  // disable hooks through the subtree
    RunDestroyHooks(object);
    SceneObject* parent = object.parent;
    if (!parent) return;
    auto& siblings = parent->children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &object; });
    if (it != siblings.end()) {
        // Taken out of the list before it is destroyed, so the destructors never run in the middle
        // of changing `siblings`.
        std::unique_ptr<SceneObject> doomed = std::move(*it);
        siblings.erase(it);
        doomed.reset();
    }
}

void Scene::DestroyComponentNow(Component& c) {
    c.destroying = true;
    // With `destroying` set the component can no longer count as live, so this runs OnDisable
    // ahead of OnDestroy.
    UpdateLive(c);
    if (c.created) SafeCall(c, "OnDestroy", [&] { ComponentHooks::Destroy(c); });
    auto& list = c.owner->components;
    // Frees the component; `c` must not be used after this.
    std::erase_if(list, [&](const auto& p) { return p.get() == &c; });
}

void Scene::RunDestruction() {
    for (auto& d : delayedDestroys) {
        if (d.object && Time::time >= d.at) {
            // Only queues the object, which the loop below then destroys in this same call.
            Destroy(*d.object);
            d.object.Reset();
        }
    }
    std::erase_if(delayedDestroys, [](const DelayedDestroy& d) { return !d.object; });

    // Destruction hooks may destroy more; keep going until nothing is queued.
    while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
        std::vector<Ref<Component>> comps;
        // Swapped out, so that what hooks queue lands in a fresh list for the next round. An entry
        // that died in the meantime reads as empty and is skipped.
        comps.swap(componentDestroyQueue);
        for (auto& c : comps)
            if (Component* p = c.Get()) DestroyComponentNow(*p);
        std::vector<Ref<SceneObject>> objects;
        objects.swap(destroyQueue);
        for (auto& o : objects)
            if (SceneObject* p = o.Get()) DestroyNow(*p);
    }

    if (componentsHaveHoles) {
        // Closing the holes keeps the order, so the type and hook lists stay sorted under the new
        // indices: [A, null, B] becomes [A, B] and B goes from 2 to 1. It shifts places, so no
        // walk over `components` may be under way.
        std::erase(components, nullptr);
        for (size_t i = 0; i < components.size(); ++i) components[i]->registryIndex = i;
        componentsHaveHoles = false;
    }
}

}  // namespace engine
