#pragma once

// A marker object named "joint_<target>" that sits on one body of a template and says where that body hinges onto
// the body named <target>: the marker's parent is the first body, the target is found under the marker's
// grandparent, and the hinge turns about world left, 50 degrees each way.

#include <optional>

#include "engine/math/math.h"

namespace engine {
class SceneObject;
}

struct JointMarker {
    static constexpr float kLimitDegrees = 50.0f;

    engine::SceneObject* body = nullptr;       ///< The marker's parent, which carries the joint.
    engine::SceneObject* connected = nullptr;  ///< The target body.
    engine::Vec3 anchor{0.0f};                 ///< The marker's position in the body's space.
    engine::Vec3 connectedAnchor{0.0f};        ///< The marker's position in the target's space.
    engine::Vec3 primaryAxis{0.0f};            ///< World left in the body's space: the hinge's axis.
    engine::Vec3 secondaryAxis{0.0f};          ///< World forward in the body's space.
};

/// The joint a marker asks for; nothing for a name too short to hold a target, or a marker without a parent, a
/// grandparent or a target.
std::optional<JointMarker> ReadJointMarker(const engine::SceneObject& marker);
