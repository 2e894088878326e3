#pragma once

#include <array>
#include <memory>
#include <string>

#include "collection/catalogue/character_properties.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine {
class Joint;
}

namespace gameplay {

class CharacterSlice;
class Foot;
class BiPed;

/// One stored moment of a body, for the rewind.
struct RigidbodyState {
    engine::Vec3 position{0.0f};
    engine::Quat rotation = engine::math::Identity();
    engine::Vec3 velocity{0.0f};
    engine::Vec3 angularVelocity{0.0f};

    static RigidbodyState Lerp(const RigidbodyState& a, const RigidbodyState& b, float t);
};

/// One body part of a figure: a rigid body jointed to the part above it, with its tuning, its rest pose relative to
/// its slice's base, and a ring of its recent states.
class CharacterRigidbody final : public engine::Component {
public:
    static constexpr int NumberOfPreviousFramesToStore = 120;

    static void Describe(engine::Type<CharacterRigidbody>& type);
    CharacterRigidbody();
    ~CharacterRigidbody() override;

    const std::string& name() const { return CachedName; }
    BiPed* biPed() const;
    /// The volume of a knock at a closing speed in units/s: silent up to 1, full from 6.5, rising fast between.
    static float ImpactVolume(float speed);

    // The engine body.
    bool isKinematic() const;
    void SetKinematic(bool kinematic);
    bool jointIsConnected() const;
    void SetJointIsConnected(bool connected);
    engine::Vec3 Position() const;
    engine::Quat Rotation() const;
    engine::Vec3 Velocity() const;
    engine::Vec3 AngularVelocity() const;
    void SetVelocity(const engine::Vec3& v);
    void SetAngularVelocity(const engine::Vec3& w);
    float Mass() const;
    void SetUseGravity(bool use);
    /// Per second, as the engine body has it; 0 without a body.
    float AngularDrag() const;
    void SetAngularDrag(float perSecond);
    /// A kinematic body travels there during the next physics step; a simulated one is placed there.
    void MovePosition(const engine::Vec3& p);
    void MoveRotation(const engine::Quat& q);
    /// Places the body at once, simulated or not.
    void Teleport(const engine::Vec3& p, const engine::Quat& q);
    /// An acceleration (units per second squared) applied at a world point, so that it also turns the body.
    void AddAccelerationAtPosition(const engine::Vec3& acceleration, const engine::Vec3& point);
    /// A force in newtons applied at a world point: a heavier part moves less.
    void AddForceAtPosition(const engine::Vec3& force, const engine::Vec3& point);
    /// A blast from `point` (newtons at the centre, none at `radius`), lifting by `upwardsModifier` units.
    void AddExplosionForce(float force, const engine::Vec3& point, float radius, float upwardsModifier);
    /// An angular acceleration (radians per second squared) about the body's own axes.
    void AddRelativeAngularAcceleration(const engine::Vec3& acceleration);
    engine::Vec3 centerOfMassPos() const;
    engine::Vec3 initialCenterOfMass() const;
    engine::Vec3 TransformInitialPoint(const engine::Vec3& local) const;

    /// Builds the body's collider and rigid body, kinematic, at the node's current pose.
    void CreateBody(int layer);
    void CreateJoint();
    /// Living joints, and dead mass and drag once the figure has lain for a moment.
    void ApplyBodyProperties();
    void ApplyBodyProperties(bool deadJoints, bool deadMass);
    /// Passes through `other`: no contacts between the two.
    void IgnoreCollision(CharacterRigidbody& other);
    static bool ShouldIgnoreCollision(const CharacterRigidbody& a, const CharacterRigidbody& b);
    /// World distance between this body's joint anchor and the parent's; 0 while unjointed.
    float JointGap() const;
    bool IsStillConnectedToRootByJoint() const;
    bool CanAccelerateAfterDeath() const;
    void Move(const engine::Vec3& offset);

    RigidbodyState currentState() const;
    void SetCurrentState(const RigidbodyState& state);
    void StoreFrame();
    void RestoreFrame();
    /// The state stored about `seconds` before the newest one, at most the ring's length back; the all-zero state
    /// before anything was stored. The newest stays where it is.
    RigidbodyState GetStoredFrame(float seconds) const;
    /// How far the body has moved since its newest stored state; 0 with nothing stored.
    float DistanceFromStoredFrame() const;

    std::string CachedName;
    CharacterSlice* parentSlice = nullptr;
    collection::BodyProperties properties;
    engine::Ref<CharacterRigidbody> parentConnection;
    engine::Vec3 parentAnchorLocalPosition{0.0f};  ///< The joint point in the parent body's frame.
    bool IsPelvis = false, IsFoot = false, IsHead = false, IsBelly = false;
    engine::Vec3 boundsCenter{0.0f};  ///< The part's shape, in its own frame.
    engine::Vec3 boundsSize{0.1f};
    engine::Vec3 initialPosition{0.0f};  ///< Rest pose relative to the slice's base.
    engine::Quat initialRotation = engine::math::Identity();
    Foot* foot = nullptr;
    float massScale = 1.0f;
    engine::Vec3 afterDeathAccelerationDirection{0.0f};
    engine::Vec3 lastValidPosition{0.0f};
    collection::JointProperties currentJointProps{};
    int lastStoredFrameIndex = -1;

private:
    void OnContactBegin(const engine::Contact& contact) override;
    /// Gives the engine body its mass (kilograms), damping (per second) and joint limits.
    void ApplyPhysicalProperties(float mass, float drag, float angularDrag);
    static void ApplyJointProperties(engine::Joint& joint, const collection::JointProperties& p);

    struct Physics;
    std::unique_ptr<Physics> physics;
    std::unique_ptr<std::array<RigidbodyState, NumberOfPreviousFramesToStore>> previousFrames;
};

}  // namespace gameplay
