/*
 * Keeps a body's settings and passes the game's changes on to the physics world. While the
 * component is live, `record` points to the world's side of it, and poses and velocities are read
 * from there. Setters store the value, then flag the record dirty, wake it or call the world at
 * once. Pushes are only summed into the record's pending fields, ready for the world's step. With
 * no record, poses come from and go to the owner's transform, velocities read zero and pushes are
 * dropped.
 */
#include "engine/physics/rigid_body.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/physics/physics_internal.h"
#include "engine/platform/log.h"

namespace engine {

namespace {
// Floor for SetMass, so that a mass of zero or below becomes a tiny positive one and its inverse
// stays finite.
constexpr float kMinMass = 1e-4f;

// The callers test for a live, simulated body first where that matters, so a push that would be
// dropped anyway logs no warning.
bool Finite(const Vec3& v, const char* what, const RigidBody& body) {
    if (math::IsFinite(v)) return true;
    Log::Warning("RigidBody on '{}' -> {}: ignored a value that is not finite", body.Owner().PathName(), what);
    return false;
}
}  // namespace

void RigidBody::Describe(Type<RigidBody>& type) {
    type.Field("mass", &RigidBody::mass)
        .Field("density", &RigidBody::density)
        .Field("centerOfMass", &RigidBody::centerOfMass)
        .Field("automaticCenterOfMass", &RigidBody::automaticCenterOfMass)
        .Field("isKinematic", &RigidBody::isKinematic)
        .Field("useGravity", &RigidBody::useGravity)
        .Field("drag", &RigidBody::drag)
        .Field("angularDrag", &RigidBody::angularDrag)
        .Field("maxAngularVelocity", &RigidBody::maxAngularVelocity)
        .Field("maxDepenetrationVelocity", &RigidBody::maxDepenetrationVelocity)
        .Field("detectCollisions", &RigidBody::detectCollisions);
}

// The world's destructor clears `record` on the bodies it still holds, so a component that
// outlives the world does not call into it here.
RigidBody::~RigidBody() {
    if (record) record->solid.world->RemoveBody(*this);
}

// Without an engine the body gets no record, and every other method takes its branch for a body
// that is not live.
void RigidBody::OnEnable() {
    if (Engine::Exists()) Engine::Instance().Physics().Internal().AddBody(*this);
}

void RigidBody::OnDisable() {
    if (record) record->solid.world->RemoveBody(*this);
}

void RigidBody::PlacementChanged() {
    if (record) record->solid.world->Wake(*record);
}

// Density has to be cleared as well, since a density above zero would decide the mass in place of
// this value.
void RigidBody::SetMass(float kilograms) {
    mass = std::max(kilograms, kMinMass);
    density = 0.0f;
    if (record) record->solid.dirty = true;
}

// A negative density becomes 0, which means that the mass set directly counts.
void RigidBody::SetDensity(float kilogramsPerCubicUnit) {
    density = std::max(kilogramsPerCubicUnit, 0.0f);
    if (record) record->solid.dirty = true;
}

// A live body answers from the record, which the setters below only mark dirty, so a centre just
// set does not show here at once.
Vec3 RigidBody::CenterOfMass() const {
    if (record) return record->comLocal;
    return automaticCenterOfMass ? Vec3(0.0f) : centerOfMass;
}

void RigidBody::SetCenterOfMass(const Vec3& local) {
    centerOfMass = local;
    automaticCenterOfMass = false;
    if (record) record->solid.dirty = true;
}

void RigidBody::ResetCenterOfMass() {
    automaticCenterOfMass = true;
    if (record) record->solid.dirty = true;
}

// Bullet places a rigid body's origin at its centre of mass, so the live case needs no offset. The
// other case rotates the local centre but does not scale it.
Vec3 RigidBody::WorldCenterOfMass() const {
    if (!record) return Owner().Position() + Owner().Rotation() * CenterOfMass();
    return ToVec3(record->Rigid().getWorldTransform().getOrigin());
}

void RigidBody::SetIsKinematic(bool kinematic) {
    // The world notices the difference at its next step.
    if (kinematic == isKinematic) return;
    // Only the component's flag changes here; `record->kinematic` keeps its old value until the
    // world catches up. The wake matters because a kinematic body standing still is passed over by
    // the step.
    isKinematic = kinematic;
    if (record) record->solid.world->Wake(*record);
}

void RigidBody::SetUseGravity(bool use) {
    if (use == useGravity) return;
    useGravity = use;
    if (record) record->solid.world->ApplyGravity(*record);
}

void RigidBody::SetDetectCollisions(bool detect) {
    if (detect == detectCollisions) return;
    detectCollisions = detect;
    if (!record) return;
    // A body has a solid and a trigger side in the world, and pairs already found for either were
    // filtered under the old setting.
    record->solid.world->RefilterPairsOf(record->solid);
    record->solid.world->RefilterPairsOf(record->trigger);
}

Vec3 RigidBody::Velocity() const { return record ? ToVec3(record->Rigid().getLinearVelocity()) : Vec3(0.0f); }

// Goes by the record's flag, not the component's, so a body just switched from kinematic still
// ignores this until the world has taken in the switch.
void RigidBody::SetVelocity(const Vec3& unitsPerSecond) {
    if (!record || record->kinematic) return;
    record->Rigid().setLinearVelocity(ToBt(unitsPerSecond));
    record->solid.world->Recover(*record);
}

Vec3 RigidBody::AngularVelocity() const { return record ? ToVec3(record->Rigid().getAngularVelocity()) : Vec3(0.0f); }

void RigidBody::SetAngularVelocity(const Vec3& radiansPerSecond) {
    if (!record || record->kinematic) return;
    record->Rigid().setAngularVelocity(ToBt(radiansPerSecond));
    record->solid.world->Recover(*record);
}

// Adds the turn about the centre of mass to its travel: a spin of (0, 2, 0) at an offset of (1, 0,
// 0) adds (0, 0, -2).
Vec3 RigidBody::PointVelocity(const Vec3& worldPoint) const {
    return Velocity() + glm::cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

Vec3 RigidBody::Position() const {
    return record ? record->solid.world->NodePose(*record).position : Owner().Position();
}

Quat RigidBody::Rotation() const {
    return record ? record->solid.world->NodePose(*record).rotation : Owner().Rotation();
}

// Starts from the simulated pose and replaces only the position, so the rotation is that of the
// physics and not of the blended transform.
void RigidBody::SetPosition(const Vec3& p) {
    if (!record) return Owner().SetPosition(p);
    Pose pose = record->solid.world->NodePose(*record);
    pose.position = p;
    record->ownsTransform = true;
    record->solid.world->TeleportTo(*record, pose);
}

void RigidBody::SetRotation(const Quat& q) {
    if (!record) return Owner().SetRotation(q);
    Pose pose = record->solid.world->NodePose(*record);
    pose.rotation = math::Normalised(q);
    record->ownsTransform = true;
    record->solid.world->TeleportTo(*record, pose);
}

void RigidBody::MovePosition(const Vec3& p) {
    if (!record || record->broken) return SetPosition(p);
    if (!Finite(p, "MovePosition", *this)) return;
    // The first move seeds the target with the present pose, and later ones change only their own
    // half. MovePosition and MoveRotation can thus be combined in either order, and a repeated
    // call replaces the earlier target. The test must come before `hasMove` is set.
    if (!record->hasMove) record->moveTarget = record->solid.world->NodePose(*record);
    record->hasMove = true;
    record->solid.world->Wake(*record);
    record->ownsTransform = true;
    record->moveTarget.position = p;
}

void RigidBody::MoveRotation(const Quat& q) {
    if (!record || record->broken) return SetRotation(q);
    // Unlike MovePosition, this drops a bad value without a warning.
    if (!math::IsFinite(q)) return;
    if (!record->hasMove) record->moveTarget = record->solid.world->NodePose(*record);
    record->hasMove = true;
    record->solid.world->Wake(*record);
    record->ownsTransform = true;
    record->moveTarget.rotation = math::Normalised(q);
}

void RigidBody::AddForce(const Vec3& force, ForceMode mode) {
    // Both flags are tested because they differ between SetIsKinematic and the step that takes it
    // in; a push counts only when both say simulated.
    if (!record || record->kinematic || isKinematic || !Finite(force, "AddForce", *this)) return;
    switch (mode) {
        case ForceMode::Force: record->pendingForce += force; break;
        case ForceMode::Acceleration: record->pendingAcceleration += force; break;
        // Turned into a velocity at the call, with the inverse mass Bullet holds then: an impulse
        // of 10 on a 2 kg body adds 5 units/s.
        case ForceMode::Impulse: record->pendingVelocity += force * record->Rigid().getInvMass(); break;
        case ForceMode::VelocityChange: record->pendingVelocity += force; break;
    }
}

void RigidBody::AddRelativeForce(const Vec3& force, ForceMode mode) { AddForce(Rotation() * force, mode); }

void RigidBody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    // Mass-free modes push as if with this body's mass, so that the turn matches the shove.
    Vec3 f = force;
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // A VelocityChange of 3 on a 2 kg body becomes an impulse of 6, which AddForce divides
        // back to 3, while the torque below gets the full 6 and is resisted by the inertia.
        f *= mass;
        mode = mode == ForceMode::Acceleration ? ForceMode::Force : ForceMode::Impulse;
    }
    AddForce(f, mode);
    // The lever arm runs from the centre of mass, so a push exactly there gives no turn.
    AddTorque(glm::cross(worldPoint - WorldCenterOfMass(), f), mode);
}

void RigidBody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (!record || record->kinematic || isKinematic || !Finite(torque, "AddTorque", *this)) return;
    const btMatrix3x3& inverseInertia = record->Rigid().getInvInertiaTensorWorld();
    switch (mode) {
        case ForceMode::Force: record->pendingTorque += torque; break;
        case ForceMode::Acceleration: record->pendingAngularAcceleration += torque; break;
        // The tensor is in world axes for the body's present rotation, as is the torque, so the
        // two multiply directly.
        case ForceMode::Impulse: record->pendingAngularVelocity += ToVec3(inverseInertia * ToBt(torque)); break;
        case ForceMode::VelocityChange: record->pendingAngularVelocity += torque; break;
    }
}

void RigidBody::AddRelativeTorque(const Vec3& torque, ForceMode mode) { AddTorque(Rotation() * torque, mode); }

void RigidBody::AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    Vec3 center = WorldCenterOfMass();
    float distance = glm::length(center - position);
    if (radius > 0.0f && distance > radius) return;
    // With force 100 and radius 10, a centre 4 away gets 60. The distance is to the true position,
    // and the lowered point affects only the direction.
    float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    Vec3 away = center - (position - math::kUp * upwardsModifier);
    // A centre right on the lowered point has no direction to normalise, so it is pushed straight
    // up. Otherwise, a blast 3 to the side with a modifier of 4 pushes along (0.6, 0.8).
    Vec3 direction = glm::length(away) > 1e-6f ? glm::normalize(away) : math::kUp;
    AddForce(direction * (force * falloff), mode);
}

}  // namespace engine
