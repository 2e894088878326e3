// What joints do besides Bullet's hard limits: soft limits and the slerp drive push the bodies before each solve,
// and projection puts a body back when a joint has come too far apart.

#include <algorithm>

#include "engine/physics/physics_internal.h"

namespace engine {

namespace {
constexpr float kTiny = 1e-6f;

// Explicit springs stay stable while stiffness * h² / mass is below this, and damping while damping * h / mass
// is below one: beyond, they are held there, as Bullet does with its own springs.
constexpr float kMaxSpringStep = 0.25f;
constexpr float kMaxDamperStep = 1.0f;

float SafeStiffness(float stiffness, float inverseMass, float h) {
    return inverseMass > 0.0f ? std::min(stiffness, kMaxSpringStep / (h * h * inverseMass)) : stiffness;
}
float SafeDamping(float damping, float inverseMass, float h) {
    return inverseMass > 0.0f ? std::min(damping, kMaxDamperStep / (h * inverseMass)) : damping;
}

/// A spring and damper along one direction, of a pair whose inverse mass along it is `inverseMass`. At rest it
/// pushes exactly stiffness * error, so that a load settles where it should.
float SpringPush(float stiffness, float damping, float error, float speed, float inverseMass, float h) {
    return SafeStiffness(stiffness, inverseMass, h) * error - SafeDamping(damping, inverseMass, h) * speed;
}

btTransform FrameA(const btGeneric6DofSpring2Constraint& c) {
    return c.getRigidBodyA().getWorldTransform() * c.getFrameOffsetA();
}
btTransform FrameB(const btGeneric6DofSpring2Constraint& c) {
    return c.getRigidBodyB().getWorldTransform() * c.getFrameOffsetB();
}
// Where each frame's origin is, as FrameA and FrameB find it, without turning their axes.
btVector3 AnchorA(const btGeneric6DofSpring2Constraint& c) {
    return c.getRigidBodyA().getWorldTransform()(c.getFrameOffsetA().getOrigin());
}
btVector3 AnchorB(const btGeneric6DofSpring2Constraint& c) {
    return c.getRigidBodyB().getWorldTransform()(c.getFrameOffsetB().getOrigin());
}

// Which way each frame faces, as FrameA and FrameB would say, without placing their origins.
btQuaternion TurnA(const btGeneric6DofSpring2Constraint& c) {
    btQuaternion q;
    (c.getRigidBodyA().getWorldTransform().getBasis() * c.getFrameOffsetA().getBasis()).getRotation(q);
    return q;
}
btQuaternion TurnB(const btGeneric6DofSpring2Constraint& c) {
    btQuaternion q;
    (c.getRigidBodyB().getWorldTransform().getBasis() * c.getFrameOffsetB().getBasis()).getRotation(q);
    return q;
}

/// How far outside its limit an axis is (0 inside), as the push back: positive means towards higher values.
float Overshoot(float position, const AxisLimit& limit) {
    if (position > limit.hi) return limit.hi - position;
    if (position < limit.lo) return limit.lo - position;
    return 0.0f;
}

/// Along the joint's `axis` (0..2): a force at the anchors, on B and, when it is simulated (`both`), back on A.
void PushBack(btGeneric6DofSpring2Constraint& k, int axis, const AxisLimit& limit, bool both, float h) {
    btRigidBody& rbA = k.getRigidBodyA();
    btRigidBody& rbB = k.getRigidBodyB();
    btTransform fa = FrameA(k), fb = FrameB(k);
    btVector3 n = fa.getBasis().getColumn(axis);
    float error = Overshoot((fb.getOrigin() - fa.getOrigin()).dot(n), limit);
    if (error == 0.0f) return;
    btVector3 ra = fa.getOrigin() - rbA.getCenterOfMassPosition();
    btVector3 rb = fb.getOrigin() - rbB.getCenterOfMassPosition();
    float speed = (rbB.getVelocityInLocalPoint(rb) - rbA.getVelocityInLocalPoint(ra)).dot(n);
    float inverseMass =
        rbA.computeImpulseDenominator(fa.getOrigin(), n) + rbB.computeImpulseDenominator(fb.getOrigin(), n);
    float push = SpringPush(limit.spring.spring, limit.spring.damper, error, speed, inverseMass, h);
    rbB.applyForce(n * push, rb);
    if (both) rbA.applyForce(-n * push, ra);
}

/// About the joint's `axis` (0..2), from angles Bullet has just calculated.
void TurnBack(btGeneric6DofSpring2Constraint& k, int axis, const AxisLimit& limit, bool both, float h) {
    btRigidBody& rbA = k.getRigidBodyA();
    btRigidBody& rbB = k.getRigidBodyB();
    btVector3 about = k.getAxis(axis);
    float error = Overshoot(-k.getAngle(axis), limit);  // Bullet's sense is the opposite of math::AngleAxis
    if (error == 0.0f) return;
    float speed = (rbB.getAngularVelocity() - rbA.getAngularVelocity()).dot(about);
    float inverseInertia = rbA.computeAngularImpulseDenominator(about) + rbB.computeAngularImpulseDenominator(about);
    float push = SpringPush(limit.spring.spring, limit.spring.damper, error, speed, inverseInertia, h);
    rbB.applyTorque(about * push);
    if (both) rbA.applyTorque(-about * push);
}
}  // namespace

void PhysicsWorld::Impl::PushSoftLimits(JointRecord& j, float h) {
    // The soft limits as Bullet was last given them, unless the joint changed them since: then as they are now.
    AxisLimit fresh[6];
    int freshAxes[6];
    const AxisLimit* limits = j.softLimits;
    const int* axes = j.softAxes;
    int count = j.softLimitCount;
    if (j.limitsDirty) {
        count = SoftLimitsOf(*j.component, fresh, freshAxes);
        limits = fresh;
        axes = freshAxes;
    }
    btGeneric6DofSpring2Constraint& k = *j.constraint;
    bool both = j.connected && j.connected->IsDynamic();
    bool calculated = false;
    for (int n = 0; n < count; ++n) {
        const int i = axes[n];
        if (i >= 3 && !calculated) {
            k.calculateTransforms();
            calculated = true;
        }
        if (i < 3)
            PushBack(k, i, limits[n], both, h);
        else
            TurnBack(k, i - 3, limits[n], both, h);
    }
}

void PhysicsWorld::Impl::PushJoints(float h) {
    for (auto& up : joints) {
        // A push on bodies that are not simulated moves nothing, and Bullet would hold it for them until they are:
        // a resting figure's joints cost nothing and store nothing.
        if (!up->inWorld || !up->MovesABody()) continue;
        PushSoftLimits(*up, h);
        Drive(*up, h);
    }
}

void PhysicsWorld::Impl::Drive(JointRecord& j, float h) {
    const JointDrive& drive = j.component->slerpDrive;
    if (drive.spring <= 0.0f && drive.damper <= 0.0f) return;
    btGeneric6DofSpring2Constraint& k = *j.constraint;
    btRigidBody& rbA = k.getRigidBodyA();
    btRigidBody& rbB = k.getRigidBodyB();
    Quat qa = ToQuat(TurnA(k));
    Quat qb = ToQuat(TurnB(k));
    // The turn, in A's joint frame, that would bring this body's frame onto the target; then in the world.
    Quat error = j.component->targetRotation * glm::inverse(glm::inverse(qa) * qb);
    if (error.w < 0.0f) error = -error;
    Vec3 axis(error.x, error.y, error.z);
    float sinHalf = glm::length(axis);
    Vec3 turn = sinHalf > kTiny ? qa * (axis / sinHalf * (2.0f * std::atan2(sinHalf, error.w))) : Vec3(0.0f);
    Vec3 spin = ToVec3(rbB.getAngularVelocity() - rbA.getAngularVelocity());
    // SpringPush on all three axes at once, made safe with the inertia along the way it acts.
    Vec3 raw = drive.spring * turn - drive.damper * spin;
    float rawLength = glm::length(raw);
    if (rawLength < kTiny) return;
    btVector3 dir = ToBt(raw / rawLength);
    float inverseInertia = rbA.computeAngularImpulseDenominator(dir) + rbB.computeAngularImpulseDenominator(dir);
    Vec3 torque =
        SafeStiffness(drive.spring, inverseInertia, h) * turn - SafeDamping(drive.damper, inverseInertia, h) * spin;
    float length = glm::length(torque);
    if (length > drive.maximumForce) torque *= drive.maximumForce / length;
    rbB.applyTorque(ToBt(torque));
    if (j.connected && j.connected->IsDynamic()) rbA.applyTorque(ToBt(-torque));
}

void PhysicsWorld::Impl::ProjectJoints() {
    for (auto& up : joints) {
        JointRecord& j = *up;
        if (!j.inWorld || !j.component->projection || !j.MovesABody()) continue;
        btGeneric6DofSpring2Constraint& k = *j.constraint;
        btVector3 gap = AnchorA(k) - AnchorB(k);
        btScalar distance = gap.length();
        float allowed = std::max(0.0f, j.component->projectionDistance);
        if (distance <= allowed) continue;
        btVector3 shift = gap * ((distance - allowed) / distance);
        btRigidBody* moved = j.owner->IsDynamic() ? &k.getRigidBodyB() : nullptr;
        if (!moved && j.connected && j.connected->IsDynamic()) {
            moved = &k.getRigidBodyA();
            shift = -shift;
        }
        if (!moved) continue;
        btTransform t = moved->getWorldTransform();
        t.setOrigin(t.getOrigin() + shift);
        moved->setWorldTransform(t);
        moved->setInterpolationWorldTransform(t);
    }
}

}  // namespace engine
