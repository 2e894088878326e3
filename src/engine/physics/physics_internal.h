#pragma once

// The physics layer's own side of the world: Bullet, and the records that tie its objects to our components.
// Only the physics source files include this.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/recycled_storage.h"

namespace engine {

// Bullet multiplies the two sides' friction: two of ours make 0.6, a shoe on stone.
inline constexpr float kFriction = 0.7746f;

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 ToVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

/// Where an object's origin is and which way it faces.
struct Pose {
    Vec3 position{0.0f};
    Quat rotation = math::Identity();

    bool operator==(const Pose&) const = default;
    btTransform ToBt() const { return btTransform(engine::ToBt(rotation), engine::ToBt(position)); }
    static Pose From(const btTransform& t) { return {ToVec3(t.getOrigin()), ToQuat(t.getRotation())}; }
    static Pose Of(const SceneObject& o) { return {o.Position(), o.Rotation()}; }
};

// Bit for bit, so that -0 and +0 differ and a NaN matches itself: an answer is reused only for the very same
// question. The fourth float of a Bullet vector is padding and left out.
inline bool SameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }
inline bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(&a[0], &b[0], 3 * sizeof(btScalar)) == 0;
}
inline bool SameBits(const btTransform& a, const btTransform& b) {
    return SameBits(a.getOrigin(), b.getOrigin()) && SameBits(a.getBasis()[0], b.getBasis()[0]) &&
           SameBits(a.getBasis()[1], b.getBasis()[1]) && SameBits(a.getBasis()[2], b.getBasis()[2]);
}
inline bool SameBits(const Pose& a, const Pose& b) {
    static_assert(sizeof(Pose) == 7 * sizeof(float), "a pose is seven floats, with no padding to compare");
    return std::memcmp(&a, &b, sizeof(Pose)) == 0;
}

struct Holder;
struct BodyRecord;
struct ColliderRecord;
struct JointRecord;

/// One collider inside a holder's compound shape. Its Bullet shape points here through the user pointer.
struct ChildInfo : Recycled {
    Holder* holder = nullptr;
    ColliderRecord* collider = nullptr;  ///< Null once the collider has left; the holder is rebuilt before use.
    int index = 0;
    int layer = 0;
    /// Units: no point of the shape, its rounding included, lies farther than this from the shape's own origin.
    float reach = 0.0f;
};

/// One Bullet collision object and the compound of colliders it carries: a body's solid colliders, a body's
/// triggers (which ride along with it), or one static collider.
struct Holder : Recycled {
    enum class Kind { Static, Solid, Trigger };

    Holder(Kind kind, BodyRecord* body, PhysicsWorld::Impl* world) : kind(kind), body(body), world(world) {}
    bool IsTrigger() const { return kind == Kind::Trigger; }

    Kind kind;
    BodyRecord* body;  ///< Null for a static collider.
    PhysicsWorld::Impl* world;
    std::unique_ptr<btCollisionObject> object;  ///< A btRigidBody for a body's solid colliders.
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<ChildInfo>> children;  ///< In the compound's order.
    std::vector<ColliderRecord*> members;              ///< The colliders it should carry.
    uint32_t layers = 0;                               ///< A bit for each layer among its colliders.
    uint32_t collidesWith = 0;                         ///< The layers any of them touch.
    bool inWorld = false;
    bool dirty = true;  ///< Its colliders changed: rebuilt before the next step or query.
};

struct ColliderRecord : Recycled {
    PhysicsWorld::Impl* world = nullptr;
    Collider* component = nullptr;
    Holder* holder = nullptr;       ///< Where it is carried now.
    std::unique_ptr<Holder> own;    ///< Its holder while static.
    ChildInfo* child = nullptr;     ///< Its place in the holder, once built with a shape.
    uint32_t placementVersion = 0;  ///< Of its object, when last placed.
    Vec3 scale{1.0f};               ///< Of its object, when last built.
    Pose local;                     ///< In its holder's frame, when last placed.
};

/// Each step of the world is solved in this many sub-steps.
inline constexpr int kSubStepsPerStep = 2;

struct BodyRecord : Recycled {
    BodyRecord(RigidBody& component, uint32_t serial, PhysicsWorld::Impl* world)
        : component(&component),
          serial(serial),
          solid(Holder::Kind::Solid, this, world),
          trigger(Holder::Kind::Trigger, this, world) {}
    btRigidBody& Rigid() const { return *static_cast<btRigidBody*>(solid.object.get()); }
    bool IsDynamic() const { return !kinematic; }

    RigidBody* component;
    uint32_t serial;
    Holder solid;
    Holder trigger;
    int depth = 0;  ///< Ancestors of its object: parents are written before their children.

    Vec3 comLocal{0.0f};  ///< Centre of mass in the object's axes, unscaled.
    float mass = 1.0f;    ///< Kilograms, when simulated (Bullet holds 0 while kinematic).
    btVector3 inertia{1.0f, 1.0f, 1.0f};
    bool kinematic = false;  ///< As Bullet has it now.
    bool broken = false;     ///< Went non-finite: out of the world until given a finite pose and velocity.
    /// A kinematic body that stood exactly where it was through a whole step, with nothing asked of it since: the
    /// step and the interpolation pass it by until it is placed, moved or switched.
    bool still = false;
    bool mayRest = true;  ///< False when another body already watches its object, and so would not hear it wake.

    /// The object's pose as last made from Bullet's transform, and what it was made from: between two solves the
    /// game and the step ask for it many times over, and turning the matrix into a rotation is the dear part.
    struct PoseFrom {
        btTransform transform;
        Vec3 comLocal{0.0f};
        Pose pose;
        bool valid = false;
    };
    mutable PoseFrom lastPose;

    Pose previous, current;       ///< Object poses at the last two steps, for interpolation.
    bool placedSinceStep = true;  ///< Set anew since `current` was read, so that it no longer holds.
    Pose written;                 ///< What was last written to the transform.
    /// The last blend of `previous` and `current` and what it was made of: a body at rest is blended alike frame
    /// after frame.
    struct Blend {
        Pose from, to, result;
        float alpha = 0.0f;
        bool valid = false;
    } blend;
    bool hasWritten = false;
    bool ownsTransform = true;     ///< Interpolation writes the transform; false for a kinematic body led by it.
    uint32_t recordedVersion = 0;  ///< The transform's placement version after we last read or wrote it.

    bool hasMove = false;  ///< A pose to reach by the end of the next step: swept if kinematic, else jumped to.
    Pose moveTarget;
    btTransform sweepFrom, sweepTo;  ///< A kinematic body's centre of mass at the start and end of this step.
    btTransform sweepNext;           ///< Where the present sub-step leaves it.
    /// A kinematic body's last sweep through each sub-step: what it started from and what came of it. A body
    /// standing still asks the same again every step, and is answered from here.
    struct SweepShare {
        btTransform at, from, to;  ///< Where it stood, and the step's sweep.
        btTransform next;
        float seconds = 0.0f;
        btVector3 linear, angular;
        bool valid = false;
    };
    SweepShare sweepShares[kSubStepsPerStep];

    // Pushes waiting for the next step: forces and accelerations act through its sub-steps, the rest at once.
    Vec3 pendingForce{0.0f}, pendingTorque{0.0f};
    Vec3 pendingAcceleration{0.0f}, pendingAngularAcceleration{0.0f};
    Vec3 pendingVelocity{0.0f}, pendingAngularVelocity{0.0f};
    Vec3 preSolveVelocity{0.0f};  ///< As the present sub-step's solver found them, for contacts.
    Vec3 preSolveAngularVelocity{0.0f};
    Vec3 preSolveCenter{0.0f};
};

/// One of a joint's six ways to move, in units or radians, with angles in math::AngleAxis's sense.
struct AxisLimit {
    JointMotion motion = JointMotion::Free;
    float lo = 0.0f, hi = 0.0f, bounce = 0.0f;
    SoftJointLimitSpring spring;
    bool Soft() const { return motion == JointMotion::Limited && (spring.spring > 0.0f || spring.damper > 0.0f); }
};

struct JointRecord : Recycled {
    /// Whether either end is simulated: between two kinematic bodies (or one and the world) a joint moves nothing.
    bool MovesABody() const { return owner->IsDynamic() || (connected && connected->IsDynamic()); }

    PhysicsWorld::Impl* world = nullptr;
    Joint* component = nullptr;
    BodyRecord* owner = nullptr;
    BodyRecord* connected = nullptr;  ///< Null when held to the world.
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    bool inWorld = false;
    bool limitsDirty = true;
    bool blocksCollision = false;  ///< Counted in the world's pairs that may not touch.
    bool wantsBody = false;        ///< Was made with a connected body: never falls back to the world.
    // The soft limits as they were last given to Bullet, for the pushes of every sub-step: most joints have none.
    AxisLimit softLimits[6];
    int softLimitCount = 0;
    int softAxes[6] = {};  ///< 0..2 linear, 3..5 angular, in order.
};

/// A solver that keeps contacts from pushing bodies apart faster than the bodies allow.
class DepenetrationLimitedSolver final : public btSequentialImpulseConstraintSolver {
public:
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                        btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
                        btIDebugDraw* debugDrawer, btDispatcher* dispatcher) override;
};

/// Bullet's world, stepped one sub-step at a time by us.
class SteppedWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void SubStep(btScalar seconds) { internalSingleStepSimulation(seconds); }

protected:
    // Kinematic bodies are swept by the world itself, before and after each solve.
    void saveKinematicState(btScalar) override {}
};

/// Decides which Bullet objects may pair up at all; finer choices between colliders come later.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(PhysicsWorld::Impl& owner) : owner(owner) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

private:
    PhysicsWorld::Impl& owner;
};

/// Touching collider pairs from one step to the next, and the hooks they call.
class ContactLog {
public:
    void BeginStep();
    /// Reads Bullet's contact points after a sub-step.
    void Scan(PhysicsWorld::Impl& world);
    /// Compares this step's touches with the last step's and lines up the hooks.
    void EndStep();
    void Deliver();

private:
    struct Side {
        Ref<Collider> collider;
        Ref<RigidBody> body;
        Ref<SceneObject> object;  ///< The collider's.
        Ref<SceneObject> target;  ///< Where the hooks go: the body's object, or the collider's.
        int layer = 0;
    };
    struct Found {  ///< One point as a sub-step saw it, with the pair's two colliders in serial order.
        uint64_t key;
        int scan;
        ChildInfo* children[2];
        ContactPoint point;  ///< Normal towards the first.
        Vec3 relativeVelocity;
        bool trigger;
    };
    struct Touch {
        uint64_t key = 0;
        bool trigger = false;
        Side sides[2];
        std::array<ContactPoint, Contact::kMaxPoints> points{};
        size_t pointCount = 0;
        Vec3 relativeVelocity{0.0f};  ///< Second minus first.
    };
    enum class Event { Begin, Stay, End };
    struct Delivery {
        Event event;
        bool fromPrevious;
        uint32_t touch;
    };

    void Gather();
    void Fill(Contact& contact, const Touch& touch, int side, bool ended);

    int scan = 0;
    std::vector<Found> found;
    std::vector<Touch> current, previous;
    std::vector<Delivery> deliveries;
    Contact scratch;
};

/// A set of pair keys, kept sorted in one buffer: a figure's parts are told to ignore each other as it is built in
/// play, and a node per key would ask the heap each time. Serials only grow, so a new key mostly lands at the end.
class PairSet {
public:
    bool empty() const { return keys.empty(); }
    bool contains(uint64_t key) const { return std::binary_search(keys.begin(), keys.end(), key); }
    /// True if the key was not in the set before.
    bool insert(uint64_t key) {
        auto at = std::lower_bound(keys.begin(), keys.end(), key);
        if (at != keys.end() && *at == key) return false;
        keys.insert(at, key);
        return true;
    }
    void erase(uint64_t key) {
        auto at = std::lower_bound(keys.begin(), keys.end(), key);
        if (at != keys.end() && *at == key) keys.erase(at);
    }
    template <class Predicate>
    void EraseIf(Predicate&& predicate) {
        std::erase_if(keys, predicate);
    }

private:
    std::vector<uint64_t> keys;
};

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    // The frame, in world_step.cpp.
    void Step(float dt);
    void Interpolate(float alpha);
    /// The body's pose `alpha` of the way from its last step to its present one.
    const Pose& Blended(BodyRecord& body, float alpha);
    void BeginStep(float dt);
    void BeginSubStep(int subStep, float seconds);
    void Push(BodyRecord& body, float seconds);
    /// Gives a kinematic body the velocity that carries it `through` of the way along its step's sweep.
    void SweepKinematic(BodyRecord& body, int subStep, float through, float seconds);
    void EndSubStep(int subStep);
    void EndStep();
    void CapAngularSpeeds();
    /// Whether a kinematic body's last step left it exactly as it began, and would again.
    bool StoodStill(const BodyRecord& body) const;
    /// A still body sleeps inside Bullet as well, so that its bounds are not brought up to date every sub-step;
    /// it stands exactly where they were last made.
    static void SleepInBullet(BodyRecord& body, bool sleep) {
        const int state = sleep ? ISLAND_SLEEPING : DISABLE_DEACTIVATION;
        body.solid.object->forceActivationState(state);
        body.trigger.object->forceActivationState(state);
    }
    /// Back into the step's lists, at once.
    void Wake(BodyRecord& body) {
        if (!body.still) return;
        body.still = false;
        SleepInBullet(body, false);
        awake.push_back(&body);
        awakeByDepth.push_back(&body);
        awakeDirty = true;
    }
    /// Lists again the bodies that are not standing still, in joining and in depth order.
    void RefreshAwake();
    /// Brings Bullet up to date with the components: attachments, shapes, kinematic switches, layers, joints.
    void Sync();

    // Bodies, in world_bodies.cpp.
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void RebuildBody(BodyRecord& body);
    void SwitchKinematic(BodyRecord& body);
    Pose NodePose(const BodyRecord& body) const;
    void SetNodePose(BodyRecord& body, const Pose& pose);
    void FollowBody(BodyRecord& body);
    void ApplyGravity(BodyRecord& body);
    /// Notices a transform set by the game: a simulated body jumps to it, a kinematic one is swept to it by the
    /// step (`inStep` false only marks it).
    void AdoptTransform(BodyRecord& body, bool inStep);
    void TeleportTo(BodyRecord& body, const Pose& pose);
    void ApplyMassProperties(BodyRecord& body);
    /// Takes a body out while anything about it is not finite; back in once it all is.
    void CheckFinite(BodyRecord& body);
    void Recover(BodyRecord& body);
    void ClearPushes(BodyRecord& body);
    void AddToWorld(Holder& holder);
    void RemoveFromWorld(Holder& holder);

    // Colliders, in world_colliders.cpp.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ForgetCollider(uint32_t serial);
    std::unique_ptr<Holder> MakeStaticHolder(bool trigger);
    Pose WorldPlacement(const ColliderRecord& collider) const;
    void ComputeMass(BodyRecord& body);
    void ResolveAttachments();
    void Attach(ColliderRecord& collider, Holder* holder);
    void RebuildHolder(Holder& holder);
    void PollColliders();
    Pose PlacementInHolder(const ColliderRecord& collider, const Holder& holder) const;
    Bounds ChildBounds(const ColliderRecord& collider) const;
    /// A quick, cautious answer to whether all of the collider is above `height` as the last step left it.
    bool ClearlyAbove(const ColliderRecord& collider, float height) const;

    // Joints, in world_joints.cpp.
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    void DestroyConstraint(JointRecord& joint);
    void SyncJoints();
    bool BuildConstraint(JointRecord& joint);
    static AxisLimit LimitOf(const Joint& joint, int axis);
    /// The joint's soft limits and their axes, in order of axis; returns how many.
    static int SoftLimitsOf(const Joint& joint, AxisLimit (&outLimits)[6], int (&outAxes)[6]);
    void ApplyLimits(JointRecord& joint);
    static void ApplySolverIterations(JointRecord& joint);
    /// Soft limits and slerp drives push the bodies before each solve.
    void PushJoints(float seconds);
    void PushSoftLimits(JointRecord& joint, float seconds);
    void Drive(JointRecord& joint, float seconds);
    void ProjectJoints();
    void TakeJointsOut(const BodyRecord& body);
    void DestroyJointsOf(const BodyRecord& body);
    void ShiftJointFrames(const BodyRecord& body, const Vec3& oldCom);

    // Which pairs touch, in world_filter.cpp.
    bool MayTouch(const Holder& a, const Holder& b) const;
    bool ChildrenMayTouch(const ChildInfo& a, const ChildInfo& b) const;
    void RefilterPairsOf(Holder& holder);
    void AddOverlappingPairs(Holder& holder);
    void ResetPair(Holder& a, Holder& b);
    void BlockPair(const BodyRecord& a, const BodyRecord& b, bool block);
    bool IsBlocked(const BodyRecord& a, const BodyRecord& b) const;
    void UpdateHolderLayers(Holder& holder);

    /// Manifolds and collision algorithms Bullet keeps ready, each: ten times the most pairs seen touching at once.
    static constexpr int kContactPoolSize = 512;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    DepenetrationLimitedSolver solver;
    SteppedWorld world;
    PairFilter filter;
    ContactLog contacts;

    std::vector<std::unique_ptr<BodyRecord>> bodies;  ///< In the order they joined: the order of every pass.
    std::vector<BodyRecord*> bodiesByDepth;
    /// The bodies a step and an interpolation work on: all but the still ones. A body woken in the middle of a
    /// pass joins at the end and is put back in order at the next step.
    std::vector<BodyRecord*> awake, awakeByDepth;
    bool awakeDirty = true;
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<JointRecord>> joints;
    uint32_t nextBodySerial = 1;

    Vec3 gravity{0.0f, -9.81f, 0.0f};
    uint32_t layerRows[kLayerCount];
    PairSet ignoredPairs;  ///< Collider serial pairs.
    /// Body serial pairs held by joints, with a count, in order of pair: the pair filter looks one up for every two
    /// boxes that meet, and a walk with onlookers holds some eighty.
    std::vector<std::pair<uint64_t, int>> blockedPairs;
    bool queriesHitTriggers = true;
    bool attachmentsDirty = false;
    bool depthOrderDirty = false;
    float lastStepMicroseconds = 0.0f;
    float lastBulletMicroseconds = 0.0f;  ///< Of that, Bullet's own sub-steps.
};

/// The holder behind a Bullet object, or nullptr for one of ours that is not (a query shape).
inline Holder* HolderOf(const btCollisionObject* o) { return o ? static_cast<Holder*>(o->getUserPointer()) : nullptr; }
inline ChildInfo* ChildAt(const Holder* h, int index) {
    if (!h || index < 0 || index >= static_cast<int>(h->children.size())) return nullptr;
    return h->children[static_cast<size_t>(index)].get();
}
/// A key for an unordered pair of serials.
inline uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}
inline int LayerIndex(int layer) { return layer < 0 ? 0 : (layer >= PhysicsWorld::kLayerCount ? 31 : layer); }

}  // namespace engine
