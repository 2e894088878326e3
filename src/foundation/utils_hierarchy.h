#pragma once

// Finding objects in a hierarchy, and their names. Each answers nullptr or nothing for a nullptr start.

#include <string>
#include <string_view>

#include "engine/scene/object.h"
#include "engine/scene/scene_object.h"

namespace Utils {

/// Depth first, the object itself before its children, children in order.
engine::SceneObject* FindDescendant(engine::SceneObject* object, std::string_view name);
engine::SceneObject* FindDirectChildWithNameStartingWith(const engine::SceneObject* object, std::string_view prefix);
/// The next child of the same parent; nullptr for the last child or a top-level object.
engine::SceneObject* GetNextSibling(const engine::SceneObject* object);
/// "/Root/Child/Grandchild".
std::string GetPath(const engine::SceneObject* object);

/// Whether any component of the object is a T.
template <class T>
bool HasComponent(const engine::SceneObject* object) {
    return object && object->GetComponent<T>() != nullptr;
}

/// The name an object had when first asked about, kept from then on; "" for nullptr or a destroyed object.
const std::string& GetCachedName(engine::Ref<engine::Object> object);

}  // namespace Utils
