// A body part's engine body, collider and joint.
#include <algorithm>
#include <limits>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/recycled_storage.h"
#include "engine/scene/scene_object.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/character_slice.h"
#include "gameplay/foot.h"

namespace gameplay {

using engine::Quat;
using engine::Vec3;

namespace {
constexpr float kMaxDepenetrationSpeed = 1.0f;  // Units per second.
// An onlooker only dances on the spot, with no foot a player watches: its joints hold well enough on fewer of the
// solver's rounds than the walking figure's, and those rounds are about half of what a physics step costs.
constexpr int kOnlookerSolverIterations = 4;
// Radians per second. The cap keeps the posture's stiff turns of the torso stable; the legs follow feet that are
// lifted and swung fast, and a leg that may not turn as fast as its foot comes apart at the knee.
constexpr float kMaxAngularSpeed = 4.0f;
constexpr float kMaxLegAngularSpeed = 16.0f;
constexpr float kFullTurn = 360.0f;
constexpr float kMinSpringiness = 0.1f;
// Long parts with a round section get a capsule: the middle size against the largest, the smallest against the
// middle.
constexpr float kCapsuleLengthRatio = 0.65f;
// Sizes of 0.2, 0.21 and 0.6 give 0.95 for roundness and 0.35 for length, so that part gets a
// capsule; 0.2, 0.4 and 0.6 give 0.5 and 0.67 and get a box.
constexpr float kCapsuleRoundness = 0.9f;

// The full turn is tested first, so a range of 360 degrees or more is free even if the caller also
// passes `locked`.
engine::JointMotion MotionFor(float range, bool locked) {
    if (range >= kFullTurn) return engine::JointMotion::Free;
    return locked ? engine::JointMotion::Locked : engine::JointMotion::Limited;
}
}  // namespace

// The references can be empty: `collider` stays so for a part with noCollider, and `joint` is
// empty until CreateJoint succeeds and again after a disconnect, so the methods below test them
// before use.
struct CharacterRigidbody::Physics : engine::Recycled {
    engine::Ref<engine::RigidBody> body;
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::Joint> joint;
    /// What the joint was last given: a fallen figure's properties are applied every frame, and a body rebuilt
    /// or a joint reset every frame would never come to rest.
    collection::JointProperties appliedJoint{};
    // False for a joint that has been given nothing yet, so that a new one gets its limits even
    // when the properties equal those of the joint before it.
    bool jointApplied = false;
};

namespace {
// Exact comparison is enough, as one side is a plain copy of the other taken earlier. The fields
// are the ones ApplyJointProperties reads; if it comes to read another, that must be added here
// too, or a change in it alone would never reach the joint.
bool SameJoint(const collection::JointProperties& a, const collection::JointProperties& b) {
    return a.xRange == b.xRange && a.xMid == b.xMid && a.yRange == b.yRange && a.zRange == b.zRange &&
           a.springiness == b.springiness && a.stiffness == b.stiffness;
}
}  // namespace

CharacterRigidbody::CharacterRigidbody() = default;
// Defined here because Physics is a complete type only in this file, and destroying it needs that.
CharacterRigidbody::~CharacterRigidbody() = default;

// Must run before CreateJoint, which gives up on a part, or a parent, without `physics`. The
// bounds have to be set by then, since they shape the collider and place the centre of mass.
void CharacterRigidbody::CreateBody(int) {
    physics = std::make_unique<Physics>();
    engine::SceneObject& node = Owner();
    if (!properties.noCollider) {
        Vec3 s = boundsSize;
        float sizes[3] = {s.x, s.y, s.z};
        std::sort(sizes, sizes + 3);
        // A flat part may have sizes of 0; the ratio then counts as 1 instead of dividing by zero.
        float r1 = sizes[1] > 0.0f ? sizes[0] / sizes[1] : 1.0f;
        float r2 = sizes[2] > 0.0f ? sizes[1] / sizes[2] : 1.0f;
        if ((r2 < kCapsuleLengthRatio && r1 > kCapsuleRoundness) || properties.forceCapsuleCollider) {
            auto& capsule = node.AddComponent<engine::CapsuleCollider>();
            // The capsule lies along the longest side, ties going to x, then y: a size of (0.2,
            // 0.6, 0.2) gives axis 1, radius 0.1 and height 0.6. The cast below relies on
            // Direction numbering x, y and z as 0, 1 and 2.
            int axis = s.x >= s.y && s.x >= s.z ? 0 : (s.y >= s.z ? 1 : 2);
            capsule.SetDirection(static_cast<engine::CapsuleCollider::Direction>(axis));
            capsule.SetRadius(sizes[0] * 0.5f);
            capsule.SetHeight(sizes[2]);
            capsule.SetCenter(boundsCenter);
            physics->collider = &capsule;
        } else {
            auto& box = node.AddComponent<engine::BoxCollider>();
            box.SetSize(boundsSize);
            box.SetCenter(boundsCenter);
            physics->collider = &box;
        }
    }
    auto& body = node.AddComponent<engine::RigidBody>();
    // The part stays where code puts it until SetKinematic(false) hands it to the solver.
    body.SetIsKinematic(true);
    body.SetCenterOfMass(boundsCenter);
    physics->body = &body;
}

// The joint takes the parts' rest relation as its neutral pose, whatever the figure's posture now.
void CharacterRigidbody::CreateJoint() {
    // A part with no parent, or one already jointed, is left alone, so a repeated call does no
    // harm.
    CharacterRigidbody* parent = parentConnection.Get();
    if (!physics || !parent || !parent->physics || physics->joint) return;
    Vec3 keptPosition = Position();
    Quat keptRotation = Rotation();
    // The turn that carries the model's rest space to where the parent is now. With an unturned
    // parent resting at height 1 and now at 2, a child resting at 1.5 is put at 2.5.
    Quat parentRest = parent->Rotation() * glm::inverse(parent->initialRotation);
    Vec3 restPosition = parent->Position() + parentRest * (initialPosition - parent->initialPosition);
    // Body and scene object are moved together, here and when the posture is put back, so that the
    // two agree on the pose.
    physics->body->SetPosition(restPosition);
    physics->body->SetRotation(parentRest * initialRotation);
    Owner().SetPositionAndRotation(restPosition, parentRest * initialRotation);
    auto& joint = Owner().AddComponent<engine::Joint>();
    joint.SetAnchor(Vec3(0.0f));
    // The anchor is the child's rest origin in the parent's frame, so at the rest pose set above
    // both anchors coincide and the locked linear axes start with no gap to close.
    joint.SetConnectedAnchor(parentAnchorLocalPosition);
    joint.SetAxes(engine::math::kRight, engine::math::kUp);
    for (int axis = 0; axis < 3; ++axis) joint.SetLinearMotion(axis, engine::JointMotion::Locked);
    joint.SetProjection(true, 0.02f);
    if (parentSlice && parentSlice->isBystander()) joint.SetSolverIterations(kOnlookerSolverIterations);
    joint.SetConnectedBody(parent->physics->body.Get());
    physics->joint = &joint;
    // The posture comes back only once the joint is connected; any earlier, and the current pose
    // would become the neutral one.
    physics->body->SetPosition(keptPosition);
    physics->body->SetRotation(keptRotation);
    Owner().SetPositionAndRotation(keptPosition, keptRotation);
}

bool CharacterRigidbody::isKinematic() const { return !physics || !physics->body || physics->body->IsKinematic(); }

// Velocities are cleared on the dynamic side of the switch: before the body turns kinematic, and
// after it turns dynamic. A released part therefore starts from rest.
void CharacterRigidbody::SetKinematic(bool kinematic) {
    if (!physics || !physics->body) return;
    engine::RigidBody& body = *physics->body;
    bool changed = body.IsKinematic() != kinematic;
    if (changed && kinematic) {
        body.SetVelocity(Vec3(0.0f));
        body.SetAngularVelocity(Vec3(0.0f));
    }
    body.SetIsKinematic(kinematic);
    // A foot placed by code passes through everything.
    body.SetDetectCollisions(!(IsFoot && kinematic));
    if (changed && !kinematic) {
        body.SetVelocity(Vec3(0.0f));
        body.SetAngularVelocity(Vec3(0.0f));
        if (IsFoot) ApplyBodyProperties();
    }
}

bool CharacterRigidbody::jointIsConnected() const { return physics && physics->joint; }

// Repeating the current state does nothing, so the seam upkeep can call this every frame.
// `parentConnection` and the parent anchor must be set before connecting.
void CharacterRigidbody::SetJointIsConnected(bool connected) {
    if (!physics) return;
    if (connected && !physics->joint) {
        CreateJoint();
        ApplyBodyProperties();
    } else if (!connected && physics->joint) {
        Owner().DestroyComponent(*physics->joint);
        // Emptied at once, so that jointIsConnected answers false and a new joint can be made
        // straight away.
        physics->joint.Reset();
        physics->jointApplied = false;
    }
}

Vec3 CharacterRigidbody::Position() const {
    return physics && physics->body ? physics->body->Position() : Owner().Position();
}
Quat CharacterRigidbody::Rotation() const {
    return physics && physics->body ? physics->body->Rotation() : Owner().Rotation();
}
Vec3 CharacterRigidbody::Velocity() const { return physics && physics->body ? physics->body->Velocity() : Vec3(0.0f); }
Vec3 CharacterRigidbody::AngularVelocity() const {
    return physics && physics->body ? physics->body->AngularVelocity() : Vec3(0.0f);
}
// Ignored while kinematic, so callers may set a velocity on every part without checking its state.
void CharacterRigidbody::SetVelocity(const Vec3& v) {
    if (physics && physics->body && !physics->body->IsKinematic()) physics->body->SetVelocity(v);
}
void CharacterRigidbody::SetAngularVelocity(const Vec3& w) {
    if (physics && physics->body && !physics->body->IsKinematic()) physics->body->SetAngularVelocity(w);
}
float CharacterRigidbody::Mass() const { return physics && physics->body ? physics->body->Mass() : 0.0f; }

void CharacterRigidbody::MovePosition(const Vec3& p) {
    if (physics && physics->body)
        physics->body->MovePosition(p);
    else
        Owner().SetPosition(p);
}

void CharacterRigidbody::MoveRotation(const Quat& q) {
    if (physics && physics->body)
        physics->body->MoveRotation(q);
    else
        Owner().SetRotation(q);
}

// Velocities are left as they were; a caller that wants the part at rest clears them itself, as
// Rebase does.
void CharacterRigidbody::Teleport(const Vec3& p, const Quat& q) {
    if (physics && physics->body) {
        physics->body->SetPosition(p);
        physics->body->SetRotation(q);
    }
    Owner().SetPositionAndRotation(p, q);
}

void CharacterRigidbody::SetUseGravity(bool use) {
    if (physics && physics->body) physics->body->SetUseGravity(use);
}

float CharacterRigidbody::AngularDrag() const { return physics && physics->body ? physics->body->AngularDrag() : 0.0f; }

void CharacterRigidbody::SetAngularDrag(float perSecond) {
    if (physics && physics->body) physics->body->SetAngularDrag(perSecond);
}

// Acceleration mode leaves mass out, so light and heavy parts respond alike; AddForceAtPosition
// below moves a heavier part less.
void CharacterRigidbody::AddAccelerationAtPosition(const Vec3& acceleration, const Vec3& point) {
    if (physics && physics->body && !physics->body->IsKinematic())
        physics->body->AddForceAtPosition(acceleration, point, engine::ForceMode::Acceleration);
}

void CharacterRigidbody::AddForceAtPosition(const Vec3& force, const Vec3& point) {
    if (physics && physics->body && !physics->body->IsKinematic())
        physics->body->AddForceAtPosition(force, point, engine::ForceMode::Force);
}

void CharacterRigidbody::AddExplosionForce(float force, const Vec3& point, float radius, float upwardsModifier) {
    if (physics && physics->body && !physics->body->IsKinematic())
        physics->body->AddExplosionForce(force, point, radius, upwardsModifier);
}

void CharacterRigidbody::AddRelativeAngularAcceleration(const Vec3& acceleration) {
    if (physics && physics->body && !physics->body->IsKinematic())
        physics->body->AddRelativeTorque(acceleration, engine::ForceMode::Acceleration);
}

void CharacterRigidbody::IgnoreCollision(CharacterRigidbody& other) {
    if (!physics || !other.physics || !physics->collider || !other.physics->collider) return;
    engine::Engine::Instance().Physics().IgnoreCollision(*physics->collider, *other.physics->collider);
}

// Mass and drag are brought up to date on every call, before the early return that spares an
// unchanged joint.
void CharacterRigidbody::ApplyPhysicalProperties(float mass, float drag, float angularDrag) {
    if (!physics || !physics->body) return;
    engine::RigidBody& body = *physics->body;
    body.SetMaxDepenetrationVelocity(kMaxDepenetrationSpeed);
    bool leg = parentSlice && parentSlice->type() == CharacterSlice::Type::Legs;
    body.SetMaxAngularVelocity(leg ? kMaxLegAngularSpeed : kMaxAngularSpeed);
    if (body.Mass() != mass) body.SetMass(mass);
    body.SetDrag(drag);
    body.SetAngularDrag(angularDrag);
    engine::Joint* joint = physics->joint.Get();
    if (!joint || (physics->jointApplied && SameJoint(physics->appliedJoint, currentJointProps))) return;
    ApplyJointProperties(*joint, currentJointProps);
    physics->appliedJoint = currentJointProps;
    physics->jointApplied = true;
}

// The x limits lie around xMid: a middle of 20 and a range of 60 run from -10 to 50. The y and z
// ranges are split evenly about the neutral pose, so 40 means 20 to either side.
void CharacterRigidbody::ApplyJointProperties(engine::Joint& joint, const collection::JointProperties& p) {
    float low = p.xMid - p.xRange * 0.5f, high = p.xMid + p.xRange * 0.5f;
    // Locked only when both limits are 0. A zero range about a middle of 20 stays limited, with
    // both limits at 20, since locking would hold the part at the neutral pose instead.
    joint.SetAngularMotion(0, MotionFor(p.xRange, low == 0.0f && high == 0.0f));
    joint.SetAngularMotion(1, MotionFor(p.yRange, p.yRange * 0.5f <= 0.0f));
    joint.SetAngularMotion(2, MotionFor(p.zRange, p.zRange * 0.5f <= 0.0f));
    float spring = p.springiness < kMinSpringiness ? 0.0f : p.springiness;
    engine::SoftJointLimitSpring limitSpring{spring, spring * 0.5f};
    joint.SetAngularXLimits({low, 0.0f}, {high, 0.0f}, limitSpring);
    joint.SetAngularYZLimits({p.yRange * 0.5f, 0.0f}, {p.zRange * 0.5f, 0.0f}, limitSpring);
    joint.SetSlerpDrive({p.stiffness, 0.0f, std::numeric_limits<float>::max()});
}

}  // namespace gameplay
