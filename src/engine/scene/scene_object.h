#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/object.h"
#include "engine/scene/type.h"

namespace engine {

class Component;
class Scene;

/// Hears of an object's every change of placement, its own or an ancestor's.
class PlacementWatcher {
public:
    virtual void PlacementChanged() = 0;

protected:
    ~PlacementWatcher() = default;
};

/// A node of the scene: a transform in its parent's space, ordered children, components, an active flag, a
/// physics layer and a tag. It owns its children and its components. Outside a scene (a loaded template) it is
/// inert: no hooks, bodies or drawing.
class SceneObject final : public Object {
public:
    static constexpr TypeKind kKind = TypeKind::SceneObject;

    explicit SceneObject(std::string objectName = "");
    ~SceneObject() override;

    Scene* GetScene() const { return scene; }

    // Hierarchy. Children keep their order; a re-parented object becomes the last child.
    SceneObject* Parent() const;
    size_t ChildCount() const { return children.size(); }
    SceneObject& Child(size_t index) const { return *children[index]; }
    /// Moves this under `newParent` (nullptr: the scene's top level), keeping its world placement or its local one.
    void SetParent(SceneObject* newParent, bool keepWorldPlacement = true);
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    /// The descendant at a slash path such as "Body/ArmL", inactive ones included; nullptr if none.
    SceneObject* Find(std::string_view path) const;
    /// The first descendant with this name, depth first, inactive ones included.
    SceneObject* FindDeep(std::string_view childName) const;
    bool IsChildOf(const SceneObject& ancestor) const;
    /// Builds a detached tree (a template, or a clone before it is placed): appends `child` as the last child.
    /// Neither may be in a scene.
    SceneObject& AppendDetachedChild(std::unique_ptr<SceneObject> child);
    /// The path from the top of the hierarchy, for messages.
    std::string PathName() const;

    // Transform.
    const Vec3& LocalPosition() const { return localPosition; }
    const Quat& LocalRotation() const { return localRotation; }
    const Vec3& LocalScale() const { return localScale; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    void SetLocalEuler(const Vec3& degrees) { SetLocalRotation(math::Euler(degrees)); }
    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 LossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const;
    Vec3 InverseTransformDirection(const Vec3& d) const;
    Vec3 Forward() const { return Rotation() * math::kForward; }
    Vec3 Up() const { return Rotation() * math::kUp; }
    Vec3 Right() const { return Rotation() * math::kRight; }
    /// Bumped whenever this object's world placement may have changed; lets bodies and renderers skip work.
    uint32_t PlacementVersion() const { return placementVersion; }
    /// Told at once whenever the placement changes, as the version is bumped: one per object (its rigid body,
    /// which would otherwise have to look at the version every step). Null to stop.
    PlacementWatcher* Watcher() const { return watcher; }
    void SetWatcher(PlacementWatcher* w) { watcher = w; }

    // Activity.
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    /// Runs the enable or disable hooks of the subtree at once.
    void SetActive(bool active);

    /// Set on top-level objects that survive the loading of another scene.
    bool KeptAcrossLoads() const { return keptAcrossLoads; }

    int Layer() const { return layer; }
    void SetLayer(int value) { layer = value; }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }

    // Components.
    size_t ComponentCount() const { return components.size(); }
    Component& ComponentAt(size_t index) const { return *components[index]; }
    /// Adds a component of a registered type; its creation hook runs at once on a live object.
    Component& AddComponent(const TypeInfo& type);
    template <class T>
    T& AddComponent() {
        return static_cast<T&>(Attach(std::make_unique<T>(), TypeOf<T>()));
    }
    /// The first component that is a `type` or derived from it.
    Component* GetComponent(const TypeInfo& type) const;
    template <class T>
    T* GetComponent() const {
        return static_cast<T*>(GetComponent(TypeOf<T>()));
    }
    /// Depth first from this object; inactive objects only when asked.
    Component* GetComponentInChildren(const TypeInfo& type, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return static_cast<T*>(GetComponentInChildren(TypeOf<T>(), includeInactive));
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        CollectInChildren(TypeOf<T>(), includeInactive, [&out](Component* c) { out.push_back(static_cast<T*>(c)); });
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent)
            if (T* c = o->GetComponent<T>()) return c;
        return nullptr;
    }
    /// Removes a component at the end of the frame.
    void DestroyComponent(Component& component);

private:
    friend class Scene;

    Component& Attach(std::unique_ptr<Component> component, const TypeInfo& type);
    void CollectInChildren(const TypeInfo& type, bool includeInactive, const std::function<void(Component*)>& f) const;
    void MarkPlacementChanged();
    void RefreshActiveInHierarchy();
    void SetSceneRecursive(Scene* newScene);

    SceneObject* parent = nullptr;
    Scene* scene = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children;
    std::vector<std::unique_ptr<Component>> components;

    Vec3 localPosition{0.0f};
    Quat localRotation = math::Identity();
    Vec3 localScale{1.0f};
    mutable Mat4 localToWorld{1.0f};
    mutable bool worldDirty = true;
    uint32_t placementVersion = 1;
    PlacementWatcher* watcher = nullptr;

    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool isSceneRoot = false;
    bool pendingDestroy = false;
    bool keptAcrossLoads = false;
    int layer = 0;
    std::string tag = "Untagged";
};

}  // namespace engine
