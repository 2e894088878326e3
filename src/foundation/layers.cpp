/*
 * Puts objects on a layer depth first, parent before children; the null and missing-layer checks
 * run once at the top, so the recursion never carries a negative index.
 */
#include "foundation/layers.h"

#include "engine/scene/scene_object.h"

namespace layers_detail {

namespace {
void Apply(engine::SceneObject& object, int32_t index, bool allChildren) {
    object.SetLayer(index);
    if (!allChildren) return;
    for (size_t i = 0; i < object.ChildCount(); ++i) Apply(object.Child(i), index, true);
}
}  // namespace

void Layer::ApplyToObject(engine::SceneObject* object, bool allChildren) const {
    if (object && Exists()) Apply(*object, index, allChildren);
}

}  // namespace layers_detail
