// A body part's tuning, rest pose and stored states; its engine body lives in character_rigidbody_physics.cpp.
#include "gameplay/character_rigidbody.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "gameplay/biped.h"
#include "gameplay/character_slice.h"
#include "gameplay/foot.h"

namespace gameplay {

using engine::Vec3;
namespace math = engine::math;

namespace {
constexpr float kDensity = 100.0f;  // Of every part's shape, per cubic unit.
constexpr float kDefaultDrag = 2.0f;
constexpr float kDeadDrag = 0.3f;
constexpr float kDeadAngularDrag = 0.1f;
constexpr float kDeadMassFactor = 0.4f;
constexpr float kDeadMassScaleMin = 0.25f, kDeadMassScaleMax = 1.5f;
// Keeps a living part's tuned scale above zero, even when the tuning gives 0 or less.
constexpr float kLiveMassScaleMin = 0.001f;
constexpr float kDeadJointsAfterSeconds = 0.125f;
// A fallen figure's joints keep this share of their distance from the dead values at every application.
constexpr float kDeadJointKeep = 0.9f;
}  // namespace

void CharacterRigidbody::Describe(engine::Type<CharacterRigidbody>& type) {
    type.Field("CachedName", &CharacterRigidbody::CachedName).Field("massScale", &CharacterRigidbody::massScale);
}

RigidbodyState RigidbodyState::Lerp(const RigidbodyState& a, const RigidbodyState& b, float t) {
    // Clamped, so a time outside the two states gives the nearer one and never extrapolates.
    t = math::Clamp01(t);
    return {math::Lerp(a.position, b.position, t), math::Slerp(a.rotation, b.rotation, t),
            math::Lerp(a.velocity, b.velocity, t), math::Lerp(a.angularVelocity, b.angularVelocity, t)};
}

BiPed* CharacterRigidbody::biPed() const { return parentSlice ? parentSlice->biPed() : nullptr; }

Vec3 CharacterRigidbody::TransformInitialPoint(const Vec3& local) const {
    // Scale, then rotation, then offset, as for a live pose, but from the rest pose, so the result
    // is relative to the slice's base and not in world space.
    return initialPosition + initialRotation * (local * Owner().LocalScale());
}

Vec3 CharacterRigidbody::initialCenterOfMass() const { return TransformInitialPoint(boundsCenter); }

Vec3 CharacterRigidbody::centerOfMassPos() const {
    return Position() + Rotation() * (boundsCenter * Owner().LocalScale());
}

void CharacterRigidbody::ApplyBodyProperties() {
    BiPed* legs = biPed();
    bool dead = legs && legs->hasFallenOver() && legs->unscaledTimeSinceDeath() > kDeadJointsAfterSeconds;
    // The joints stay living even for a fallen figure; only mass and drag switch, and not until
    // 0.125 s after death.
    ApplyBodyProperties(false, dead);
}

void CharacterRigidbody::ApplyBodyProperties(bool deadJoints, bool deadMass) {
    if (deadJoints)
        currentJointProps = collection::JointProperties::Lerp(
            collection::JointProperties::Merge(properties.joint, properties.jointAfterDeath), currentJointProps,
            kDeadJointKeep * 60.0f * engine::Time::kPhysicsStep);
    else
        currentJointProps = properties.joint;
    float volume = boundsSize.x * boundsSize.y * boundsSize.z;
    // The square root narrows the spread between large and small parts: eight times the volume
    // gives about 2.8 times the mass. A 0.1 cube has volume 0.001, so 1.5 * sqrt(0.1), about 0.47.
    float mass = 1.5f * std::sqrt(kDensity * volume);
    // Death narrows the tuned range: a scale of 3 counts in full while living but as 1.5 when
    // dead, and 0.1 rises to 0.25. The separate massScale member multiplies in unclamped either
    // way.
    float scale = deadMass ? math::Clamp(properties.massScale, kDeadMassScaleMin, kDeadMassScaleMax)
                           : std::max(properties.massScale, kLiveMassScaleMin);
    if (deadMass) mass *= kDeadMassFactor;
    mass *= massScale * scale;
    // An override of 0 or less means "not set" and takes the default. Dead parts ignore overrides.
    float drag = deadMass ? kDeadDrag : (properties.dragOverride > 0.0f ? properties.dragOverride : kDefaultDrag);
    float angularDrag = deadMass
                            ? kDeadAngularDrag
                            : (properties.angularDragOverride > 0.0f ? properties.angularDragOverride : kDefaultDrag);
    ApplyPhysicalProperties(mass, drag, angularDrag);
}

bool CharacterRigidbody::ShouldIgnoreCollision(const CharacterRigidbody& a, const CharacterRigidbody& b) {
    // Either side naming the other is enough, so a pair needs to be listed in only one part's
    // tuning and the argument order does not matter.
    return a.properties.ShouldIgnoreBodyWithName(b.name()) || b.properties.ShouldIgnoreBodyWithName(a.name());
}

// The body's origin is its joint point.
float CharacterRigidbody::JointGap() const {
    CharacterRigidbody* parent = parentConnection.Get();
    if (!parent || !jointIsConnected()) return 0.0f;
    Vec3 mine = Position();
    // Carries the anchor from the parent's frame into the world, where it would coincide with this
    // body's origin if the joint held perfectly.
    Vec3 theirs = parent->Position() + parent->Rotation() * parentAnchorLocalPosition;
    return glm::length(mine - theirs);
}

bool CharacterRigidbody::IsStillConnectedToRootByJoint() const {
    const CharacterRigidbody* b = this;
    // Climbs parent by parent: a body without a parent is the root, and one broken joint on the
    // way cuts off everything below it. The limit of 50 ends the walk if the links ever form a
    // loop, which then counts as not connected.
    for (int i = 0; i < 50 && b; ++i) {
        if (!b->parentConnection) return true;
        if (!b->jointIsConnected()) return false;
        b = b->parentConnection.Get();
    }
    return false;
}

bool CharacterRigidbody::CanAccelerateAfterDeath() const {
    return properties.canBeAcceleratedAfterDeath && IsStillConnectedToRootByJoint() && !isKinematic();
}

void CharacterRigidbody::Move(const Vec3& offset) {
    // Offsets of at most 0.001 on every axis are dropped, so tiny corrections do not wipe out the
    // body's velocity.
    if (std::abs(offset.x) <= 0.001f && std::abs(offset.y) <= 0.001f && std::abs(offset.z) <= 0.001f) return;
    Teleport(Position() + offset, Rotation());
    if (!isKinematic()) SetVelocity(Vec3(0.0f));
    // The foot keeps a base position of its own, which currentState reads while the foot is
    // kinematic, so it has to shift by the same offset.
    if (foot) foot->SetCurrentBasePosition(foot->currentBasePosition() + offset);
}

RigidbodyState CharacterRigidbody::currentState() const {
    // A kinematic foot is described by its base pose, and both velocities are stored as zero.
    if (foot && isKinematic()) return {foot->currentBasePosition(), foot->currentRotation(), Vec3(0.0f), Vec3(0.0f)};
    return {Position(), Rotation(), Velocity(), AngularVelocity()};
}

void CharacterRigidbody::SetCurrentState(const RigidbodyState& state) {
    // Feet take the pose through Foot, matching what currentState reads for a planted one; the
    // stored velocities are not used.
    if (foot) {
        foot->SetCurrentBasePosition(state.position);
        foot->SetCurrentRotation(state.rotation);
        return;
    }
    if (!isKinematic()) {
        SetVelocity(state.velocity);
        SetAngularVelocity(state.angularVelocity);
    }
    // Moved, not placed: a kinematic body sweeps there over the next step and is drawn on its way, so a rewind
    // slowed to a crawl still plays smoothly instead of jumping from one stored pose to the next.
    MoveRotation(state.rotation);
    MovePosition(state.position);
}

void CharacterRigidbody::StoreFrame() {
    // The ring is allocated on the first store, so bodies that are never recorded do not pay for
    // 120 states.
    if (!previousFrames) previousFrames = std::make_unique<std::array<RigidbodyState, NumberOfPreviousFramesToStore>>();
    // From -1 the first store lands in slot 0; after slot 119 it wraps and overwrites the oldest
    // state.
    lastStoredFrameIndex = (lastStoredFrameIndex + 1) % NumberOfPreviousFramesToStore;
    (*previousFrames)[static_cast<size_t>(lastStoredFrameIndex)] = currentState();
}

float CharacterRigidbody::DistanceFromStoredFrame() const {
    if (!previousFrames || lastStoredFrameIndex < 0) return 0.0f;
    return glm::distance(currentState().position,
                         (*previousFrames)[static_cast<size_t>(lastStoredFrameIndex)].position);
}

// A quarter of a step's slack, so that a time a hair past a whole number of steps does not reach one further back.
RigidbodyState CharacterRigidbody::GetStoredFrame(float seconds) const {
    if (!previousFrames || lastStoredFrameIndex < 0)
        return RigidbodyState{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}};
    // With a step of 1/60 s, 3.01 steps becomes 2.76 and rounds up to 3, while 3.5 becomes 3.25
    // and rounds up to 4.
    const float steps = std::ceil(seconds / engine::Time::kPhysicsStep - 0.25f);
    // Clamped while still a float, so a very large time cannot overflow the conversion to int.
    const int back = static_cast<int>(std::clamp(steps, 0.0f, float(NumberOfPreviousFramesToStore - 1)));
    // The ring length is added because % keeps a negative sign: from slot 5, ten back is 115 and
    // not -5.
    const int index = (lastStoredFrameIndex - back + NumberOfPreviousFramesToStore) % NumberOfPreviousFramesToStore;
    return (*previousFrames)[static_cast<size_t>(index)];
}

void CharacterRigidbody::RestoreFrame() {
    if (!previousFrames || lastStoredFrameIndex < 0) return;
    SetCurrentState((*previousFrames)[static_cast<size_t>(lastStoredFrameIndex)]);
    // Steps back after restoring, so each call goes one state further into the past and the next
    // StoreFrame overwrites the state just restored. From slot 0 it goes to 119.
    lastStoredFrameIndex = (lastStoredFrameIndex + NumberOfPreviousFramesToStore - 1) % NumberOfPreviousFramesToStore;
}

}  // namespace gameplay
