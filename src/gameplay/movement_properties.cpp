/*
 * Registers every tuning value of the walk with the engine's type description, pairing a text name
 * with a pointer to the member that holds it.
 */
#include "gameplay/movement_properties.h"

namespace gameplay {

// The list is written by hand in the order of declaration. A member added to the struct stays out
// of the description until it gets an entry here.
void MovementProperties::Describe(engine::Type<MovementProperties>& type) {
    using M = MovementProperties;
    // The compiler checks the member pointer but not the string, so renaming a member leaves the
    // old text behind. "Stretchep" is spelled alike in both.
    type.Field("footSpeed", &M::footSpeed)
        .Field("forwardAcceleration", &M::forwardAcceleration)
        .Field("downSpeed", &M::downSpeed)
        .Field("zFrictionWhenDroppingFoot", &M::zFrictionWhenDroppingFoot)
        .Field("zFrictionWhenTouchingGround", &M::zFrictionWhenTouchingGround)
        .Field("groundedFootSpeed", &M::groundedFootSpeed)
        .Field("groundedForwardAcceleration", &M::groundedForwardAcceleration)
        .Field("footAngleWhenFullyStretched", &M::footAngleWhenFullyStretched)
        .Field("spreadLengthOfFullAngle", &M::spreadLengthOfFullAngle)
        .Field("angleGroundedFootFromStretchepPercentage", &M::angleGroundedFootFromStretchepPercentage)
        .Field("fullySpreadLength", &M::fullySpreadLength)
        .Field("maxGroundedDistanceBetweenFeet", &M::maxGroundedDistanceBetweenFeet)
        .Field("isInvincible", &M::isInvincible)
        .Field("pelvicForce", &M::pelvicForce)
        .Field("pelvicRotationFixForce", &M::pelvicRotationFixForce)
        .Field("stepTopHeight", &M::stepTopHeight)
        .Field("danceRotation", &M::danceRotation)
        .Field("dancePelvisX", &M::dancePelvisX)
        .Field("dancePelvisY", &M::dancePelvisY)
        .Field("dancePelvisZ", &M::dancePelvisZ)
        .Field("delayBeforePlayingDeathVO", &M::delayBeforePlayingDeathVO);
}

}  // namespace gameplay
