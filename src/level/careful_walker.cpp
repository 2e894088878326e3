#include "level/careful_walker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/scene_object.h"
#include "game/game.h"
#include "gameplay/biped.h"
#include "gameplay/crack.h"
#include "gameplay/ground.h"
#include "gameplay/movement_properties.h"
#include "level/obstacles/obstacle_driver.h"
#include "level/obstacles/obstacle_object.h"
#include "level/traffic/car.h"

namespace level {

using gameplay::BiPed;
using gameplay::Crack;
using gameplay::Foot;
using gameplay::Ground;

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
// A vent's flame column reaches this far either side of its joint's middle; a careful player starts across only
// with this many seconds before its next shot.
constexpr float kVentColumn = 0.35f;
constexpr float kVentCrossingSeconds = 1.5f;
constexpr float kToeClearOfVent = 0.5f;  // From a foot's middle to its toe, and a little more.
constexpr float kOneMoreStep = 0.8f;     // Seconds.
constexpr float kNoVent = std::numeric_limits<float>::max();
// The cars' crossing: its line within a chunk and how far either side a car fills it; a car beyond kCarPassedX has
// gone over the pavement, one nearer than kCarNearX is still far up its road.
constexpr float kCrossingLine = 8.0f;
constexpr float kCrossingHalfWidth = 2.5f;
constexpr float kCarPassedX = 2.0f;
constexpr float kCarNearX = -12.0f;
// A car waits for a player whose front toe is past this far before its crossing's line; one short of it is not
// seen, and must wait for the car.
constexpr float kCarWatchesFrom = 2.0f;
}  // namespace

CarefulWalker::CarefulWalker(const BiPed& b, const Ground& g, float stride)
    : biPed(b), lane(g), preferredStride(stride) {}

// Distances run along the way the figure walks: on the way home of the activity course, towards -z. The street's
// vents and cars stand only on the way out.
float CarefulWalker::ChooseTarget(float limit) const {
    const float dir = Along();
    const bool home = dir < 0.0f;
    Foot* standing = biPed.nextFoot();
    if (biPed.hasStoppedLiftingCurrentFoot()) standing = biPed.currentFoot();
    float from = standing ? dir * standing->solePos().z : 0.0f;
    const Foot* moving = standing ? standing->otherFoot() : nullptr;
    float reach = biPed.averageLegLength * biPed.movementProperties().maxGroundedDistanceBetweenFeet * kReachShare;
    float wanted = from + preferredStride;
    float best = wanted;
    float bestMiss = -1.0f;
    bool avoidTimed = true;
    auto consider = [&](float nearest) {
        for (size_t i = 0; i < lane.CrackCount(); ++i) {
            const Crack& c = lane.CrackAt(i);
            float middle = dir * (aimAtJoint ? c.centerOfCrackHole() : c.maxPos() + c.length * 0.5f);
            // Past a wide joint the slab's middle may be out of reach while its near end is not.
            if (!aimAtJoint && !home && middle > from + reach) middle = std::min(c.maxPos() + kJointClearance, middle);
            // Before a vent the toe must stay clear of the flame, so the foot comes down short of the slab's end.
            if (const Crack* n = c.next(); !aimAtJoint && !home && n && n->crackType == Crack::CrackType::GEYSER) {
                float last = c.maxPos() + c.length - kToeClearOfVent;
                if (last < c.maxPos()) continue;
                middle = std::min(middle, last);
            }
            if (middle < nearest || middle > from + reach || middle > limit) continue;
            // Ice on the moving foot's side of a slab throws it; a careful player steps past that slab.
            if (!aimAtJoint && moving && c.IsDangerFor(*moving)) continue;
            // A slab that gives way is only for when there is nothing else in reach.
            if (!aimAtJoint && avoidTimed && c.isTimedPaver() && !c.isSafePaver) continue;
            float miss = std::abs(middle - wanted);
            if (bestMiss < 0.0f || miss < bestMiss) best = middle, bestMiss = miss;
        }
    };
    consider(from + kShortestStride);
    // Ice ahead and the next safe slab out of reach: bring the foot up beside the standing one instead, so that
    // the other foot, whose side of the ice is clear, goes first.
    if (bestMiss < 0.0f && moving) consider(dir * moving->solePos().z + kShortestStride);
    if (bestMiss < 0.0f) {
        avoidTimed = false;
        consider(from + kShortestStride);
    }
    return dir * best;
}

float CarefulWalker::Along() const { return biPed.flipDirection ? -1.0f : 1.0f; }

bool CarefulWalker::StandsOnTimedSlab() const {
    for (const Foot* f : {biPed.currentFoot(), biPed.nextFoot()}) {
        if (!f) continue;
        const Crack* c = lane.FurthestCrackBeforePosition(f->solePos().z);
        if (c && c->isTimedPaver() && !c->isSafePaver) return true;
    }
    return false;
}

bool CarefulWalker::StraddlesVent() const {
    float behind = std::numeric_limits<float>::max(), ahead = std::numeric_limits<float>::lowest();
    for (const Foot* f : {biPed.currentFoot(), biPed.nextFoot()}) {
        if (!f) continue;
        behind = std::min(behind, f->heelPos().z);
        ahead = std::max(ahead, f->tippyToePos().z);
    }
    for (size_t i = 0; i < lane.CrackCount(); ++i) {
        const Crack& c = lane.CrackAt(i);
        float middle = c.centerOfCrackHole();
        if (c.crackType == Crack::CrackType::GEYSER && middle + kVentColumn > behind && middle - kVentColumn < ahead)
            return true;
    }
    return false;
}

// Before the first foot crosses a vent, wait until it has just fired, so that both feet are over before it fires
// again. Once one foot is over, the other follows at once.
float CarefulWalker::VentAhead(float to) const {
    float behind = std::numeric_limits<float>::max();
    for (const Foot* f : {biPed.currentFoot(), biPed.nextFoot()})
        if (f) behind = std::min(behind, f->tippyToePos().z);
    float ahead = std::numeric_limits<float>::lowest();
    for (const Foot* f : {biPed.currentFoot(), biPed.nextFoot()})
        if (f) ahead = std::max(ahead, f->tippyToePos().z);
    for (size_t i = 0; i < lane.CrackCount(); ++i) {
        const Crack& c = lane.CrackAt(i);
        if (c.crackType != Crack::CrackType::GEYSER) continue;
        float middle = c.centerOfCrackHole();
        if (middle < ahead - kVentColumn || middle > to + kToeClearOfVent) continue;
        const ObstacleObject* vent = ObstacleDriver::Of(c);
        if (!vent || vent->isFilled) continue;
        if (behind > middle - kVentColumn) continue;
        if (vent->IsBlocking() || vent->timer < kVentCrossingSeconds) return middle;
    }
    return kNoVent;
}

// A slab that gives way with a vent after it leaves no time to wait there: step onto it only when the vent will
// let both feet over after one more step.
bool CarefulWalker::VentAfterTimedSlab(float to) const {
    const Crack* on = lane.FurthestCrackBeforePosition(to);
    const Crack* next = on ? on->next() : nullptr;
    if (!on || !on->isTimedPaver() || on->isSafePaver || !next || next->crackType != Crack::CrackType::GEYSER)
        return false;
    const ObstacleObject* vent = ObstacleDriver::Of(*next);
    return vent && !vent->isFilled && (vent->IsBlocking() || vent->timer < kVentCrossingSeconds + kOneMoreStep);
}

// A car about to cross the pavement: keep off its crossing until it has gone by. A car waits at its halt line only
// for a walker it sees on its crossing; short of that, any car near the line may set off in the middle of a step, so
// the walker lets every one go first. Seen, it walks on across: that is quickest out of the car's way.
bool CarefulWalker::CarCrossing(float to) const {
    Game* game = Game::Instance();
    const engine::SceneObject* cars = game ? game->carsRoot.Get() : nullptr;
    float length = static_cast<float>(Game::LengthPerChunk());
    if (!cars || length <= 0.0f) return false;
    float front = std::numeric_limits<float>::lowest();
    for (const Foot* f : {biPed.currentFoot(), biPed.nextFoot()})
        if (f) front = std::max(front, f->tippyToePos().z);
    for (size_t i = 0; i < cars->ChildCount(); ++i) {
        const engine::SceneObject& o = cars->Child(i);
        const Car* car = o.GetComponent<Car>();
        if (!car || !o.ActiveInHierarchy() || car->isOnMainRoad || o.Position().x > kCarPassedX) continue;
        float line = std::floor(o.Position().z / length) * length + kCrossingLine;
        bool near = o.Position().x > kCarNearX;
        bool seen = front > line - kCarWatchesFrom;
        if (near && !seen && to > line - kCrossingHalfWidth) return true;
    }
    return false;
}

bool CarefulWalker::Decide() {
    if (biPed.hasFallenOver()) return false;
    if (!holding) {
        // Turning about at the activity course's far line: no step begins until the figure faces home.
        if (biPed.isFootInTheAir() || biPed.flipDirectioning) return false;
        if (restFor < kRestSteps) {
            ++restFor;
            return false;
        }
        target = ChooseTarget();
        float vent = Along() > 0.0f ? VentAhead(target) : kNoVent;
        if (Along() > 0.0f && (vent < kNoVent || VentAfterTimedSlab(target) || CarCrossing(target))) {
            if (!StandsOnTimedSlab() && !StraddlesVent()) return false;
            // A slab giving way underfoot, or a vent between the feet: bring the foot up short of the vent ahead
            // and wait there instead.
            if (vent < kNoVent) target = ChooseTarget(vent - kToeClearOfVent);
        }
        holding = true;
        heldFor = 0;
        return true;
    }
    ++heldFor;
    Foot* foot = biPed.currentFoot();
    bool lifted = foot && !foot->isAttachedToGround();
    bool landsOnTarget = lifted && Along() * Foot::CalculateLanding(*foot).solePos().z >= Along() * target;
    // A web lets go only of a press held without a break.
    bool stuck = foot && foot->IsStuckToGround();
    if (landsOnTarget || heldFor >= kMaxHoldSteps || (heldFor > 1 && !lifted && !stuck)) {
        holding = false;
        restFor = 0;
        lastHold = heldFor;
        ++steps;
        return false;
    }
    return true;
}

}  // namespace level
