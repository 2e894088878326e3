#include "gameplay/careful_walker.h"

#include <algorithm>
#include <cmath>

#include "gameplay/biped.h"
#include "gameplay/crack.h"
#include "gameplay/ground.h"
#include "gameplay/movement_properties.h"

namespace gameplay {

namespace {
// A person needs a moment between landing and the next press.
constexpr int kRestSteps = 2;
// The share of the over-reach limit it will go to, and the shortest stride worth taking.
constexpr float kReachShare = 0.9f;
constexpr float kShortestStride = 0.5f;
// How far past a joint the middle of the foot comes down when the slab's middle is out of reach: a foot and a bit.
constexpr float kJointClearance = 0.3f;
// The longest it would ever hold: a stuck press must not walk the figure into the splits.
constexpr int kMaxHoldSteps = 90;
}  // namespace

CarefulWalker::CarefulWalker(const BiPed& b, const Ground& g, float stride)
    : biPed(b), lane(g), preferredStride(stride) {}

float CarefulWalker::ChooseTarget() const {
    Foot* standing = biPed.nextFoot();
    if (biPed.hasStoppedLiftingCurrentFoot()) standing = biPed.currentFoot();
    float from = standing ? standing->solePos().z : 0.0f;
    const Foot* moving = standing ? standing->otherFoot() : nullptr;
    float reach = biPed.averageLegLength * biPed.movementProperties().maxGroundedDistanceBetweenFeet * kReachShare;
    float wanted = from + preferredStride;
    float best = wanted;
    float bestMiss = -1.0f;
    auto consider = [&](float nearest) {
        for (size_t i = 0; i < lane.CrackCount(); ++i) {
            const Crack& c = lane.CrackAt(i);
            float middle = aimAtJoint ? c.centerOfCrackHole() : c.maxPos() + c.length * 0.5f;
            // Past a wide joint the slab's middle may be out of reach while its near end is not.
            if (!aimAtJoint && middle > from + reach) middle = std::min(c.maxPos() + kJointClearance, middle);
            if (middle < nearest || middle > from + reach) continue;
            // Ice on the moving foot's side of a slab throws it; a careful player steps past that slab.
            if (!aimAtJoint && moving && c.IsDangerFor(*moving)) continue;
            float miss = std::abs(middle - wanted);
            if (bestMiss < 0.0f || miss < bestMiss) best = middle, bestMiss = miss;
        }
    };
    consider(from + kShortestStride);
    // Ice ahead and the next safe slab out of reach: bring the foot up beside the standing one instead, so that
    // the other foot, whose side of the ice is clear, goes first.
    if (bestMiss < 0.0f && moving) consider(moving->solePos().z + kShortestStride);
    return best;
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
