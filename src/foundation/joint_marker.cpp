/*
 * Turns a marker's place in the object tree, its name and its position into the data for a hinge,
 * giving up before any conversion if a body is absent.
 */
#include "foundation/joint_marker.h"

#include "engine/scene/scene_object.h"

namespace {
constexpr size_t kMarkerPrefixLength = 6;  // "joint_"
}  // namespace

std::optional<JointMarker> ReadJointMarker(const engine::SceneObject& marker) {
    const std::string& name = marker.Name();
    engine::SceneObject* body = marker.Parent();
    engine::SceneObject* grandparent = body ? body->Parent() : nullptr;
    // "joint_" alone has six characters, so seven is the shortest name that leaves a target to
    // look up.
    if (name.size() <= kMarkerPrefixLength || !grandparent) return std::nullopt;
    engine::SceneObject* target = grandparent->Find(std::string_view(name).substr(kMarkerPrefixLength));
    if (!target) return std::nullopt;
    JointMarker joint;
    joint.body = body;
    joint.connected = target;
    engine::Vec3 at = marker.Position();
    // Both anchors come from one world point, so they coincide in the pose the bodies have now.
    joint.anchor = body->InverseTransformPoint(at);
    joint.connectedAnchor = target->InverseTransformPoint(at);
    joint.primaryAxis = body->InverseTransformDirection(-engine::math::kRight);
    joint.secondaryAxis = body->InverseTransformDirection(engine::math::kForward);
    return joint;
}
