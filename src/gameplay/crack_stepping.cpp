#include "gameplay/biped.h"
#include "gameplay/foot.h"
#include "gameplay/ground.h"

namespace gameplay {

void Ground::SteppedOn(Crack& crack, Foot& foot) { foot.biPed.FootTouchedCrack(foot, crack); }

void Ground::SteppedInBetween(Crack& crack, Foot&) {
    if (crack.stepCount >= 0) ++crack.stepCount;
    ++cleanSteps;
}

}  // namespace gameplay
