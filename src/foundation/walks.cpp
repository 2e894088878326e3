/*
 * Steps both walks over the live tree without allocating: one counts through child positions, the
 * other finds its next object from the last one yielded.
 */
#include "foundation/walks.h"

#include "engine/scene/scene_object.h"
#include "foundation/utils_hierarchy.h"

namespace For {

bool EachChildTransformContainer::Enumerator::MoveNext() {
    ++childIndex;
    return Current() != nullptr;
}

engine::SceneObject* EachChildTransformContainer::Enumerator::Current() const {
    if (!transform || childIndex < 0 || static_cast<size_t>(childIndex) >= transform->ChildCount()) return nullptr;
    return &transform->Child(static_cast<size_t>(childIndex));
}

bool AllChildrenTransformsRecursiveContainer::Enumerator::MoveNext() {
    if (!transform) return false;
    // The root is yielded last, so meeting it again ends the walk; clearing current makes a
    // further call start over.
    if (current == transform) {
        current = nullptr;
        return false;
    }
    // Without a next sibling the parent follows, its children being done.
    engine::SceneObject* next = current ? Utils::GetNextSibling(current) : transform;
    if (!next) {
        current = current->Parent();
        return current != nullptr;
    }
    current = next;
    while (current->ChildCount() > 0) current = &current->Child(0);
    return true;
}

}  // namespace For
