// One physics step: bring Bullet up to date, push, sweep the kinematic bodies through two solves, collect the
// touches. And the frame's interpolation of transforms.

#include <algorithm>
#include <chrono>
#include <cstring>

#include "engine/physics/physics_internal.h"

namespace engine {

namespace {
constexpr int kSubSteps = kSubStepsPerStep;

/// Whether placing a kinematic body at `pose` would leave Bullet's record of it exactly as it is.
bool AlreadyAt(const btRigidBody& rb, const btTransform& pose) {
    return SameBits(rb.getWorldTransform(), pose) && SameBits(rb.getInterpolationWorldTransform(), pose) &&
           SameBits(rb.getInterpolationLinearVelocity(), rb.getLinearVelocity()) &&
           SameBits(rb.getInterpolationAngularVelocity(), rb.getAngularVelocity());
}

float DragFactor(float perSecond, float dt) { return std::max(0.0f, 1.0f - perSecond * dt); }
}  // namespace

btScalar DepenetrationLimitedSolver::solveGroup(btCollisionObject** bodies, int numBodies,
                                                btPersistentManifold** manifolds, int numManifolds,
                                                btTypedConstraint** constraints, int numConstraints,
                                                const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                                btDispatcher* dispatcher) {
    // The solver closes a depth d at d * erp / dt; hiding depth beyond what the bodies allow caps that speed.
    btScalar erp = std::max(info.m_erp, info.m_erp2);
    for (int i = 0; i < numManifolds; ++i) {
        btPersistentManifold& m = *manifolds[i];
        float limit = PhysicsWorld::kInfinity;
        for (const btCollisionObject* o : {m.getBody0(), m.getBody1()}) {
            const Holder* h = HolderOf(o);
            if (h && h->body && h->body->IsDynamic())
                limit = std::min(limit, h->body->component->MaxDepenetrationVelocity());
        }
        if (!(limit < PhysicsWorld::kInfinity)) continue;
        btScalar deepest = -limit * info.m_timeStep / erp;
        for (int p = 0; p < m.getNumContacts(); ++p) {
            btManifoldPoint& point = m.getContactPoint(p);
            if (point.m_distance1 < deepest) point.m_distance1 = deepest;
        }
    }
    return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds, constraints,
                                                           numConstraints, info, debugDrawer, dispatcher);
}

void PhysicsWorld::Impl::Sync() {
    if (attachmentsDirty) ResolveAttachments();
    // A still body is woken by a change of kind, so the awake ones are all that may have changed, in the order
    // they joined (the order Bullet is given them back in).
    if (awakeDirty) RefreshAwake();
    for (size_t i = 0; i < awake.size(); ++i)
        if (!awake[i]->broken && awake[i]->component->IsKinematic() != awake[i]->kinematic) SwitchKinematic(*awake[i]);
    PollColliders();
    for (auto& b : bodies)
        if (b->solid.dirty || b->trigger.dirty) RebuildBody(*b);
    for (auto& c : colliders)
        if (c->own && c->own->dirty) RebuildHolder(*c->own);
    SyncJoints();
    if (depthOrderDirty) {
        bodiesByDepth.clear();
        for (auto& b : bodies) bodiesByDepth.push_back(b.get());
        std::stable_sort(bodiesByDepth.begin(), bodiesByDepth.end(),
                         [](const BodyRecord* a, const BodyRecord* b) { return a->depth < b->depth; });
        depthOrderDirty = false;
        awakeDirty = true;
    }
    if (awakeDirty) RefreshAwake();
}

void PhysicsWorld::Impl::RefreshAwake() {
    awake.clear();
    awakeByDepth.clear();
    for (auto& b : bodies)
        if (!b->still) awake.push_back(b.get());
    for (BodyRecord* b : bodiesByDepth)
        if (!b->still) awakeByDepth.push_back(b);
    awakeDirty = false;
}

bool PhysicsWorld::Impl::StoodStill(const BodyRecord& b) const {
    if (!b.kinematic || b.broken || !b.mayRest || b.hasMove || b.placedSinceStep || !b.ownsTransform) return false;
    if (b.recordedVersion != b.component->Owner().PlacementVersion()) return false;
    const btRigidBody& rb = b.Rigid();
    if (!SameBits(b.sweepFrom, b.sweepTo) || !AlreadyAt(rb, b.sweepFrom)) return false;
    // Every sub-step would ask the same of the sweep and get the answer it already holds.
    for (const BodyRecord::SweepShare& share : b.sweepShares)
        if (!share.valid || !SameBits(share.at, b.sweepFrom) || !SameBits(share.next, b.sweepFrom) ||
            !SameBits(share.linear, rb.getLinearVelocity()) || !SameBits(share.angular, rb.getAngularVelocity()))
            return false;
    return SameBits(b.previous, b.current) && b.hasWritten && b.blend.valid && SameBits(b.written, b.blend.result);
}

void PhysicsWorld::Impl::Step(float dt) {
    if (!(dt > 0.0f)) return;
    float seconds = dt / kSubSteps;
    Sync();
    BeginStep(dt);
    contacts.BeginStep();
    std::chrono::duration<float, std::micro> solving{0.0f};
    for (int s = 0; s < kSubSteps; ++s) {
        BeginSubStep(s, seconds);
        auto solveStart = std::chrono::steady_clock::now();
        world.SubStep(seconds);
        solving += std::chrono::steady_clock::now() - solveStart;
        EndSubStep(s);
    }
    lastBulletMicroseconds = solving.count();
    EndStep();
}

void PhysicsWorld::Impl::BeginStep(float dt) {
    for (size_t i = 0; i < awake.size(); ++i) {
        BodyRecord& b = *awake[i];
        AdoptTransform(b, true);
        CheckFinite(b);
        if (b.broken) continue;
        btRigidBody& rb = b.Rigid();
        if (b.kinematic) {
            b.sweepFrom = rb.getWorldTransform();
            b.sweepTo = b.sweepFrom;
            if (b.hasMove) {
                b.sweepTo.setRotation(ToBt(b.moveTarget.rotation));
                b.sweepTo.setOrigin(ToBt(b.moveTarget.position + b.moveTarget.rotation * b.comLocal));
            }
        } else {
            if (b.hasMove) SetNodePose(b, b.moveTarget);
            const RigidBody& c = *b.component;
            rb.setLinearVelocity(rb.getLinearVelocity() * DragFactor(c.Drag(), dt) + ToBt(b.pendingVelocity));
            rb.setAngularVelocity(rb.getAngularVelocity() * DragFactor(c.AngularDrag(), dt) +
                                  ToBt(b.pendingAngularVelocity));
        }
        b.hasMove = false;
        b.pendingVelocity = b.pendingAngularVelocity = Vec3(0.0f);
        // Unless placed since, it stands where the last step left it.
        b.previous = b.placedSinceStep ? NodePose(b) : b.current;
    }
}

void PhysicsWorld::Impl::Push(BodyRecord& b, float seconds) {
    btRigidBody& rb = b.Rigid();
    rb.applyCentralForce(ToBt(b.pendingForce));
    rb.applyTorque(ToBt(b.pendingTorque));
    rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(b.pendingAcceleration * seconds));
    rb.setAngularVelocity(rb.getAngularVelocity() + ToBt(b.pendingAngularAcceleration * seconds));
}

void PhysicsWorld::Impl::BeginSubStep(int subStep, float seconds) {
    // The cap holds the speed each solve starts from: a joint may still swing a body faster for a moment to stay
    // together, which a cap after the solve would not allow.
    CapAngularSpeeds();
    float through = static_cast<float>(subStep + 1) / kSubSteps;
    for (size_t i = 0; i < awake.size(); ++i) {
        BodyRecord& b = *awake[i];
        if (b.broken) continue;
        btRigidBody& rb = b.Rigid();
        if (b.kinematic) {
            SweepKinematic(b, subStep, through, seconds);
        } else {
            Push(b, seconds);
        }
        b.preSolveVelocity = ToVec3(rb.getLinearVelocity());
        b.preSolveAngularVelocity = ToVec3(rb.getAngularVelocity());
        b.preSolveCenter = ToVec3(rb.getWorldTransform().getOrigin());
    }
    world.applyGravity();
    PushJoints(seconds);
}

void PhysicsWorld::Impl::SweepKinematic(BodyRecord& b, int subStep, float through, float seconds) {
    btRigidBody& rb = b.Rigid();
    BodyRecord::SweepShare& share = b.sweepShares[subStep];
    // The same start and the same sweep give the same answer: most kinematic bodies stand still.
    if (!share.valid || !SameBits(share.at, rb.getWorldTransform()) || !SameBits(share.from, b.sweepFrom) ||
        !SameBits(share.to, b.sweepTo) || share.seconds != seconds) {
        // Left where it is for the solve, with the velocity that reaches this sub-step's share of the move.
        share.at = rb.getWorldTransform();
        share.from = b.sweepFrom;
        share.to = b.sweepTo;
        share.seconds = seconds;
        share.next.setOrigin(b.sweepFrom.getOrigin().lerp(b.sweepTo.getOrigin(), through));
        share.next.setRotation(b.sweepFrom.getRotation().slerp(b.sweepTo.getRotation(), through));
        btTransformUtil::calculateVelocity(share.at, share.next, seconds, share.linear, share.angular);
        share.valid = true;
    }
    b.sweepNext = share.next;
    rb.setLinearVelocity(share.linear);
    rb.setAngularVelocity(share.angular);
}

void PhysicsWorld::Impl::EndSubStep(int) {
    for (size_t i = 0; i < awake.size(); ++i) {
        BodyRecord& b = *awake[i];
        if (b.broken) continue;
        if (b.kinematic) {
            if (!AlreadyAt(b.Rigid(), b.sweepNext)) b.Rigid().setCenterOfMassTransform(b.sweepNext);
        } else
            CheckFinite(b);
    }
    ProjectJoints();
    for (size_t i = 0; i < awake.size(); ++i)
        if (!awake[i]->broken) FollowBody(*awake[i]);
    world.clearForces();
    contacts.Scan(*this);
}

void PhysicsWorld::Impl::EndStep() {
    for (size_t i = 0; i < awake.size(); ++i) {
        BodyRecord* b = awake[i];
        b->pendingForce = b->pendingTorque = b->pendingAcceleration = b->pendingAngularAcceleration = Vec3(0.0f);
        if (b->broken) continue;
        b->current = NodePose(*b);
        b->placedSinceStep = false;
    }
    contacts.EndStep();
}

void PhysicsWorld::Impl::CapAngularSpeeds() {
    for (BodyRecord* b : awake) {
        if (b->broken || b->kinematic) continue;
        btRigidBody& rb = b->Rigid();
        btScalar cap = std::max(0.0f, b->component->MaxAngularVelocity());
        btScalar speed = rb.getAngularVelocity().length();
        if (speed > cap) rb.setAngularVelocity(rb.getAngularVelocity() * (cap / speed));
    }
}

const Pose& PhysicsWorld::Impl::Blended(BodyRecord& b, float alpha) {
    BodyRecord::Blend& blend = b.blend;
    if (blend.valid && SameBits(blend.from, b.previous) && SameBits(blend.to, b.current) &&
        std::memcmp(&blend.alpha, &alpha, sizeof alpha) == 0)
        return blend.result;
    blend = {b.previous, b.current,
             Pose{glm::mix(b.previous.position, b.current.position, alpha),
                  math::Slerp(b.previous.rotation, b.current.rotation, alpha)},
             alpha, true};
    return blend.result;
}

void PhysicsWorld::Impl::Interpolate(float alpha) {
    // Transforms set since the step are jumps; read them all before writing any, since writing a parent moves
    // its children's transforms.
    if (awakeDirty) RefreshAwake();
    for (BodyRecord* b : awakeByDepth)
        if (!b->kinematic) AdoptTransform(*b, false);
    for (size_t i = 0; i < awakeByDepth.size(); ++i) {
        BodyRecord* b = awakeByDepth[i];
        if (b->broken || !b->ownsTransform) continue;
        const Pose& p = Blended(*b, alpha);
        if (!math::IsFinite(p.position) || !math::IsFinite(p.rotation)) continue;
        SceneObject& o = b->component->Owner();
        if (b->hasWritten && p == b->written && o.PlacementVersion() == b->recordedVersion) continue;
        o.SetPositionAndRotation(p.position, p.rotation);
        b->written = p;
        b->hasWritten = true;
    }
    for (BodyRecord* b : awakeByDepth)
        if (b->ownsTransform) b->recordedVersion = b->component->Owner().PlacementVersion();
    // A body that stood still through the step and has been written where it stands rests until woken.
    bool rested = false;
    for (BodyRecord* b : awake)
        if (StoodStill(*b)) {
            b->still = rested = true;
            SleepInBullet(*b, true);
        }
    if (rested) RefreshAwake();
}

}  // namespace engine
