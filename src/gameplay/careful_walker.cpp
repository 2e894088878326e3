#include "gameplay/careful_walker.h"

#include "gameplay/biped.h"
#include "gameplay/crack.h"
#include "gameplay/ground.h"
#include "gameplay/movement_properties.h"

namespace gameplay {

namespace {
// A person needs a moment between landing and the next press.
constexpr int kRestSteps = 2;
// The stride it likes, from the standing foot's middle, and the share of the over-reach limit it will go to.
constexpr float kComfortableStride = 0.9f;
constexpr float kReachShare = 0.85f;
// The longest it would ever hold: a stuck press must not walk the figure into the splits.
constexpr int kMaxHoldSteps = 90;
}  // namespace

CarefulWalker::CarefulWalker(const BiPed& b, const Ground& g) : biPed(b), lane(g) {}

float CarefulWalker::ChooseTarget() const {
    Foot* standing = biPed.nextFoot();
    if (biPed.hasStoppedLiftingCurrentFoot()) standing = biPed.currentFoot();
    float from = standing ? standing->solePos().z : 0.0f;
    float reach = biPed.averageLegLength * biPed.movementProperties().maxGroundedDistanceBetweenFeet * kReachShare;
    for (size_t i = 0; i < lane.CrackCount(); ++i) {
        const Crack& c = lane.CrackAt(i);
        float middle = c.maxPos + c.length * 0.5f;
        if (middle >= from + kComfortableStride && middle <= from + reach) return middle;
    }
    return from + kComfortableStride;
}

bool CarefulWalker::Decide() {
    if (biPed.hasFallenOver()) return false;
    if (!holding) {
        if (biPed.isFootInTheAir()) return false;
        if (restFor < kRestSteps) {
            ++restFor;
            return false;
        }
        target = ChooseTarget();
        holding = true;
        heldFor = 0;
        return true;
    }
    ++heldFor;
    Foot* foot = biPed.currentFoot();
    bool lifted = foot && !foot->isAttachedToGround();
    bool landsOnTarget = lifted && Foot::CalculateLanding(*foot).solePos().z >= target;
    if (landsOnTarget || heldFor >= kMaxHoldSteps || (heldFor > 1 && !lifted)) {
        holding = false;
        restFor = 0;
        lastHold = heldFor;
        ++steps;
        return false;
    }
    return true;
}

}  // namespace gameplay
