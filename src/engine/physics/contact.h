#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>

#include "engine/math/math.h"
#include "engine/scene/object.h"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

/// Where two colliders meet.
struct ContactPoint {
    Vec3 point{0.0f};         ///< World position, halfway between the two surfaces.
    Vec3 normal{0.0f};        ///< Unit; points from the other collider towards this one: the way this side is pushed.
    float separation = 0.0f;  ///< Units; negative while the two overlap.
};

/// One pair of colliders touching, as seen from one side. Handed to OnContactBegin/Stay/End of the components on
/// this side's body object (or on the collider's own object when it has no body), after the solver has run.
/// Trigger overlaps use the same hooks with `isTrigger` set: begin is "enter", end is "exit".
struct Contact {
    static constexpr size_t kMaxPoints = 4;

    Ref<Collider> collider;        ///< This side's collider.
    Ref<Collider> otherCollider;   ///< Empty in an end when the other collider has gone.
    Ref<RigidBody> otherBody;      ///< Empty when the other collider is static.
    Ref<SceneObject> otherObject;  ///< The other collider's object.
    int otherLayer = 0;            ///< Of the other collider's object.
    std::string otherTag;          ///< Of the other collider's object.
    bool isTrigger = false;        ///< Either collider is a trigger: nothing was pushed.
    std::array<ContactPoint, kMaxPoints> points{};
    size_t pointCount = 0;  ///< None in an end.
    /// Velocity of the other side minus this side at the first point, units/s, from just before the solver of
    /// the step in which the pair was first seen touching this step: an impact reads its closing speed.
    Vec3 relativeVelocity{0.0f};

    std::span<const ContactPoint> Points() const { return {points.data(), pointCount}; }
};

/// What a ray met first.
struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};      ///< Unit, facing back along the ray.
    float distance = 0.0f;  ///< Units from the ray's origin.
    Ref<Collider> collider;
    Ref<RigidBody> body;  ///< Empty for a static collider.
};

}  // namespace engine
