#include "engine/scene/time.h"
#include "gameplay/biped.h"
#include "gameplay/crack.h"
#include "gameplay/foot.h"
#include "gameplay/ground.h"

namespace gameplay {

namespace math = engine::math;

namespace {
constexpr float kTiltedFootDegrees = 10.0f;  // An attached foot tilted this far stands on its toe or heel alone.
}

void Foot::TestJoints(bool toeWasLower) {
    Ground& lane = *Lane();
    bool toeIsLower = tippyToePos().y < heelPos().y;
    engine::Vec3 lowerEnd = toeIsLower ? tippyToePos() : heelPos();
    Crack* c = lane.CrackOverlapping(lowerEnd.z, 0.0f);
    if (c && c->crackType == Crack::CrackType::WEB) c = lane.CrackOverlapping(solePos().z, footLength);
    // A foot standing tilted on its heel or its toe is judged by that end alone, but not one that has just come
    // down: a long stride lands on the heel with the toe over the joint, and that is a landing across the joint.
    bool landing = justLanded;
    justLanded = false;
    if (!c) {
        bool sameEndDown = toeWasLower == toeIsLower;
        if (!landing && sameEndDown && math::Angle(rotation, defaultRotation()) >= kTiltedFootDegrees) return;
        c = lane.CrackOverlapping(solePos().z, footLength);
    }
    if (c) TouchJoint(*c, landing);
}

// A foot that slides along the ground over a joint is not judged until its step ends; one that comes down on a
// joint is judged at once, even while the button still holds its step open.
void Foot::TouchJoint(Crack& crack, bool landing) {
    if (landing || biPed.hasGivenUpLiftingCurrentFoot || biPed.currentFoot() != this)
        Lane()->SteppedOn(crack, *this);
    else if (!IsStuckToGround())
        biPed.slidOverCrack = true;
}

void Foot::ClaimStep() {
    Ground* lane = Lane();
    if (hasClaimedScoreForLastStep || !lane || !attached) return;
    if (!biPed.hasGivenUpLiftingCurrentFoot && biPed.currentFoot() == this) return;
    hasClaimedScoreForLastStep = true;
    engine::Vec3 lowerEnd = tippyToePos().y < heelPos().y ? tippyToePos() : heelPos();
    Crack* c = lane->FurthestCrackBeforePosition(lowerEnd.z);
    // A sole past the middle of a web stands on the slab beyond it.
    if (c) {
        Crack* n = c->nextCrack();
        if (n && n->crackType == Crack::CrackType::WEB && solePos().z > n->centerOfCrackHole()) c = n;
    }
    if (!c) return;
    lane->SteppedInBetween(*c, *this);
    footStepEffectColor = c->currentComboColor();
    stuckToGroundForce = 0.0f;
}

}  // namespace gameplay
