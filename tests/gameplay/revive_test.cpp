// The rewind revive: the fall plays backwards to before the fatal step, and the walk goes on.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/template.h"
#include "figure_fixture.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/world/world_type.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/crack.h"
#include "gameplay/input_recording.h"
#include "level/careful_walker.h"

using gameplay::BiPed;
using gameplay::Crack;
using gameplay_test::FigureFixture;

namespace {

// Makes the figure fall, asks for a revive and steps until the rewind is over, then checks where
// the figure stands, what was saved and what became of the lane. Most tests share one opening:
// TakeStep completes a step, and ten steps with the button held lift the next foot, so the fall
// comes in mid-stride with something stored to rewind to. StartRevive only begins the rewind; play
// has to be stepped on until isReversingDeath turns false. The race track is the exception, where
// the figure is stood up without being asked.
class Revive : public FigureFixture {
protected:
    void TakeStep() {
        // Each call makes a new walker, whose count starts at zero, so the first loop stops at one
        // step. The second keeps the button up until the foot is down, leaving both feet on the
        // ground for the caller.
        level::CarefulWalker walker(legs(), *lane);
        for (int i = 0; i < 240 && walker.StepsTaken() == 0; ++i) Step(walker.Decide());
        for (int i = 0; i < 120 && legs().isFootInTheAir(); ++i) Step(false);
    }
    void RunUntilAlive() {
        // Gives up after 200 steps, so a rewind that never ends shows as a failed check in the
        // caller and not as a hang.
        for (int i = 0; i < 200 && legs().isReversingDeath(); ++i) Step(false);
    }
};

TEST_F(Revive, IsRefusedWhileAliveAndWithNothingStored) {
    EXPECT_FALSE(legs().StartRevive()) << "alive";
    legs().FallOver(BiPed::DeathType::Stretch, nullptr);
    EXPECT_FALSE(legs().StartRevive()) << "no step was ever lifted";
    EXPECT_FALSE(legs().isReversingDeath());
    EXPECT_EQ(legs().numberOfRevives, 0);
    // With nothing stored there is no length to measure progress against, yet the answer must
    // still be a number.
    EXPECT_TRUE(std::isfinite(legs().amountThroughResurection()));
}

TEST_F(Revive, PlaysTheFallBackwardsAndStandsTheFigureUpToRepeatTheStep) {
    TakeStep();
    Run(true, 10);
    // The foot and the step index are noted before the fall, because the revive moves the index
    // back.
    gameplay::Foot* fatal = legs().currentFoot();
    int stepsBefore = legs().currentFootIndex;
    ASSERT_TRUE(legs().FallOver(BiPed::DeathType::Crack, fatal));
    Run(false, 60);
    Inventory& saved = Inventory::Instance();
    // Known starting values: only the revive itself can turn 4 into 5 and thirty hours into less
    // than a second.
    saved.RevivesUsed->SetValue(4);
    saved.TimeOfLastRevive->SetTimeSince(std::chrono::hours(30));
    ASSERT_TRUE(legs().StartRevive());
    EXPECT_TRUE(legs().isReversingDeath());
    EXPECT_EQ(saved.RevivesUsed->Value(), 5) << "the revive is saved at once";
    EXPECT_LT(saved.TimeOfLastRevive->TimeSince(), std::chrono::seconds(1)) << "and when";
    EXPECT_FALSE(legs().StartRevive()) << "one rewind at a time";
    EXPECT_EQ(saved.RevivesUsed->Value(), 5) << "a refused revive saves nothing";
    RunUntilAlive();
    EXPECT_FALSE(legs().hasFallenOver());
    EXPECT_EQ(game->RevivesThisRun(), 1);
    // If the index was 2 at the fall it is 1 now, so the coming press repeats the step with the
    // same foot.
    EXPECT_EQ(legs().currentFootIndex, stepsBefore - 1) << "the fatal foot's step counts as not taken";
    for (auto& f : legs().feet()) EXPECT_TRUE(f->isAttachedToGround());
    Run(false, 3);
    // Play comes back from the fall's slow motion gradually: the press may wait a frame or two for a step.
    for (int i = 0; i < 60 && fatal->isAttachedToGround(); ++i) Step(true);
    EXPECT_EQ(legs().currentFoot(), fatal) << "the next press lifts the foot that fell";
    EXPECT_FALSE(fatal->isAttachedToGround());
}

// The rewind runs slowed down, a stored pose every few frames: the body is drawn on its way from one to the next,
// never jumping from one to the next in a single frame.
TEST_F(Revive, TheRewindIsDrawnBetweenItsStoredPosesNotInJumps) {
    TakeStep();
    Run(true, 10);
    ASSERT_TRUE(legs().FallOver(BiPed::DeathType::Crack, legs().currentFoot()));
    Run(false, 30);
    ASSERT_TRUE(legs().StartRevive());
    gameplay::CharacterRigidbody* head = figure->head().Head;
    ASSERT_NE(head, nullptr);
    float path = 0.0f, longestJump = 0.0f;
    engine::Vec3 drawn = head->Owner().Position();
    for (int i = 0; i < 2000 && legs().isReversingDeath(); ++i) {
        // Four frames to each physics step: a body drawn only at physics steps would stand still
        // for some frames and then jump.
        engine.RunFrame({engine::Time::kPhysicsStep / 4.0f, false});
        // The scene object's position is what is drawn, so that is compared from frame to frame.
        float jump = glm::distance(head->Owner().Position(), drawn);
        path += jump;
        longestJump = std::max(longestJump, jump);
        drawn = head->Owner().Position();
    }
    EXPECT_FALSE(legs().isReversingDeath());
    ASSERT_GT(path, 0.1f) << "the head travels back up";
    // The limit scales with the distance travelled: over a path of 1.0 no frame may move the head
    // 0.05 or more.
    EXPECT_LT(longestJump, path / 20.0f) << "no frame carries a twentieth of the way";
    Step(false);
    EXPECT_FALSE(head->isKinematic()) << "and then the figure is let go";
    EXPECT_TRUE(legs().feet()[0]->bodyContainer.isKinematic()) << "but for its feet";
}

// However long the player looks at the end-of-run menu before paying, the rewind starts at once: the fall plays
// backwards from where the body came to rest, never seconds of the body lying still.
TEST_F(Revive, ARewindAfterALongWaitPlaysTheFallBackAtOnce) {
    constexpr float kStill = 0.01f;  // Nearer than this, two restored poses look the same.
    for (int waited : {60, 480}) {   // A second, and the whole of the longest revive offer.
        if (game->HasPlayerDied()) game->ReloadScene();
        // The same slabs are laid for both waits, so the time spent lying down is the only
        // difference between the passes.
        Rebuild({kBehind, 1.2f, 1.25f, 1.3f, 1.2f, 1.4f, 1.25f, 1.3f, 1.2f});
        TakeStep();
        Run(true, 10);
        ASSERT_TRUE(legs().FallOver(BiPed::DeathType::Crack, legs().currentFoot()));
        Run(false, waited);
        ASSERT_TRUE(legs().StartRevive());
        // Bodies are listed in the order ForAllBodies visits them, so one index means the same
        // body in two poses.
        auto pose = [this] {
            std::vector<engine::Vec3> p;
            legs().ForAllBodies([&](const gameplay::CharacterRigidbody& b) { p.push_back(b.Position()); });
            return p;
        };
        std::vector<engine::Vec3> last = pose();
        int stillSteps = 0, steps = 0, left = legs().playbackwardsFrame;
        for (int i = 0; i < 3000 && legs().isReversingDeath(); ++i) {
            Step(false);
            // Frames in which the playback did not advance restore no new pose; counting them
            // would make slow motion look like a body lying still.
            if (legs().playbackwardsFrame == left) continue;  // No physics step this frame.
            left = legs().playbackwardsFrame;
            ++steps;
            std::vector<engine::Vec3> now = pose();
            bool moved = false;
            for (size_t b = 0; b < now.size(); ++b) moved = moved || glm::distance(now[b], last[b]) > kStill;
            if (!moved) ++stillSteps;
            last = now;
        }
        EXPECT_FALSE(legs().isReversingDeath()) << waited;
        // The allowance is the same after 60 steps as after 480, so a rewind that replayed the
        // long wait would go far over it.
        EXPECT_LE(stillSteps, 2) << waited << " steps waited: " << steps << " steps of rewind";
    }
}

TEST_F(Revive, AfterARevivalTheNextThreeJointsAreHarmless) {
    TakeStep();
    Run(true, 10);
    legs().FallOver(BiPed::DeathType::Crack, nullptr);
    ASSERT_TRUE(legs().StartRevive());
    RunUntilAlive();
    float heel = legs().backFoot()->heelPos().z;
    int filled = 0;
    for (size_t i = 0; i < lane->CrackCount(); ++i) {
        const Crack& c = lane->CrackAt(i);
        // A joint counts as ahead when its far edge is past the rear heel, so one lying under a
        // foot is included: heel at 2.0, far edge at 2.05.
        bool ahead = c.maxPos() > heel;
        if (c.crackType == Crack::CrackType::FILLED) {
            EXPECT_TRUE(ahead) << i;
            ++filled;
        }
    }
    EXPECT_EQ(filled, 3);
}

TEST_F(Revive, ReviveFreshensTheSlabsAheadAndStopsAtTheLaneEnd) {
    // Fewer than three joints lie ahead of the figure.
    Rebuild({kBehind, 1.2f, 1.25f, 1.3f});
    TakeStep();
    Run(true, 10);
    // Every slab is marked as used, so a lower count further down can only mean that the revive
    // reset it.
    for (size_t i = 0; i < lane->CrackCount(); ++i) lane->CrackAt(i).stepCount = 2;
    legs().FallOver(BiPed::DeathType::Crack, nullptr);
    ASSERT_TRUE(legs().StartRevive());
    RunUntilAlive();
    ASSERT_FALSE(legs().hasFallenOver());
    float heel = legs().backFoot()->heelPos().z;
    int filled = 0, ahead = 0;
    for (size_t i = 0; i < lane->CrackCount(); ++i) {
        const Crack& c = lane->CrackAt(i);
        if (c.maxPos() > heel) ++ahead;
        if (c.crackType == Crack::CrackType::FILLED) {
            ++filled;
            EXPECT_TRUE(c.isSafePaver) << i;
        }
        if (c.maxPos() > heel) {
            EXPECT_LT(c.stepCount, 2) << i << ": fresh again, though the standing feet may claim it at once";
        }
    }
    // Guards the setup: with three or more joints ahead, the lane's end would not be what limits
    // the filling.
    ASSERT_LT(ahead, 3);
    EXPECT_EQ(filled, ahead) << "as many as there are";
}

TEST_F(Revive, AWorldThatRevivesByItselfStandsTheFigureUpASecondLaterAndTheRunGoesOn) {
    WorldType was = game->currentWorldType();
    game->SetCurrentWorldType(WorldType::RaceTrack);
    // A race counts down before anyone walks.
    for (int i = 0; i < 120 && game->unscaledTimeSinceReset() <= BiPed::kCountDownSeconds; ++i) Step(false);
    TakeStep();
    // A slab handed back to the pool is no guide to where to stand.
    gameplay::Crack* pooled = Crack::GetNewCrack();
    legs().lastCrackSteppedOver = pooled;
    // Read while the figure still stands, since this is the place it is expected to get up at.
    float frontZ = legs().inFrontFoot()->currentBasePosition().z;
    int deaths = game->DeathsThisRun();
    ASSERT_TRUE(legs().FallOver(BiPed::DeathType::Crack, nullptr));
    EXPECT_EQ(game->DeathsThisRun(), deaths) << "the run does not end";
    Run(false, 30);
    EXPECT_TRUE(legs().hasFallenOver()) << "it lies for a second first";
    // Down at 30 steps and up by 70, which brackets the one-second wait of about 60.
    Run(false, 40);
    EXPECT_FALSE(legs().hasFallenOver());
    // The revival is also written into the recorded input, with the z it stood up at as the
    // event's value.
    const auto& events = legs().recordedInput()->events;
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().eventId, gameplay::RecordedEventId::Resurect);
    EXPECT_NEAR(events.back().value, frontZ, 0.5f) << "stood up where its front foot was";
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(lane->CrackOverlapping(foot(i).solePos().z, foot(i).footLength)) << "clear of the joints";
    TakeStep();
    EXPECT_FALSE(legs().hasFallenOver()) << "and walks on";
    Crack::Destroy(pooled);
    game->SetCurrentWorldType(was);
}

TEST_F(Revive, ASecondFallBeforeTheNextLiftCannotBeRevived) {
    TakeStep();
    Run(true, 10);
    legs().FallOver(BiPed::DeathType::Crack, nullptr);
    ASSERT_TRUE(legs().StartRevive());
    RunUntilAlive();
    // No foot has been lifted since the revival, so there is no newer step to go back to; the
    // refusal must leave the count of revives at 1.
    ASSERT_TRUE(legs().FallOver(BiPed::DeathType::Stretch, nullptr));
    EXPECT_FALSE(legs().StartRevive());
    EXPECT_FALSE(legs().isReversingDeath());
    EXPECT_EQ(legs().numberOfRevives, 1);
    EXPECT_TRUE(std::isfinite(legs().amountThroughResurection()));
}

}  // namespace

TEST_F(Revive, TheRoadIsClearedOfCarsForTheSecondGo) {
    engine::SceneObject* cars = game->carsRoot.Get();
    ASSERT_NE(cars, nullptr);
    auto* kind = engine::Resources::Load<engine::Template>("Vehicles/Taxi");
    ASSERT_NE(kind, nullptr);
    // The taxis are made children of carsRoot, because the check at the end goes through its
    // children.
    for (float z : {20.0f, 30.0f})
        engine.CurrentScene().Instantiate(kind->Root(), cars, {-12.0f, 0.0f, z}, engine::math::Identity());
    TakeStep();
    Run(true, 10);
    ASSERT_TRUE(legs().FallOver(BiPed::DeathType::HitByCar, legs().currentFoot()));
    Run(false, 30);
    ASSERT_TRUE(legs().StartRevive());
    // A single step after the revive begins, so the road has to be clear from the start of the
    // rewind and not just at its end.
    Step(false);
    for (size_t i = 0; i < cars->ChildCount(); ++i) EXPECT_FALSE(cars->Child(i).ActiveSelf()) << "a car left behind";
}
