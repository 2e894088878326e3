// The rules of the one-button step that are easy to get wrong, on the real figure and lane.
#include <gtest/gtest.h>

#include "figure_fixture.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "gameplay/crack.h"
#include "gameplay/movement_properties.h"
#include "gameplay/score.h"
#include "level/careful_walker.h"

using gameplay::BiPed;
using gameplay::Foot;
using gameplay_test::FigureFixture;

namespace {

class StepCycle : public FigureFixture {};

TEST_F(StepCycle, FeetAlternateAndTheStandingFootStaysDown) {
    Foot* first = legs().currentFoot();
    ASSERT_NE(first, nullptr);
    std::vector<Foot*> lifted;
    level::CarefulWalker walker(legs(), *lane);
    bool wasInAir = false;
    for (int i = 0; i < 600 && lifted.size() < 4 && !legs().hasFallenOver(); ++i) {
        Step(walker.Decide());
        bool inAir = legs().isFootInTheAir();
        if (inAir && !wasInAir) {
            lifted.push_back(legs().currentFoot());
            EXPECT_FALSE(lifted.back()->isAttachedToGround());
            EXPECT_TRUE(legs().nextFoot()->isAttachedToGround()) << "one foot at a time";
        }
        wasInAir = inAir;
    }
    ASSERT_FALSE(legs().hasFallenOver());
    ASSERT_EQ(lifted.size(), 4u);
    EXPECT_EQ(lifted[0], first);
    EXPECT_NE(lifted[1], lifted[0]);
    EXPECT_EQ(lifted[2], lifted[0]);
    EXPECT_EQ(lifted[3], lifted[1]);
}

TEST_F(StepCycle, TheFirstFootToLiftIsTheRightOne) {
    // The legs are authored left first; the arms swing against foot 0, the right one.
    EXPECT_FALSE(foot(0).IsLeft());
    EXPECT_TRUE(foot(1).IsLeft());
    EXPECT_GT(foot(0).currentBasePosition().x, 0.0f);
    EXPECT_EQ(legs().currentFoot(), &foot(0));
}

TEST_F(StepCycle, AverageFootPositionStandsOnTheSlabsUntilTheFall) {
    EXPECT_FLOAT_EQ(legs().averageFootPos().y, 0.125f);
    Run(true, 10);
    EXPECT_FLOAT_EQ(legs().averageFootPos().y, 0.125f) << "a lifted foot still counts as on the slabs";
    legs().FallOver(BiPed::DeathType::Stretch, nullptr);
    EXPECT_FLOAT_EQ(legs().averageFootPos().y, 0.0f);
}

// The camera watches the endangered foot: a foot in the air that is heading for a joint, even the back one, else
// the front one. A drop heads for a joint on a lane of short slabs.
TEST_F(StepCycle, AFootHeadingForAJointIsTheEndangeredOneEvenBehindTheOther) {
    EXPECT_EQ(legs().endangeredFoot(), legs().inFrontFoot()) << "both feet down";
    Foot* back = legs().inFrontFoot() == &foot(0) ? &foot(1) : &foot(0);
    back->isLikelyToLandOnCrack = true;
    EXPECT_EQ(legs().endangeredFoot(), legs().inFrontFoot()) << "a foot on the ground is heading nowhere";
    back->SetAttachedToGround(false);    // a lift forgets the last judgement...
    back->isLikelyToLandOnCrack = true;  // ...and the drop makes a new one
    EXPECT_EQ(legs().endangeredFoot(), back);

    Rebuild({kBehind, 1.2f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f});
    int headingForJoint = 0;
    Run(true, 20);
    for (int i = 0; i < 60 && legs().isFootInTheAir() && !legs().hasFallenOver(); ++i) {
        Step(false);
        Foot* carried = legs().currentFoot();
        if (!carried->isAttachedToGround() && carried->isLikelyToLandOnCrack) ++headingForJoint;
    }
    EXPECT_GT(headingForJoint, 0) << "a real drop is judged on its way down";
}

TEST_F(StepCycle, AnEarlyReleaseGivesUpTheStepButTheFootFliesOnUntilItMayDrop) {
    Step(true);
    Step(false);
    Foot& f = *legs().currentFoot();
    EXPECT_TRUE(legs().hasGivenUpLiftingCurrentFoot);
    EXPECT_FALSE(f.needsToTouchGround) << "it has not yet come a foot and a half";
    for (int i = 0; i < 60 && !f.isAttachedToGround(); ++i) Step(false);
    EXPECT_TRUE(f.isAttachedToGround());
    float travelled = f.solePos().z - 0.0f;
    EXPECT_GT(travelled, 1.5f * f.footLength);
}

TEST_F(StepCycle, APressDuringTheFlightDoesNotStartAnotherStep) {
    Run(true, 12);
    Foot* current = legs().currentFoot();
    Step(false);
    int pressedInFlight = 0;
    for (; pressedInFlight < 60 && !current->isAttachedToGround(); ++pressedInFlight) {
        Step(true);
        EXPECT_EQ(legs().currentFoot(), current);
        EXPECT_TRUE(legs().hasGivenUpLiftingCurrentFoot) << "a new press does not take back a release";
    }
    EXPECT_GT(pressedInFlight, 1);
    EXPECT_TRUE(legs().nextFoot()->isAttachedToGround());
}

TEST_F(StepCycle, AFootReachingTooFarDropsAlthoughTheButtonIsHeld) {
    const gameplay::MovementProperties& m = legs().movementProperties();
    Foot& f = *legs().currentFoot();
    Step(true);
    for (int i = 0; i < 120 && !f.needsToTouchGround && !f.isAttachedToGround(); ++i) Step(true);
    EXPECT_TRUE(f.needsToTouchGround || f.isAttachedToGround()) << "dropped while held";
    EXPECT_FALSE(legs().hasGivenUpLiftingCurrentFoot) << "an over-reach is not a given-up step";
    float reach = Foot::CalculateLanding(f).solePos().z - legs().nextFoot()->solePos().z;
    EXPECT_GT(reach, legs().averageLegLength * m.maxGroundedDistanceBetweenFeet - 0.2f);
}

TEST_F(StepCycle, HoldingOnAfterTheLandingEndsInTheSplits) {
    Rebuild({kBehind, 1.2f, 3.0f, 1.3f});  // No joint where the foot comes down or slides.
    Foot& f = *legs().currentFoot();
    for (int i = 0; i < 600 && !legs().hasFallenOver(); ++i) Step(true);
    EXPECT_EQ(legs().deathType(), BiPed::DeathType::Stretch);
    EXPECT_GE(legs().differenceBetweenSoles(),
              (legs().movementProperties().fullySpreadLength - 0.001f) * legs().averageLegLength - 0.05f);
    EXPECT_FALSE(f.isAttachedToGround()) << "a fallen figure's feet are let loose";
}

TEST_F(StepCycle, APressWhileOverStretchedWithTheFrontFootCurrentIsRefused) {
    // Carry the current foot into the splits by hand: lifted, landed, and far ahead of the other.
    Run(true, 10);
    Foot& f = *legs().currentFoot();
    f.SetAttachedToGround(true);
    f.SetCurrentBasePosition(f.currentBasePosition() + engine::Vec3(0.0f, 0.0f, 3.0f));
    ASSERT_TRUE(legs().hasStretchedToFar(false));
    Step(true);
    EXPECT_TRUE(legs().needsToLetGoBeforeAllowingInput);
}

TEST_F(StepCycle, AFootLandingAcrossAJointEndsTheRunWithACrackDeath) {
    gameplay::Crack& joint = lane->CrackAt(kFirstJointAhead);
    Foot& f = *legs().currentFoot();
    Run(true, 10);
    // Put the falling foot's middle right over the joint.
    engine::Vec3 p = f.currentBasePosition();
    p.z += joint.centerOfCrackHole() - f.solePos().z;
    f.SetCurrentBasePosition(p);
    f.currentVelocity = engine::Vec3(0.0f);
    for (int i = 0; i < 120 && !legs().hasFallenOver(); ++i) Step(false);
    EXPECT_EQ(legs().deathType(), BiPed::DeathType::Crack);
    EXPECT_EQ(legs().killedByCrack, &joint);
    EXPECT_EQ(legs().footThatCausedDeath(), &f);
}

// However long the first press, a foot that comes down across a joint ends the run at once: a long stride that
// lands tilted on the heel with the toe over the joint, and a foot that drops by itself while the button still
// holds the step open.
TEST_F(StepCycle, AFootThatComesDownAcrossAJointFallsAtOnceFromTheFirstStep) {
    constexpr int kHeldSteps[] = {18, 24, 30, 36};  // 0.3 to 0.6 s from a standing start.
    for (int held : kHeldSteps) {
        // Each try is a run of its own: the last one's fall must not leave time slowed.
        if (game->HasPlayerDied()) game->ReloadScene();
        Rebuild({kBehind, 1.2f, 1.25f, 1.3f, 1.2f, 1.4f, 1.25f, 1.3f, 1.2f});
        for (int i = 0; i < 600 && engine::Time::timeScale != 1.0f; ++i) Step(false);
        Foot& f = *legs().currentFoot();
        int step = 0;
        for (; step < 120 && !(step > 0 && f.isAttachedToGround()); ++step) Step(step < held);
        ASSERT_TRUE(f.isAttachedToGround()) << held;
        gameplay::Crack* joint = lane->CrackOverlapping(f.solePos().z, f.footLength);
        ASSERT_NE(joint, nullptr) << held << ": this stride comes down across the joint after the second slab";
        for (int i = 0; i < 2; ++i, ++step) Step(step < held);
        EXPECT_EQ(legs().deathType(), BiPed::DeathType::Crack) << held;
        EXPECT_EQ(legs().killedByCrack, joint) << held;
    }
}

// A race counts down from the start of live play: no press walks before it ends, and then the run starts by
// itself, clock and all, whether the button is held or not; a held button lifts the first foot straight after.
TEST_F(StepCycle, ARunThatCountsDownStartsByItselfAndOnlyThenTakesAPress) {
    World* world = World::Instance();
    ASSERT_NE(world, nullptr);
    struct Restore {
        World& w;
        World::ScoreType type = w.scoreType;
        ~Restore() { w.scoreType = type; }
    } restore{*world};
    world->scoreType = World::ScoreType::TIMED;
    ASSERT_TRUE(game->ShouldShowCountDownTimerThisGame());
    for (bool held : {false, true}) {
        game->ReloadScene();
        Rebuild({kBehind, 1.2f, 1.25f, 1.3f, 1.2f});
        ASSERT_GT(game->unscaledTimeSinceReset(), 0.0f) << "live play has begun";
        while (game->unscaledTimeSinceReset() + engine::Time::kPhysicsStep <= BiPed::kCountDownSeconds) {
            Step(held);
            ASSERT_FALSE(legs().hasStartedStepping) << held << " at " << game->unscaledTimeSinceReset();
            ASSERT_FALSE(legs().isFootInTheAir()) << held;
        }
        Run(held, 2);
        EXPECT_TRUE(game->HasPlayerStartedStepping()) << held;
        EXPECT_EQ(legs().isFootInTheAir(), held);
        Run(held, 30);
        EXPECT_GT(gameplay::Score::Instance()->score(), 0) << held << ": the race's clock runs";
    }
}

TEST_F(StepCycle, AFootSlidingOverAJointIsCarriedOnAfterTheRelease) {
    gameplay::Crack& joint = lane->CrackAt(kFirstJointAhead);
    Foot& f = *legs().currentFoot();
    Run(true, 10);
    // Set it down flat just short of the joint and keep holding: it slides along the ground onto the joint.
    f.SetAttachedToGround(true);
    f.SetCurrentRotation(f.defaultRotation());
    engine::Vec3 p = f.currentBasePosition();
    p.z += joint.minPos() - 0.1f - (f.solePos().z + f.footLength * 0.5f);
    p.y += Foot::kGroundHeight - f.lowestFootHeight();
    f.SetCurrentBasePosition(p);
    f.currentVelocity = engine::Vec3(0.0f);
    for (int i = 0; i < 120 && !legs().slidOverCrack && !legs().hasFallenOver(); ++i) Step(true);
    ASSERT_TRUE(legs().slidOverCrack);
    EXPECT_TRUE(f.isAttachedToGround());
    EXPECT_NE(lane->CrackOverlapping(f.solePos().z, f.footLength), nullptr) << "on the joint";
    Run(false, 5);
    EXPECT_FALSE(legs().hasFallenOver()) << "a sliding foot is judged when its step ends";
    EXPECT_FALSE(legs().hasGivenUpLiftingCurrentFoot) << "releasing does not end a slide over a joint";
}

TEST_F(StepCycle, ALandingPredictionWithoutAnyDownwardPullStillEnds) {
    Run(true, 10);
    game->movementProperties->downSpeed = 0.0f;
    Foot& f = *legs().currentFoot();
    f.currentVelocity.y = 0.0f;
    Foot::FootTransform landing = Foot::CalculateLanding(f);
    EXPECT_GT(landing.frameCount, 60);
    EXPECT_GT(landing.lowestFootHeight(), Foot::kGroundHeight) << "it never comes down";
}

}  // namespace
