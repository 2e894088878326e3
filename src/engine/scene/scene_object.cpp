/*
 * Builds the object tree: an object owns its children and components, stores a local placement and
 * works out the world one from its ancestors. The placement setters end in MarkPlacementChanged,
 * which marks the subtree stale, and LocalToWorld rebuilds a matrix only when asked. Activity
 * flows down the same tree through RefreshActiveInHierarchy, where the scene gets to run component
 * hooks. The code also serves trees outside a scene, whose components are neither registered nor
 * sent hooks.
 */
#include "engine/scene/scene_object.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {
constexpr size_t kComponentsAtFirst = 4;
}  // namespace

SceneObject::SceneObject(std::string objectName) { name = std::move(objectName); }

SceneObject::~SceneObject() {
    // Components first, while the object they belong to is whole; then the children, last to first.
    while (!components.empty()) components.pop_back();
    while (!children.empty()) children.pop_back();
}

// A top-level object's `parent` field is the hidden root. Reporting it as null here keeps the root
// out of world placements and path names; code that needs the real link reads the field.
SceneObject* SceneObject::Parent() const { return parent && !parent->isSceneRoot ? parent : nullptr; }

void SceneObject::SetParent(SceneObject* newParent, bool keepWorldPlacement) {
    if (!parent) {
        Log::Error("SceneObject -> SetParent: '{}' is a template or scene root and cannot move", name);
        return;
    }
    // Null asks for the top level. Without a scene there is no root to stand for it, so the
    // request is refused below.
    if (!newParent) newParent = scene ? &scene->Root() : nullptr;
    // Going under itself or a descendant would make the tree a ring that owns itself.
    if (!newParent || newParent == this || newParent->IsChildOf(*this)) {
        Log::Error("SceneObject -> SetParent: '{}' cannot go under '{}'", name, newParent ? newParent->name : "");
        return;
    }
    // Read before relinking, because these walk up through `parent` and would answer for the new
    // one afterwards.
    Vec3 worldPosition = Position();
    Quat worldRotation = Rotation();
    Vec3 worldScale = LossyScale();

    auto& siblings = parent->children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    // Ownership is taken out first; erasing a filled slot would destroy this very object.
    std::unique_ptr<SceneObject> self = std::move(*it);
    siblings.erase(it);
    parent = newParent;
    newParent->children.push_back(std::move(self));
    // Must come before the activity refresh at the end, which sends hooks through `scene`.
    if (newParent->scene != scene) SetSceneRecursive(newParent->scene);

    if (keepWorldPlacement) {
        SceneObject* p = Parent();
        localPosition = p ? p->InverseTransformPoint(worldPosition) : worldPosition;
        localRotation = p ? glm::inverse(p->Rotation()) * worldRotation : worldRotation;
        Vec3 ps = p ? p->LossyScale() : Vec3(1.0f);
        // Undoes the product in LossyScale axis by axis: world scale 6 under a parent of 2 gives
        // local 3. An axis the parent flattens to 0 has no answer and becomes 0.
        localScale = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                          ps.z != 0 ? worldScale.z / ps.z : 0);
    }
    MarkPlacementChanged();
    RefreshActiveInHierarchy();
}

SceneObject& SceneObject::AppendDetachedChild(std::unique_ptr<SceneObject> child) {
    if (scene || child->scene) throw std::logic_error("AppendDetachedChild is for trees outside a scene");
    SceneObject& c = *child;
    c.parent = this;
    children.push_back(std::move(child));
    c.MarkPlacementChanged();
    return c;
}

size_t SceneObject::SiblingIndex() const {
    if (!parent) return 0;
    const auto& s = parent->children;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i].get() == this) return i;
    return 0;
}

void SceneObject::SetSiblingIndex(size_t index) {
    if (!parent) return;
    auto& s = parent->children;
    size_t from = SiblingIndex();
    // The index is the final place, counted with this object taken out: in A, B, C, moving A to 1
    // leaves B, C and then gives B, A, C. Larger values mean last.
    index = std::min(index, s.size() - 1);
    std::unique_ptr<SceneObject> self = std::move(s[from]);
    s.erase(s.begin() + static_cast<std::ptrdiff_t>(from));
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

// Takes the first child of each name and never turns back: with two children "Arm" of which only
// the second holds "Hand", "Arm/Hand" finds nothing. Empty parts are skipped, so "a//b" equals
// "a/b".
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const SceneObject* next = nullptr;
        for (const auto& c : at->children)
            if (c->name == part) {
                next = c.get();
                break;
            }
        at = next;
    }
    // Still standing on `this` means the path held no names, which counts as not found.
    return const_cast<SceneObject*>(at == this ? nullptr : at);
}

// Depth first: a match deep under the first child wins over a second child that matches directly.
SceneObject* SceneObject::FindDeep(std::string_view childName) const {
    for (const auto& c : children) {
        if (c->name == childName) return c.get();
        if (SceneObject* found = c->FindDeep(childName)) return found;
    }
    return nullptr;
}

// Walks the raw links, so the hidden root counts as an ancestor, but an object is not a child of
// itself.
bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = parent; o; o = o->parent)
        if (o == &ancestor) return true;
    return false;
}

std::string SceneObject::PathName() const {
    std::string path = name;
    for (const SceneObject* o = Parent(); o; o = o->Parent()) path.insert(0, o->name + '/');
    return path;
}

void SceneObject::SetLocalPosition(const Vec3& p) {
    localPosition = p;
    MarkPlacementChanged();
}

void SceneObject::SetLocalRotation(const Quat& q) {
    localRotation = math::Normalised(q);
    MarkPlacementChanged();
}

void SceneObject::SetLocalScale(const Vec3& s) {
    localScale = s;
    MarkPlacementChanged();
}

// Climbs only as far as the nearest ancestor with a fresh matrix. That is enough because a change
// marks everything below it, so a fresh matrix implies unchanged ancestors.
const Mat4& SceneObject::LocalToWorld() const {
    if (worldDirty) {
        Mat4 local = math::TRS(localPosition, localRotation, localScale);
        const SceneObject* p = Parent();
        localToWorld = p ? p->LocalToWorld() * local : local;
        worldDirty = false;
    }
    return localToWorld;
}

Mat4 SceneObject::WorldToLocal() const {
    // The bodies of a figure are written one after another under the same parent, and each write asks for that
    // parent's inverse: the last one made is kept, with the object and the placement it was made for. A slot and
    // its generation name one object for the life of the program, and every change of placement, its own or an
    // ancestor's, moves its version on. Like the rest of the scene, it is the main thread's alone.
    static struct {
        uint32_t slot = 0, generation = 0, version = 0;
        Mat4 inverse{1.0f};
    } last;
    if (last.slot != Slot() || last.generation != Generation() || last.version != placementVersion) {
        last.inverse = glm::inverse(LocalToWorld());
        last.slot = Slot();
        last.generation = Generation();
        last.version = placementVersion;
    }
    // Returned by value, since the next call for another object overwrites the kept one.
    return last.inverse;
}

Vec3 SceneObject::Position() const { return Vec3(LocalToWorld()[3]); }

Quat SceneObject::Rotation() const {
    const SceneObject* p = Parent();
    return p ? math::Normalised(p->Rotation() * localRotation) : localRotation;
}

// A plain product per axis that ignores rotation. Under a parent scaled (2, 1, 1), a child turned
// 90 degrees about z reports (2, 1, 1), though its own y axis is the one stretched.
Vec3 SceneObject::LossyScale() const {
    const SceneObject* p = Parent();
    return p ? p->LossyScale() * localScale : localScale;
}

void SceneObject::SetPosition(const Vec3& p) {
    const SceneObject* pa = Parent();
    SetLocalPosition(pa ? pa->InverseTransformPoint(p) : p);
}

void SceneObject::SetRotation(const Quat& q) {
    const SceneObject* pa = Parent();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(pa ? glm::inverse(pa->Rotation()) * q : q);
}

void SceneObject::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    // As SetPosition then SetRotation would place it, but the children are told once: moving a figure or a
    // camera with a tree under it every frame pays for that tree once.
    const SceneObject* pa = Parent();
    localPosition = pa ? pa->InverseTransformPoint(p) : p;
    localRotation = math::Normalised(pa ? glm::inverse(pa->Rotation()) * q : q);
    MarkPlacementChanged();
}

Vec3 SceneObject::TransformPoint(const Vec3& p) const { return Vec3(LocalToWorld() * Vec4(p, 1.0f)); }
Vec3 SceneObject::InverseTransformPoint(const Vec3& p) const { return Vec3(WorldToLocal() * Vec4(p, 1.0f)); }
// Directions take rotation only, so they keep their length; points above also take scale and
// translation.
Vec3 SceneObject::TransformDirection(const Vec3& d) const { return Rotation() * d; }
Vec3 SceneObject::InverseTransformDirection(const Vec3& d) const { return glm::inverse(Rotation()) * d; }

// Parents are marked before children, so a watcher called here already reads its object's new
// world placement. An already stale object is not skipped, as its version must move on and its
// watcher be told.
void SceneObject::MarkPlacementChanged() {
    worldDirty = true;
    ++placementVersion;
    if (watcher) watcher->PlacementChanged();
    for (auto& c : children) c->MarkPlacementChanged();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf == active) return;
    activeSelf = active;
    RefreshActiveInHierarchy();
}

void SceneObject::RefreshActiveInHierarchy() {
    // With no parent, the scene root counts as active and a template as inactive.
    bool parentActive = parent ? parent->activeInHierarchy : isSceneRoot;
    bool now = activeSelf && parentActive && !pendingDestroy;
    // Descendants depend on this object only through this value, so an unchanged one ends the
    // walk.
    if (now == activeInHierarchy) return;
    activeInHierarchy = now;
    // Walked by index, here and below, because hooks may add components or children and so move
    // the lists' storage.
    if (scene)
        for (size_t i = 0; i < components.size(); ++i) scene->UpdateLive(*components[i]);
    for (size_t i = 0; i < children.size(); ++i) children[i]->RefreshActiveInHierarchy();
}

// Moves registrations only; the caller refreshes activity afterwards. The early return relies on a
// whole subtree sharing one scene.
void SceneObject::SetSceneRecursive(Scene* newScene) {
    if (scene == newScene) return;
    for (auto& c : components) {
        if (scene) scene->Unregister(*c);
        if (newScene) newScene->Register(*c);
    }
    scene = newScene;
    for (auto& c : children) c->SetSceneRecursive(newScene);
}

Component& SceneObject::AddComponent(const TypeInfo& type) {
    if (!type.create || type.kind != TypeKind::Component) {
        throw std::logic_error(fmt::format("'{}' is not a component type that can be created", type.name));
    }
    return Attach(std::unique_ptr<Component>(static_cast<Component*>(type.create())), type);
}

// Owner, type and list entry are set before UpdateLive, so a creation hook can already find its
// object and siblings. The returned reference survives growth of the list, which moves pointers
// and not components.
Component& SceneObject::Attach(std::unique_ptr<Component> component, const TypeInfo& type) {
    Component& c = *component;
    c.owner = this;
    c.type = &type;
    // Room for a few at the first: most objects made in play carry several, and growing one by one asks the heap
    // each time.
    if (components.capacity() == 0) components.reserve(kComponentsAtFirst);
    components.push_back(std::move(component));
    if (scene) {
        scene->Register(c);
        scene->UpdateLive(c);
    }
    return c;
}

Component* SceneObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components)
        if (c->type->IsA(type)) return c.get();
    return nullptr;
}

Component* SceneObject::GetComponentInChildren(const TypeInfo& type, bool includeInactive) const {
    // Activity filters only inside a scene, as a template's objects count as inactive. An inactive
    // object rules out its whole subtree.
    if (!includeInactive && !activeInHierarchy && scene) return nullptr;
    if (Component* c = GetComponent(type)) return c;
    for (const auto& child : children)
        if (Component* c = child->GetComponentInChildren(type, includeInactive)) return c;
    return nullptr;
}

// `f` must not add or remove components or children of the objects being walked, since that would
// invalidate the loops.
void SceneObject::CollectInChildren(const TypeInfo& type, bool includeInactive,
                                    const std::function<void(Component*)>& f) const {
    if (!includeInactive && !activeInHierarchy && scene) return;
    for (const auto& c : components)
        if (c->type->IsA(type)) f(c.get());
    for (const auto& child : children) child->CollectInChildren(type, includeInactive, f);
}

// In a scene the removal is queued; outside one the component dies at once and the caller's
// reference with it.
void SceneObject::DestroyComponent(Component& component) {
    if (scene)
        scene->QueueComponentDestroy(component);
    else
        std::erase_if(components, [&](const auto& c) { return c.get() == &component; });
}

}  // namespace engine
