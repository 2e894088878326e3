// Joints: six-way constraints between two bodies (or a body and the world), their limits, the slerp drive and
// projection.

#include <algorithm>

#include "engine/physics/physics_internal.h"
#include "engine/platform/log.h"

namespace engine {

namespace {
// How much of a hard limit's error the solver closes in one sub-step.
constexpr float kHardLimitErp = 0.2f;
constexpr float kTiny = 1e-6f;

Quat JointBasis(const Vec3& primary, const Vec3& secondary) {
    Vec3 x = glm::length(primary) > kTiny ? glm::normalize(primary) : math::kRight;
    Vec3 y = secondary - x * glm::dot(x, secondary);
    if (glm::length(y) < kTiny) {
        Vec3 helper = std::abs(x.y) < 0.9f ? math::kUp : math::kForward;
        y = helper - x * glm::dot(x, helper);
    }
    y = glm::normalize(y);
    return glm::quat_cast(Mat3(x, y, glm::cross(x, y)));
}

Vec3 SafeDivide(const Vec3& v, const Vec3& by) {
    return {by.x != 0.0f ? v.x / by.x : 0.0f, by.y != 0.0f ? v.y / by.y : 0.0f, by.z != 0.0f ? v.z / by.z : 0.0f};
}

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

/// How far outside its limit an axis is (0 inside), as the push back: positive means towards higher values.
float Overshoot(float position, const AxisLimit& limit) {
    if (position > limit.hi) return limit.hi - position;
    if (position < limit.lo) return limit.lo - position;
    return 0.0f;
}
}  // namespace

void PhysicsWorld::Impl::AddJoint(Joint& component) {
    auto record = std::make_unique<JointRecord>();
    record->world = this;
    record->component = &component;
    record->wantsBody = component.connectedBody.Get() != nullptr;
    component.record = record.get();
    joints.push_back(std::move(record));
}

void PhysicsWorld::Impl::RemoveJoint(Joint& component) {
    JointRecord* r = component.record;
    if (!r) return;
    DestroyConstraint(*r);
    std::erase_if(joints, [r](const auto& p) { return p.get() == r; });
    component.record = nullptr;
}

void PhysicsWorld::Impl::DestroyConstraint(JointRecord& j) {
    if (j.inWorld) world.removeConstraint(j.constraint.get());
    j.inWorld = false;
    if (j.blocksCollision) BlockPair(*j.owner, *j.connected, false);
    j.blocksCollision = false;
    j.constraint.reset();
    j.owner = j.connected = nullptr;
    j.limitsDirty = true;
}

void PhysicsWorld::Impl::SyncJoints() {
    for (auto& up : joints) {
        JointRecord& j = *up;
        if (!j.constraint && !BuildConstraint(j)) continue;
        bool ready = j.owner->solid.inWorld && (!j.connected || j.connected->solid.inWorld);
        if (!j.inWorld && ready) {
            world.addConstraint(j.constraint.get(), false);
            j.inWorld = true;
        }
        if (j.limitsDirty) ApplyLimits(j);
    }
}

bool PhysicsWorld::Impl::BuildConstraint(JointRecord& j) {
    Joint& c = *j.component;
    const RigidBody* own = c.Owner().GetComponent<RigidBody>();
    if (!own || !own->record || own->record->broken) return false;
    RigidBody* other = c.connectedBody.Get();
    if (other) j.wantsBody = true;
    if (!other && j.wantsBody) return false;  // its body has gone: hold nothing rather than the world
    if (other && (other == own || !other->record || other->record->broken)) return false;
    BodyRecord& b = *own->record;
    BodyRecord* a = other ? other->record : nullptr;

    Pose nodeB = NodePose(b);
    Vec3 anchorWorld = nodeB.position + nodeB.rotation * (c.Owner().LossyScale() * c.anchor);
    btQuaternion frame = ToBt(nodeB.rotation * JointBasis(c.axis, c.secondaryAxis));
    Vec3 connectedWorld = anchorWorld;
    if (a) {
        Pose nodeA = NodePose(*a);
        Vec3 scaleA = other->Owner().LossyScale();
        if (c.autoConfigureConnectedAnchor)
            c.connectedAnchor = SafeDivide(glm::inverse(nodeA.rotation) * (anchorWorld - nodeA.position), scaleA);
        else
            connectedWorld = nodeA.position + nodeA.rotation * (scaleA * c.connectedAnchor);
    } else if (c.autoConfigureConnectedAnchor) {
        c.connectedAnchor = anchorWorld;
    } else {
        connectedWorld = c.connectedAnchor;
    }
    btRigidBody& rbA = a ? a->Rigid() : btTypedConstraint::getFixedBody();
    btTransform inA = rbA.getWorldTransform().inverse() * btTransform(frame, ToBt(connectedWorld));
    btTransform inB = b.Rigid().getWorldTransform().inverse() * btTransform(frame, ToBt(anchorWorld));
    // The connected body is Bullet's A, so that angles read as this body's turn relative to it.
    j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(rbA, b.Rigid(), inA, inB, RO_XYZ);
    j.owner = &b;
    j.connected = a;
    j.limitsDirty = true;
    if (a && !c.enableCollision) {
        BlockPair(b, *a, true);
        j.blocksCollision = true;
    }
    return true;
}

AxisLimit PhysicsWorld::Impl::LimitOf(const Joint& c, int i) {
    AxisLimit a;
    a.motion = i < 3 ? c.LinearMotion(i) : c.AngularMotion(i - 3);
    if (a.motion == JointMotion::Free) {
        a.lo = 1.0f;  // Bullet's way of saying free: low above high
        a.hi = -1.0f;
    } else if (a.motion == JointMotion::Limited && i < 3) {
        a.hi = std::max(0.0f, c.linearLimit.limit);
        a.lo = -a.hi;
        a.bounce = c.linearLimit.bounciness;
        a.spring = c.linearLimitSpring;
    } else if (a.motion == JointMotion::Limited && i == 3) {
        a.lo = c.lowAngularXLimit.limit * math::kDegToRad;
        a.hi = c.highAngularXLimit.limit * math::kDegToRad;
        a.bounce = std::max(c.lowAngularXLimit.bounciness, c.highAngularXLimit.bounciness);
        a.spring = c.angularXLimitSpring;
    } else if (a.motion == JointMotion::Limited) {
        const SoftJointLimit& limit = i == 4 ? c.angularYLimit : c.angularZLimit;
        a.hi = std::abs(limit.limit) * math::kDegToRad;
        a.lo = -a.hi;
        a.bounce = limit.bounciness;
        a.spring = c.angularYZLimitSpring;
    }
    return a;
}

void PhysicsWorld::Impl::ApplyLimits(JointRecord& j) {
    btGeneric6DofSpring2Constraint& k = *j.constraint;
    for (int i = 0; i < 6; ++i) {
        AxisLimit limit = LimitOf(*j.component, i);
        // A soft limit is left free here and pushed back by PushSoftLimits instead: Bullet's own softness
        // (constraint force mixing) blows up with the soft springs a designer wants.
        if (limit.Soft()) limit.lo = 1.0f, limit.hi = -1.0f;
        // Bullet reads a turn the other way round from math::AngleAxis.
        if (i >= 3)
            k.setLimitReversed(i, limit.lo, limit.hi);
        else
            k.setLimit(i, limit.lo, limit.hi);
        k.setBounce(i, limit.bounce);
        k.setParam(BT_CONSTRAINT_STOP_ERP, kHardLimitErp, i);
        k.setParam(BT_CONSTRAINT_STOP_CFM, 0.0f, i);
    }
    j.limitsDirty = false;
}

void PhysicsWorld::Impl::PushSoftLimits(JointRecord& j, float h) {
    btGeneric6DofSpring2Constraint& k = *j.constraint;
    btRigidBody& rbA = k.getRigidBodyA();
    btRigidBody& rbB = k.getRigidBodyB();
    bool pushA = j.connected && j.connected->IsDynamic();
    bool calculated = false;
    for (int i = 0; i < 6; ++i) {
        AxisLimit limit = LimitOf(*j.component, i);
        if (!limit.Soft()) continue;
        if (i < 3) {
            btTransform fa = FrameA(k), fb = FrameB(k);
            btVector3 n = fa.getBasis().getColumn(i);
            float error = Overshoot((fb.getOrigin() - fa.getOrigin()).dot(n), limit);
            if (error == 0.0f) continue;
            btVector3 ra = fa.getOrigin() - rbA.getCenterOfMassPosition();
            btVector3 rb = fb.getOrigin() - rbB.getCenterOfMassPosition();
            float speed = (rbB.getVelocityInLocalPoint(rb) - rbA.getVelocityInLocalPoint(ra)).dot(n);
            float inverseMass =
                rbA.computeImpulseDenominator(fa.getOrigin(), n) + rbB.computeImpulseDenominator(fb.getOrigin(), n);
            float push = SpringPush(limit.spring.spring, limit.spring.damper, error, speed, inverseMass, h);
            rbB.applyForce(n * push, rb);
            if (pushA) rbA.applyForce(-n * push, ra);
        } else {
            if (!calculated) k.calculateTransforms();
            calculated = true;
            btVector3 axis = k.getAxis(i - 3);
            float error = Overshoot(-k.getAngle(i - 3), limit);
            if (error == 0.0f) continue;
            float speed = (rbB.getAngularVelocity() - rbA.getAngularVelocity()).dot(axis);
            float inverseInertia =
                rbA.computeAngularImpulseDenominator(axis) + rbB.computeAngularImpulseDenominator(axis);
            float push = SpringPush(limit.spring.spring, limit.spring.damper, error, speed, inverseInertia, h);
            rbB.applyTorque(axis * push);
            if (pushA) rbA.applyTorque(-axis * push);
        }
    }
}

void PhysicsWorld::Impl::PushJoints(float h) {
    for (auto& up : joints) {
        if (!up->inWorld) continue;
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
    Quat qa = ToQuat(FrameA(k).getRotation());
    Quat qb = ToQuat(FrameB(k).getRotation());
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
        if (!j.inWorld || !j.component->projection) continue;
        btGeneric6DofSpring2Constraint& k = *j.constraint;
        btVector3 gap = FrameA(k).getOrigin() - FrameB(k).getOrigin();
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

void PhysicsWorld::Impl::TakeJointsOut(const BodyRecord& body) {
    for (auto& j : joints)
        if (j->inWorld && (j->owner == &body || j->connected == &body)) {
            world.removeConstraint(j->constraint.get());
            j->inWorld = false;
        }
}

void PhysicsWorld::Impl::DestroyJointsOf(const BodyRecord& body) {
    for (auto& j : joints)
        if (j->constraint && (j->owner == &body || j->connected == &body)) DestroyConstraint(*j);
}

void PhysicsWorld::Impl::ShiftJointFrames(const BodyRecord& body, const Vec3& oldCom) {
    btVector3 shift = ToBt(body.comLocal - oldCom);
    if (shift.isZero()) return;
    for (auto& j : joints) {
        if (!j->constraint) continue;
        if (j->owner == &body) j->constraint->getFrameOffsetB().getOrigin() -= shift;
        if (j->connected == &body) j->constraint->getFrameOffsetA().getOrigin() -= shift;
    }
}

}  // namespace engine
