#pragma once

#include <memory>

#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/scene/object.h"

namespace gameplay {

class BiPed;
class CharacterRigidbody;
class Crack;
class Ground;
struct MovementProperties;

/// One foot of a walking figure. Its body is kinematic: the foot moves itself once a physics step with a small
/// motion model of its own (drive, lift, fall, friction, tilt), and the leg follows through the joints. It predicts
/// where a dropped foot lands, tests the joints under it and claims a clean landing.
class Foot {
public:
    /// A predicted pose of the foot.
    struct FootTransform {
        engine::Quat rotation = engine::math::Identity();
        engine::Vec3 position{0.0f};
        engine::Vec3 scale{1.0f};
        engine::Vec3 heelAnchor{0.0f}, toeAnchor{0.0f};
        float footLength = 0.25f;
        int frameCount = 0;  ///< Physics steps until the landing.
        engine::Vec3 forwardDirection = engine::math::kForward;

        engine::Vec3 TransformPoint(const engine::Vec3& point) const;
        engine::Vec3 solePos() const;
        float lowestFootHeight() const;
    };

    /// The height of the sole of a foot standing on a slab.
    static constexpr float kGroundHeight = 0.0625f;

    Foot(BiPed& owner, CharacterRigidbody& body);

    // Geometry, in world space.
    engine::Vec3 TransformPoint(const engine::Vec3& point) const;
    engine::Vec3 tippyToePos() const { return TransformPoint(toeAnchor); }
    engine::Vec3 heelPos() const { return TransformPoint(heelAnchor); }
    engine::Vec3 anklePos() const;
    engine::Vec3 forwardDirection() const;
    /// The middle of the foot measured from its lower end.
    engine::Vec3 solePos() const;
    bool heelIsLower() const { return heelPos().y < tippyToePos().y; }
    float lowestFootHeight() const;
    engine::Quat defaultRotation() const;
    Foot* otherFoot() const;
    bool IsLeft() const;

    // Pose, velocity and ground state.
    const engine::Vec3& currentBasePosition() const { return basePosition; }
    const engine::Quat& currentRotation() const { return rotation; }
    void SetCurrentBasePosition(const engine::Vec3& p);
    void SetCurrentRotation(const engine::Quat& q);
    bool isAttachedToGround() const { return attached; }
    void SetAttachedToGround(bool value);
    float attachedToGroundForTime() const;
    /// Scaled time at which the foot last landed or lifted.
    float attachedToGroundChangedAt() const { return attachedToGroundChangedAtTime; }

    void Initialize();
    void MoveForwards(float maxSpeed, float acceleration);
    void MoveToHeight(float yPos);
    void PreUpdateFoot();
    void UpdateFoot();
    /// Turns the foot while its lower end stays where it was.
    void ChangeRotationButKeepAnchoredToGround(const engine::Quat& newRotation);
    /// Stands the foot again after a revive, clear of any joint.
    void ResurectFoot();
    /// The soft patch under a landed foot, in the colour of its step, red while it lies on a joint and parted round
    /// the joint's gap. Every frame.
    void DrawFootStepEffect();
    /// One piece of the mark, along the street from z `start` to `end`.
    void DrawEffect(float start, float end, const engine::Color& color, float alpha);

    // A web holding the foot.
    bool IsStuckToGround() const { return stuckToGroundTimer > 0; }
    /// 1 just caught, falling towards 0 as the pulls free it.
    float StuckPercentage() const;
    /// A web catches the foot for `time` pulls.
    void StickToGround(Crack& crack, int32_t time);
    /// One pull against the web: true once the foot has torn free (and the web has been told).
    bool CanUnstick(float force);
    /// The height a foot just pulled free starts its swing at; 0 for a foot no web held.
    float CalculateStartingFootHeight() const;

    static FootTransform CalculateLanding(const Foot& foot);
    /// A per-step friction factor for a step of `deltaTime` seconds.
    static float GetFrictionChange(float friction, float deltaTime);
    /// How far a rotation eases towards its target in a step of `deltaTime` seconds.
    static float GetRotationChangeRate(float deltaTime);

    BiPed& biPed;
    CharacterRigidbody& bodyContainer;
    float footLength = 0.25f;
    engine::Vec3 toeAnchor{0.0f, -0.19569f, -0.05f};  ///< Points on the sole, in the body's own frame.
    engine::Vec3 heelAnchor{0.0f, 0.06896f, -0.05f};
    engine::Vec3 currentVelocity{0.0f};  ///< Units per second.
    float currentMaxSpeed = 0.0f;
    float currentAcceleration = 0.0f;
    float desiredYPos = -1.0f;  ///< This step's wish for the height of the lowest foot point; -1 none.
    engine::Vec3 solePosWhenLastTouchingGround{0.0f};
    /// Swung round where it stood as the figure turned about; not judged against joints until it is next lifted.
    bool turnedInPlace = false;
    bool needsToTouchGround = false;  ///< Dropped: falls until it lands.
    float firstNeededToTouchGroundAtTime = -1.0f;
    bool isLikelyToLandOnCrack = false;
    float distanceToOtherFoot = 0.0f;  ///< Along the figure's forward, from the other foot's sole to this one's.
    bool hasClaimedScoreForLastStep = true;
    // A new foot makes no sound until it has been lifted and has landed once.
    bool hasPlayedHeelSound = true;
    bool hasPlayedToeSound = true;
    engine::Quat rotationAtDeath = engine::math::Identity();
    int frameCount = 0;
    Crack* stuckToGroundCrack = nullptr;    ///< The web holding the foot.
    int32_t stuckToGroundTimer = 0;         ///< Pulls left before the web lets go; above 0 while held.
    float stuckToGroundForce = 0.0f;        ///< The pull built up against the web.
    engine::Vec3 stuckToGroundAtPos{0.0f};  ///< Where the web caught the sole.
    float footStepEffectPosition = -1.0f;   ///< Street z where the mark starts; below 0 no mark.
    engine::Color footStepEffectColor{0.0f, 0.0f, 0.0f, 0.0f};
    std::unique_ptr<engine::MaterialPropertyBlock> footStepEffectColourProperties;  ///< Made on the first draw.

private:
    const MovementProperties& Tuning() const;
    Ground* Lane() const;
    float StepTime() const;
    void DriveForwards();
    void ApplyFriction(float distanceBeyondReach);
    void TiltWithStride();
    void MoveAttached(const engine::Vec3& startSole);
    engine::Vec3 PulledByWeb(const engine::Vec3& startSole);
    void MoveInAir();
    void TestJoints(bool toeWasLower);
    void TouchJoint(Crack& crack, bool landing);
    void LandIfDown();
    void ReachDesiredHeight(float startBaseY);
    void ClaimStep();
    void PlayStepSounds();
    float MarkAlpha() const;
    engine::Color MarkColor(const Crack* crack, float start) const;

    engine::Vec3 basePosition{0.0f};
    engine::Quat rotation = engine::math::Identity();
    bool attached = true;
    float attachedToGroundChangedAtTime = -1.0f;
    float initialX = 0.0f;    ///< The mark stays on the foot's own line across the street.
    bool justLanded = false;  ///< The next joint test judges the whole foot, however it is tilted.
};

}  // namespace gameplay
