// Bodies: joining and leaving the world, their shape and mass, kinematic switches, poses, and bodies that went
// non-finite.

#include <algorithm>

#include "engine/physics/physics_internal.h"
#include "engine/platform/log.h"

namespace engine {

namespace {
// Floor for the mass ComputeMass gives a body. Bullet takes a mass of zero to mean an object that
// cannot be moved, so a dynamic body must stay above it.
constexpr float kMinMass = 1e-4f;
// Inertia per kilogram of a body with no solid colliders: a unit cube's.
constexpr float kShapelessInertia = 1.0f / 6.0f;

// Counts the ancestors by walking up: an object without a parent gives 0, its grandchild 2.
// AddBody stores the result when the body joins.
int Depth(const SceneObject& o) {
    int depth = 0;
    for (const SceneObject* p = o.Parent(); p; p = p->Parent()) ++depth;
    return depth;
}

// Builds the second Bullet object that carries a body's trigger colliders. It reports overlaps but
// pushes nothing, and deactivation is off so that it does not fall asleep. The user pointer is how
// a Bullet callback gets back to the holder, so the holder must keep its address for as long as
// the object lives.
std::unique_ptr<btCollisionObject> MakeTriggerObject(Holder& holder) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
    o->forceActivationState(DISABLE_DEACTIVATION);
    o->setUserPointer(&holder);
    return o;
}
}  // namespace

void PhysicsWorld::Impl::AddBody(RigidBody& component) {
    // The record lives on the heap because its address, and those of the two holders inside it, go
    // into Bullet user pointers and component.record. Moving the unique_ptr into bodies later
    // leaves them valid.
    auto record = std::make_unique<BodyRecord>(component, nextBodySerial++, this);
    BodyRecord& b = *record;
    b.solid.compound = std::make_unique<btCompoundShape>();
    // Mass 1 and unit inertia are placeholders until RebuildBody computes the real ones from the
    // colliders. There is no motion state, so poses are read from and written to the Bullet object
    // directly.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b.solid.compound.get(), btVector3(1, 1, 1));
    info.m_friction = kFriction;
    auto rb = std::make_unique<btRigidBody>(info);
    rb->setUserPointer(&b.solid);
    // Without this flag Bullet would give the body the world's own gravity on every addRigidBody,
    // overwriting what ApplyGravity chose for it.
    rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb->forceActivationState(DISABLE_DEACTIVATION);
    b.solid.object = std::move(rb);
    b.trigger.compound = std::make_unique<btCompoundShape>();
    b.trigger.object = MakeTriggerObject(b.trigger);
    b.trigger.object->setCollisionShape(b.trigger.compound.get());

    SceneObject& node = component.Owner();
    b.depth = Depth(node);
    b.kinematic = component.IsKinematic();
    // An automatic centre is unknown before any collider is attached, so it starts at the object's
    // origin. This has to be set before SetNodePose, which places Bullet's frame by it.
    b.comLocal = component.automaticCenterOfMass ? Vec3(0.0f) : component.centerOfMass;
    SetNodePose(b, Pose::Of(node));
    b.previous = b.current = Pose::Of(node);
    b.recordedVersion = node.PlacementVersion();
    // The object has a single watcher slot. A body that finds it taken leaves the other watcher in
    // place and gives up mayRest instead.
    if (node.Watcher())
        b.mayRest = false;
    else
        node.SetWatcher(&component);
    component.record = &b;
    bodies.push_back(std::move(record));
    // Colliders on this object or below it may now belong to this body rather than to one further
    // up, so every attachment is resolved again.
    attachmentsDirty = true;
    depthOrderDirty = true;
    awakeDirty = true;
}

// Takes the body apart in dependency order: joints first, then both holders out of the Bullet
// world, then every raw pointer to the record, and the record itself last. Does nothing for a
// component that has no record.
void PhysicsWorld::Impl::RemoveBody(RigidBody& component) {
    BodyRecord* b = component.record;
    if (!b) return;
    DestroyJointsOf(*b);
    RemoveFromWorld(b->trigger);
    RemoveFromWorld(b->solid);
    for (Holder* h : {&b->solid, &b->trigger})
        for (ColliderRecord* m : h->members) {
            // The colliders outlive the body, but their holder and child are freed with the
            // record. With both pointers cleared, Attach later sees an unattached collider and
            // does not reach into freed memory.
            m->holder = nullptr;
            m->child = nullptr;
        }
    attachmentsDirty = true;
    if (component.Owner().Watcher() == &component) component.Owner().SetWatcher(nullptr);
    // These lists hold raw pointers, so they must drop the record before the erase from bodies
    // frees it.
    std::erase(bodiesByDepth, b);
    std::erase(awake, b);
    std::erase(awakeByDepth, b);
    std::erase_if(bodies, [b](const auto& p) { return p.get() == b; });
    component.record = nullptr;
}

// Builds both holders, the mass and the centre of mass anew while the object stays where it is.
// Both holders are out of the world meanwhile, because their shapes are replaced and Bullet must
// not keep pairs made from the old ones.
void PhysicsWorld::Impl::RebuildBody(BodyRecord& b) {
    RemoveFromWorld(b.trigger);
    RemoveFromWorld(b.solid);
    // Read before ComputeMass changes comLocal: NodePose subtracts the centre the current
    // transform was made with, and a new centre would give a shifted pose.
    Pose node = NodePose(b);
    Vec3 oldCom = b.comLocal;
    RebuildHolder(b.solid);
    RebuildHolder(b.trigger);
    ComputeMass(b);
    // Children were placed from the object's origin; Bullet's frame is the centre of mass.
    for (Holder* h : {&b.solid, &b.trigger}) {
        for (auto& child : h->children) {
            btTransform t = h->compound->getChildTransform(child->index);
            // A collider 2 along x with the centre of mass at 1.5 ends up 0.5 from Bullet's
            // origin. The local bounds are left stale here and recalculated once after the loop.
            t.setOrigin(t.getOrigin() - ToBt(b.comLocal));
            h->compound->updateChildTransform(child->index, t, false);
        }
        h->compound->recalculateLocalAabb();
    }
    ApplyMassProperties(b);
    // The same object pose needs another Bullet transform once the centre has moved. For an
    // unrotated object at x = 5 whose centre goes from 0 to 1, Bullet's origin goes from 5 to 6
    // and NodePose still answers 5.
    SetNodePose(b, node);
    ShiftJointFrames(b, oldCom);
    // A non-finite body gets its new shapes but stays out of the world; Recover puts it back.
    if (b.broken) return;
    AddToWorld(b.solid);
    if (!b.trigger.children.empty()) AddToWorld(b.trigger);
}

// Derives mass, centre and inertia from the solid colliders, by volume; triggers add nothing.
// Volumes 1 and 3 at x = 0 and x = 4 put the automatic centre at (0 + 12) / 4 = 3. RebuildHolder
// must have run first, since the children and local placements are read here.
void PhysicsWorld::Impl::ComputeMass(BodyRecord& b) {
    RigidBody& c = *b.component;
    float volume = 0.0f;
    Vec3 weighted(0.0f);
    for (ColliderRecord* m : b.solid.members) {
        // A collider that made no shape has no child and counts for neither volume nor mass.
        if (!m->child) continue;
        float v = m->component->Volume();
        volume += v;
        weighted += v * m->local.position;
    }
    // A positive density overwrites the component's own mass: density 2 and volume 4 make it 8.
    // With no solid volume it becomes 0, and the clamp below raises the body's copy to kMinMass.
    if (c.density > 0.0f) c.mass = c.density * volume;
    b.mass = std::max(c.mass, kMinMass);
    b.comLocal = !c.automaticCenterOfMass ? c.centerOfMass : (volume > 0.0f ? weighted / volume : Vec3(0.0f));
    // Written as a negation so that a NaN volume takes this way out too, as does zero, before the
    // division by volume below.
    if (!(volume > 0.0f)) {
        b.inertia = btVector3(1, 1, 1) * b.mass * kShapelessInertia;
        return;
    }
    // Each collider's share of the mass about its own centre, turned into the body's axes and carried to the
    // centre of mass. Bullet keeps only the diagonal.
    Mat3 total(0.0f);
    for (ColliderRecord* m : b.solid.members) {
        if (!m->child) continue;
        float share = b.mass * m->component->Volume() / volume;
        btVector3 own;
        b.solid.shapes[static_cast<size_t>(m->child->index)]->calculateLocalInertia(share, own);
        Mat3 r = glm::mat3_cast(m->local.rotation);
        Mat3 local =
            r * Mat3(glm::vec3(own.x(), 0, 0), glm::vec3(0, own.y(), 0), glm::vec3(0, 0, own.z())) * glm::transpose(r);
        Vec3 d = m->local.position - b.comLocal;
        // The parallel axis theorem. In the example above with 8 kg, the shares are 2 and 6 at
        // distances 3 and 1 from the centre, which adds 2 * 9 + 6 * 1 = 24 about y and z and
        // nothing about x.
        total += local + share * (glm::dot(d, d) * Mat3(1.0f) - glm::outerProduct(d, d));
    }
    b.inertia = btVector3(total[0][0], total[1][1], total[2][2]);
}

// Gives Bullet the mass that suits the body's state. A kinematic body gets zero mass, so forces
// and contacts cannot move it, while b.mass and b.inertia keep the real values for when it is let
// go. Gravity comes last because Bullet turns the acceleration into a force using the mass just
// set.
void PhysicsWorld::Impl::ApplyMassProperties(BodyRecord& b) {
    btRigidBody& rb = b.Rigid();
    if (b.kinematic) {
        rb.setMassProps(0.0f, btVector3(0, 0, 0));
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        rb.setMassProps(b.mass, b.inertia);
        rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    rb.updateInertiaTensor();
    ApplyGravity(b);
}

void PhysicsWorld::Impl::SwitchKinematic(BodyRecord& b) {
    // Out and back in, so that its pairs are chosen again: kinematic bodies do not touch static ones.
    RemoveFromWorld(b.solid);
    b.kinematic = b.component->IsKinematic();
    ApplyMassProperties(b);
    // Bullet never clears the pushes on a body without mass, and a body let go would take every one of them in its
    // first sub-step: whatever was pushed while it was held is dropped.
    b.Rigid().clearForces();
    // Taking the current version as seen keeps AdoptTransform from treating a placement change
    // made before the switch as a new one.
    b.ownsTransform = true;
    b.recordedVersion = b.component->Owner().PlacementVersion();
    AddToWorld(b.solid);
}

void PhysicsWorld::Impl::ApplyGravity(BodyRecord& b) {
    bool falls = b.component->UseGravity() && !b.kinematic;
    b.Rigid().setGravity(falls ? ToBt(gravity) : btVector3(0, 0, 0));
}

// Turns Bullet's centre of mass frame back into the object's pose. While neither the transform nor
// the centre has changed, the cached pose is returned, which saves the matrix to quaternion
// conversion and gives exactly the same pose every time.
Pose PhysicsWorld::Impl::NodePose(const BodyRecord& b) const {
    const btTransform& t = b.Rigid().getWorldTransform();
    BodyRecord::PoseFrom& last = b.lastPose;
    if (last.valid && SameBits(last.transform, t) && SameBits(last.comLocal, b.comLocal)) return last.pose;
    Quat rotation = ToQuat(t.getRotation());
    last = {t, b.comLocal, {ToVec3(t.getOrigin()) - rotation * b.comLocal, rotation}, true};
    return last.pose;
}

// The inverse of NodePose: places the body so that its object has the given pose. It leaves
// velocities and the previous and current poses alone; TeleportTo sets those poses.
void PhysicsWorld::Impl::SetNodePose(BodyRecord& b, const Pose& pose) {
    btRigidBody& rb = b.Rigid();
    rb.setCenterOfMassTransform(btTransform(ToBt(pose.rotation), ToBt(pose.position + pose.rotation * b.comLocal)));
    b.placedSinceStep = true;
    Wake(b);
    FollowBody(b);
    // Refreshes the broadphase box at once, without waiting for the next step. An object outside
    // the world has no box there to update.
    if (b.solid.inWorld) world.updateSingleAabb(&rb);
}

// The trigger holder is a Bullet object of its own and does not move with the solid one.
// RebuildBody puts the children of both in the centre of mass frame, so one transform serves both.
void PhysicsWorld::Impl::FollowBody(BodyRecord& b) {
    if (!b.trigger.inWorld) return;
    const btTransform& t = b.Rigid().getWorldTransform();
    b.trigger.object->setWorldTransform(t);
    b.trigger.object->setInterpolationWorldTransform(t);
}

// Reacts to someone having moved the object, seen as a placement version other than the recorded
// one. A dynamic body is teleported; a kinematic one gets the new placement as its move target,
// and only within a step.
void PhysicsWorld::Impl::AdoptTransform(BodyRecord& b, bool inStep) {
    SceneObject& node = b.component->Owner();
    uint32_t version = node.PlacementVersion();
    if (version == b.recordedVersion) return;
    if (b.kinematic) {
        if (b.hasMove && b.ownsTransform) {  // MovePosition wins over the transform
            b.recordedVersion = version;
        } else if (!inStep) {
            // The version is deliberately not recorded here, so the call made within the step
            // still sees the change and turns it into a move.
            b.ownsTransform = false;
        } else {
            b.recordedVersion = version;
            b.ownsTransform = false;
            b.moveTarget = Pose::Of(node);
            b.hasMove = true;
        }
        return;
    }
    b.recordedVersion = version;
    TeleportTo(b, Pose::Of(node));
}

void PhysicsWorld::Impl::TeleportTo(BodyRecord& b, const Pose& pose) {
    SetNodePose(b, pose);
    // Both poses are set, so whatever compares or blends them sees no movement across the jump.
    b.previous = b.current = pose;
    if (b.broken) Recover(b);
}

// Takes a body out of the simulation once its transform or a velocity holds a NaN or an infinity,
// before contacts and joints can pass that on to others. The broken flag makes the warning appear
// once, not on every check.
void PhysicsWorld::Impl::CheckFinite(BodyRecord& b) {
    if (b.broken) return;
    const btRigidBody& rb = b.Rigid();
    // The transform itself rather than the object's pose made from it: the same test without turning a matrix
    // into a rotation for every body, several times a step.
    const btTransform& t = rb.getWorldTransform();
    const btMatrix3x3& m = t.getBasis();
    if (math::IsFinite(ToVec3(t.getOrigin())) && math::IsFinite(ToVec3(m[0])) && math::IsFinite(ToVec3(m[1])) &&
        math::IsFinite(ToVec3(m[2])) && math::IsFinite(ToVec3(rb.getLinearVelocity())) &&
        math::IsFinite(ToVec3(rb.getAngularVelocity())))
        return;
    Log::Warning("RigidBody on '{}' went non-finite; it stays out of the simulation until given a finite pose",
                 b.component->Owner().PathName());
    b.broken = true;
    b.hasMove = false;
    // Pushes still queued would otherwise be waiting for the body when it recovers.
    ClearPushes(b);
    RemoveFromWorld(b.trigger);
    RemoveFromWorld(b.solid);
}

// Puts a broken body back once its pose is finite; until then it returns with nothing changed.
// Finite velocities are kept, and one that is not finite is zeroed.
void PhysicsWorld::Impl::Recover(BodyRecord& b) {
    if (!b.broken) return;
    btRigidBody& rb = b.Rigid();
    Pose p = NodePose(b);
    if (!math::IsFinite(p.position) || !math::IsFinite(p.rotation)) return;
    // A new pose is a fresh start for a velocity that was lost too.
    if (!math::IsFinite(ToVec3(rb.getLinearVelocity()))) rb.setLinearVelocity(btVector3(0, 0, 0));
    if (!math::IsFinite(ToVec3(rb.getAngularVelocity()))) rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.clearForces();
    b.broken = false;
    b.previous = b.current = p;
    AddToWorld(b.solid);
    if (!b.trigger.children.empty()) AddToWorld(b.trigger);
    // Comes after both AddToWorld calls, because FollowBody skips a trigger holder that is out of
    // the world and the boxes can be refreshed only for objects within it.
    SetNodePose(b, p);
    // RemoveFromWorld took the joints out along with the solid holder, so they are synced once the
    // body is back.
    SyncJoints();
}

// Clears what is queued in the record. Forces already handed to Bullet are separate and go with
// clearForces.
void PhysicsWorld::Impl::ClearPushes(BodyRecord& b) {
    b.pendingForce = b.pendingTorque = b.pendingAcceleration = b.pendingAngularAcceleration = Vec3(0.0f);
    b.pendingVelocity = b.pendingAngularVelocity = Vec3(0.0f);
}

// Repeated calls are harmless, thanks to inWorld. The groups are passed explicitly because
// Bullet's defaults would sort static and kinematic objects into other groups; here every pair
// gets through to PairFilter, which decides.
void PhysicsWorld::Impl::AddToWorld(Holder& h) {
    if (h.inWorld) return;
    h.inWorld = true;
    if (h.kind == Holder::Kind::Solid)
        world.addRigidBody(static_cast<btRigidBody*>(h.object.get()), btBroadphaseProxy::DefaultFilter,
                           btBroadphaseProxy::AllFilter);
    else
        world.addCollisionObject(h.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::Impl::RemoveFromWorld(Holder& h) {
    if (!h.inWorld) return;
    if (h.kind == Holder::Kind::Solid) {
        // Joints refer to the rigid body, so they leave the world before it does.
        TakeJointsOut(*h.body);
        world.removeRigidBody(static_cast<btRigidBody*>(h.object.get()));
    } else {
        world.removeCollisionObject(h.object.get());
    }
    h.inWorld = false;
}

}  // namespace engine
