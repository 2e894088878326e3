// Joints: six-way constraints between two bodies (or a body and the world), made, limited and unmade.

#include <algorithm>

#include "engine/physics/physics_internal.h"

namespace engine {

namespace {
// How much of a hard limit's error the solver closes in one sub-step.
constexpr float kHardLimitErp = 0.2f;
constexpr float kTiny = 1e-6f;

// Makes a right-handed frame with X along `primary` and Y along the part of `secondary` at right
// angles to it. The inputs need be neither unit length nor perpendicular: a zero `primary` falls
// back to kRight, and a `secondary` that is zero or parallel to X is replaced by a reference axis.
Quat JointBasis(const Vec3& primary, const Vec3& secondary) {
    Vec3 x = glm::length(primary) > kTiny ? glm::normalize(primary) : math::kRight;
    Vec3 y = secondary - x * glm::dot(x, secondary);
    if (glm::length(y) < kTiny) {
        // The reference must not lie along x itself. While |x.y| is below 0.9, up keeps a
        // perpendicular part longer than 0.43, so the normalize below never divides by almost
        // nothing.
        Vec3 reference = std::abs(x.y) < 0.9f ? math::kUp : math::kForward;
        y = reference - x * glm::dot(x, reference);
    }
    y = glm::normalize(y);
    return glm::quat_cast(Mat3(x, y, glm::cross(x, y)));
}

// An axis of zero scale gives 0 instead of infinity: (6, 4, 5) by (2, 0, 1) is (3, 0, 5).
Vec3 SafeDivide(const Vec3& v, const Vec3& by) {
    return {by.x != 0.0f ? v.x / by.x : 0.0f, by.y != 0.0f ? v.y / by.y : 0.0f, by.z != 0.0f ? v.z / by.z : 0.0f};
}

}  // namespace

// Only registers the joint. SyncJoints makes the constraint later, once both bodies have records
// to build it from.
void PhysicsWorld::Impl::AddJoint(Joint& component) {
    auto record = std::make_unique<JointRecord>();
    record->world = this;
    record->component = &component;
    // Remembered because connectedBody may read null later: this tells a joint to the world from
    // one whose body has gone.
    record->wantsBody = component.connectedBody.Get() != nullptr;
    component.record = record.get();
    joints.push_back(std::move(record));
}

void PhysicsWorld::Impl::RemoveJoint(Joint& component) {
    JointRecord* r = component.record;
    if (!r) return;
    // Must come before the erase, which frees the constraint while Bullet's world may still point
    // at it.
    DestroyConstraint(*r);
    std::erase_if(joints, [r](const auto& p) { return p.get() == r; });
    component.record = nullptr;
}

// The record stays in `joints`, so the next SyncJoints tries to build it again. Does no harm to a
// record that has no constraint.
void PhysicsWorld::Impl::DestroyConstraint(JointRecord& j) {
    if (j.inWorld) world.removeConstraint(j.constraint.get());
    j.inWorld = false;
    // Needs owner and connected, so it runs before they are cleared. The flag is set only for
    // joints with a connected body.
    if (j.blocksCollision) BlockPair(*j.owner, *j.connected, false);
    j.blocksCollision = false;
    j.constraint.reset();
    j.owner = j.connected = nullptr;
    j.limitsDirty = true;
}

void PhysicsWorld::Impl::SyncJoints() {
    for (auto& up : joints) {
        JointRecord& j = *up;
        // A joint that can't be built yet is simply tried again at each sync.
        if (!j.constraint && !BuildConstraint(j)) continue;
        bool ready = j.owner->solid.inWorld && (!j.connected || j.connected->solid.inWorld);
        if (!j.inWorld && ready) {
            // The false leaves Bullet's own filtering of linked bodies off, as BlockPair decides
            // whether the two collide.
            world.addConstraint(j.constraint.get(), false);
            j.inWorld = true;
        }
        if (j.limitsDirty) ApplyLimits(j);
    }
}

// Returns false, with the record still lacking a constraint, when either body can't be used.
// Otherwise it takes the bodies' present poses as the joint's rest pose.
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
        // The inverse of the branch below, so both anchors start at the same point. With the
        // connected body at x = 10, unrotated and scaled by 2, a world anchor at x = 14 is stored
        // as 2, and 10 + 2 * 2 leads back to 14.
        if (c.autoConfigureConnectedAnchor)
            c.connectedAnchor = SafeDivide(glm::inverse(nodeA.rotation) * (anchorWorld - nodeA.position), scaleA);
        else
            connectedWorld = nodeA.position + nodeA.rotation * (scaleA * c.connectedAnchor);
    } else if (c.autoConfigureConnectedAnchor) {
        // Without a connected body, connectedAnchor is in world space.
        c.connectedAnchor = anchorWorld;
    } else {
        connectedWorld = c.connectedAnchor;
    }
    btRigidBody& rbA = a ? a->Rigid() : btTypedConstraint::getFixedBody();
    // Both frames get the same world rotation, so the joint's angles start at zero. Bullet's body
    // transforms sit at the centre of mass, hence these offsets are measured from there, and
    // ShiftJointFrames must follow when it moves.
    btTransform inA = rbA.getWorldTransform().inverse() * btTransform(frame, ToBt(connectedWorld));
    btTransform inB = b.Rigid().getWorldTransform().inverse() * btTransform(frame, ToBt(anchorWorld));
    // The connected body is Bullet's A, so that angles read as this body's turn relative to it.
    j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(rbA, b.Rigid(), inA, inB, RO_XYZ);
    j.owner = &b;
    j.connected = a;
    j.limitsDirty = true;
    ApplySolverIterations(j);
    if (a && !c.enableCollision) {
        BlockPair(b, *a, true);
        j.blocksCollision = true;
    }
    return true;
}

// Axes 0..2 are linear, 3..5 angular and turned from degrees into radians: an angularYLimit of 30
// gives -0.524 to 0.524 for axis 4. A motion that is neither Free nor Limited keeps AxisLimit's
// defaults.
AxisLimit PhysicsWorld::Impl::LimitOf(const Joint& c, int i) {
    AxisLimit a;
    a.motion = i < 3 ? c.LinearMotion(i) : c.AngularMotion(i - 3);
    if (a.motion == JointMotion::Free) {
        a.lo = 1.0f;  // Bullet's way of saying free: low above high
        a.hi = -1.0f;
    } else if (a.motion == JointMotion::Limited && i < 3) {
        // A negative linear limit counts as zero, while the Y and Z angles below go by size, so
        // -30 means 30 either way.
        a.hi = std::max(0.0f, c.linearLimit.limit);
        a.lo = -a.hi;
        a.bounce = c.linearLimit.bounciness;
        a.spring = c.linearLimitSpring;
    } else if (a.motion == JointMotion::Limited && i == 3) {
        a.lo = c.lowAngularXLimit.limit * math::kDegToRad;
        a.hi = c.highAngularXLimit.limit * math::kDegToRad;
        // There is one bounce per axis, so the livelier of the two ends decides.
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

// Packs the soft axes at the front: with axes 1 and 4 soft, outAxes starts 1, 4 and the result is
// 2. Entries past the count are left untouched.
int PhysicsWorld::Impl::SoftLimitsOf(const Joint& joint, AxisLimit (&outLimits)[6], int (&outAxes)[6]) {
    int count = 0;
    for (int i = 0; i < 6; ++i) {
        AxisLimit limit = LimitOf(joint, i);
        if (!limit.Soft()) continue;
        outAxes[count] = i;
        outLimits[count++] = limit;
    }
    return count;
}

// Needs a constraint. Also stores the soft limits in the record, where PushSoftLimits reads them
// while limitsDirty is false.
void PhysicsWorld::Impl::ApplyLimits(JointRecord& j) {
    btGeneric6DofSpring2Constraint& k = *j.constraint;
    j.softLimitCount = SoftLimitsOf(*j.component, j.softLimits, j.softAxes);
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
        // An axis 0.1 past a hard limit is brought back by about 0.02 a sub-step; zero force
        // mixing keeps the stop rigid.
        k.setParam(BT_CONSTRAINT_STOP_ERP, kHardLimitErp, i);
        k.setParam(BT_CONSTRAINT_STOP_CFM, 0.0f, i);
    }
    j.limitsDirty = false;
}

void PhysicsWorld::Impl::ApplySolverIterations(JointRecord& j) {
    // Nothing is lost by returning here, since BuildConstraint calls this again for each
    // constraint it makes.
    if (!j.constraint) return;
    // Bullet's way of saying the world's own count is -1.
    int rounds = j.component->SolverIterations();
    j.constraint->setOverrideNumSolverIterations(rounds > 0 ? rounds : -1);
}

// Keeps the constraints, their frames and any blocked pair; SyncJoints puts them back once their
// bodies are in the world again.
void PhysicsWorld::Impl::TakeJointsOut(const BodyRecord& body) {
    for (auto& j : joints)
        if (j->inWorld && (j->owner == &body || j->connected == &body)) {
            world.removeConstraint(j->constraint.get());
            j->inWorld = false;
        }
}

// Asks for a constraint rather than inWorld, so joints that TakeJointsOut has already lifted out
// are destroyed too.
void PhysicsWorld::Impl::DestroyJointsOf(const BodyRecord& body) {
    for (auto& j : joints)
        if (j->constraint && (j->owner == &body || j->connected == &body)) DestroyConstraint(*j);
}

// Call with body.comLocal already updated. Keeps anchors where they are on the body: if the centre
// of mass goes from y = 0 to y = 1, an offset of y = 3 becomes 2.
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
