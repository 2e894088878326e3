#pragma once

#include "engine/math/math.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/component.h"

namespace engine {

struct BodyRecord;

/// How a push is measured.
enum class ForceMode {
    Force,           ///< Newtons (or newton-metres), spread over the next step; heavier bodies move less.
    Acceleration,    ///< Units/s² (or rad/s²) over the next step, whatever the mass or inertia.
    Impulse,         ///< Newton-seconds, at once at the next step; heavier bodies move less.
    VelocityChange,  ///< Units/s (or rad/s), at once at the next step, whatever the mass or inertia.
};

/// A body that the physics world moves, carrying the colliders on its object and on its children that have no
/// body of their own. A kinematic body is moved by the game (its transform, or MovePosition) and pushes others.
///
/// The body's pose is its own: the transform of a simulated body is written each frame between the last two
/// steps, so read `Position()` for where the physics has it. Setting the transform of a live body moves it there
/// at the next step (a simulated one jumps, a kinematic one is swept), and so does moving its parent.
class RigidBody final : public Component, public PlacementWatcher {
public:
    static void Describe(Type<RigidBody>& type);
    ~RigidBody() override;

    float Mass() const { return mass; }
    /// Kilograms; clears any density.
    void SetMass(float kilograms);
    /// Kilograms per cubic unit, or 0 when the mass is set directly. Above 0 the mass is this times the volume of
    /// the body's solid colliders.
    float Density() const { return density; }
    void SetDensity(float kilogramsPerCubicUnit);

    /// In the object's own axes, units from its origin (unscaled). Follows the colliders unless set.
    Vec3 CenterOfMass() const;
    void SetCenterOfMass(const Vec3& local);
    void ResetCenterOfMass();
    Vec3 WorldCenterOfMass() const;

    bool IsKinematic() const { return isKinematic; }
    /// Takes effect at the next step; setting the value it already has does nothing.
    void SetIsKinematic(bool kinematic);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool use);
    /// Per second: each step multiplies the velocity by (1 - drag * dt), never below 0.
    float Drag() const { return drag; }
    void SetDrag(float perSecond) { drag = perSecond; }
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float perSecond) { angularDrag = perSecond; }
    /// Radians per second: the spin each solve starts from. A joint may swing the body faster within one
    /// sub-step to stay together; a free body never spins faster.
    float MaxAngularVelocity() const { return maxAngularVelocity; }
    void SetMaxAngularVelocity(float radiansPerSecond) { maxAngularVelocity = radiansPerSecond; }
    /// Units per second: the fastest that contacts push overlapping bodies apart.
    float MaxDepenetrationVelocity() const { return maxDepenetrationVelocity; }
    void SetMaxDepenetrationVelocity(float unitsPerSecond) { maxDepenetrationVelocity = unitsPerSecond; }
    /// Off: touches nothing (joints still hold), and keeps its contacts from the next step.
    bool DetectCollisions() const { return detectCollisions; }
    void SetDetectCollisions(bool detect);

    /// Of the centre of mass, units/s, as the last step left it (or as set since). A kinematic body's is the
    /// velocity of its sweep, and setting it does nothing.
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& unitsPerSecond);
    /// World axes, rad/s.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& radiansPerSecond);
    /// Velocity of the body at a world point, units/s.
    Vec3 PointVelocity(const Vec3& worldPoint) const;

    /// The object's origin and rotation as last simulated (not the interpolated transform).
    Vec3 Position() const;
    Quat Rotation() const;
    /// Jump there now: no sweep, and joints pull from the new pose.
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    /// Arrive there at the end of the next step. A kinematic body is swept and drags what hangs from it; a
    /// simulated one jumps at the start of the step.
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);

    /// World axes. Every push lasts one step.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// In the object's own axes.
    void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// At a world point, which also turns the body.
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    /// World axes; a positive turn about an axis is clockwise looking along it, as `math::AngleAxis`.
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    /// In the object's own axes.
    void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    /// Pushes the centre of mass away from `position` with `force` falling off linearly to nothing at `radius`
    /// (a radius of 0 reaches everywhere at full force), measured from the centre of mass. `upwardsModifier`
    /// lowers the point pushed from by that many units, for a blast that lifts. Does not spin the body.
    void AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

private:
    friend struct PhysicsWorld::Impl;

    void OnEnable() override;
    void OnDisable() override;
    /// A body the world has left aside as standing still comes back into its steps.
    void PlacementChanged() override;

    float mass = 1.0f;
    float density = 0.0f;
    Vec3 centerOfMass{0.0f};
    bool automaticCenterOfMass = true;
    bool isKinematic = false;
    bool useGravity = true;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    float maxAngularVelocity = 4.0f;
    float maxDepenetrationVelocity = 1.0f;
    bool detectCollisions = true;
    BodyRecord* record = nullptr;  ///< The world's side of this body while it is live.
};

}  // namespace engine
