#pragma once

#include "engine/math/curve.h"
#include "engine/scene/type.h"

namespace gameplay {

/// The walk's tuning, shared by every figure. Distances are units, speeds units per second, accelerations units per
/// second squared, frictions factors per physics step, angles degrees. Lengths "in leg lengths" are multiplied by
/// the figure's average leg length (groin to ankle).
struct MovementProperties {
    static void Describe(engine::Type<MovementProperties>& type);

    float footSpeed = 1.0f;            ///< Top forward speed of the carried foot.
    float forwardAcceleration = 1.0f;  ///< How fast the carried foot gets there.
    float downSpeed = 1.0f;            ///< Downward acceleration of a dropped foot.
    float zFrictionWhenDroppingFoot = 0.95f;
    float zFrictionWhenTouchingGround = 0.95f;
    float groundedFootSpeed = 1.0f;  ///< Top speed of a foot sliding along the ground while the button is held.
    float groundedForwardAcceleration = 1.0f;
    float footAngleWhenFullyStretched = 75.0f;              ///< Tilt of a foot at full stride.
    float spreadLengthOfFullAngle = 1.9f;                   ///< Stride of full tilt, in leg lengths.
    float angleGroundedFootFromStretchepPercentage = 0.5f;  ///< Fraction of full stride that a front foot stays flat.
    float fullySpreadLength = 2.5f;                         ///< Over-stretch limit, in leg lengths.
    float maxGroundedDistanceBetweenFeet = 2.0f;            ///< Over-reach limit of a carried foot, in leg lengths.
    bool isInvincible = false;
    float pelvicForce = 100.0f;             ///< Pull of the pelvis, belly and shoulders towards their pose.
    float pelvicRotationFixForce = 100.0f;  ///< Turn of the pelvis and belly towards their pose.
    float stepTopHeight = 0.3f;             ///< Lift of the carried foot at the top of the pickup curve.
    engine::Curve danceRotation, dancePelvisX, dancePelvisY, dancePelvisZ;
    float delayBeforePlayingDeathVO = 0.25f;  ///< Seconds after a death.
};

}  // namespace gameplay
