/*
 * Finds scene objects by walking parent and child links, and remembers names in one map for the
 * whole process. The searches keep no state; only GetCachedName does, so a later renaming does not
 * show in its answer.
 */
#include "foundation/utils_hierarchy.h"

#include <unordered_map>

namespace Utils {

engine::SceneObject* FindDescendant(engine::SceneObject* object, std::string_view name) {
    if (!object) return nullptr;
    if (object->Name() == name) return object;
    for (size_t i = 0; i < object->ChildCount(); ++i)
        if (engine::SceneObject* found = FindDescendant(&object->Child(i), name)) return found;
    return nullptr;
}

// An empty prefix matches the first child.
engine::SceneObject* FindDirectChildWithNameStartingWith(const engine::SceneObject* object, std::string_view prefix) {
    if (!object) return nullptr;
    for (size_t i = 0; i < object->ChildCount(); ++i)
        if (object->Child(i).Name().starts_with(prefix)) return &object->Child(i);
    return nullptr;
}

engine::SceneObject* GetNextSibling(const engine::SceneObject* object) {
    if (!object || !object->Parent()) return nullptr;
    const engine::SceneObject& parent = *object->Parent();
    size_t next = object->SiblingIndex() + 1;
    return next < parent.ChildCount() ? &parent.Child(next) : nullptr;
}

// Recurses up to the top-level object, which has no parent and so adds only its own "/Name".
std::string GetPath(const engine::SceneObject* object) {
    if (!object) return "";
    const engine::SceneObject* parent = object->Parent();
    return (parent ? GetPath(parent) : "") + "/" + object->Name();
}

const std::string& GetCachedName(engine::Ref<engine::Object> object) {
    static const std::string none;
    static std::unordered_map<uint64_t, std::string> names;
    engine::Object* o = object.Get();
    if (!o) return none;
    // Slot 5 with generation 2 gives 5 * 2^32 + 2 = 21474836482, so another generation in the same
    // slot gets its own entry.
    uint64_t id = (uint64_t{o->Slot()} << 32) | o->Generation();
    auto it = names.find(id);
    if (it == names.end()) it = names.emplace(id, o->Name()).first;
    // Rehashing does not move the map's elements, so references handed out earlier stay valid.
    return it->second;
}

}  // namespace Utils
