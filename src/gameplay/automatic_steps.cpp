/*
 * Asks the lane for the shift that clears the joints, with limits relative to the aim: from 10 and
 * aim 11 give -0.5 to 0.4.
 */
#include "gameplay/automatic_steps.h"

#include "gameplay/ground.h"

namespace gameplay::automatic_steps {

float ClearOfJoints(const Ground& lane, float from, float aim) {
    return aim + lane.MovementNeededToAvoidAnyCracks(aim, kFootSpan, from + kAimMin - aim, from + kAimMax - aim);
}

}  // namespace gameplay::automatic_steps
