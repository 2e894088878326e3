// The living body over the feet: it breathes, blinks, bends its knees forwards and swings its arms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "figure_fixture.h"
#include "gameplay/careful_walker.h"
#include "gameplay/character_rigidbody.h"

using gameplay::CharacterRigidbody;
using gameplay_test::FigureFixture;

namespace {

// Watches a whole figure from outside while it stands or walks, reading body positions and the
// face on show after each step and judging the extremes gathered over the run. Walks are decided
// by a careful walker whose answer is passed straight to Step as the button. The last test adds a
// second figure, a bystander, which it has to update by hand alongside the fixture's own.
class Posture : public FigureFixture {
protected:
    /// How far the knee stands ahead of the straight line from hip to ankle; below zero it bends backwards.
    float KneeAhead(const char* thigh, const char* shin, const char* foot) {
        engine::Vec3 hip = legs().FindBody(thigh)->Position();
        engine::Vec3 knee = legs().FindBody(shin)->Position();
        engine::Vec3 ankle = legs().FindBody(foot)->Position();
        // The share of the drop from hip to ankle at which the knee sits. Hip height 1.0, knee 0.5
        // and ankle 0 give 0.5; with the hip at z 0 and the ankle at 0.2 the line passes 0.1, so a
        // knee at 0.25 is 0.15 ahead. The lower limit keeps a foot raised to hip height from
        // dividing by zero.
        float t = (hip.y - knee.y) / std::max(hip.y - ankle.y, 1e-3f);
        return knee.z - (hip.z + (ankle.z - hip.z) * t);
    }
};

TEST_F(Posture, StandingStillItBreathesAndBlinks) {
    float lowest = 1e9f, highest = -1e9f;
    int blinks = 0, frames = 0;
    std::string lastFace;
    for (int i = 0; i < 300; ++i) {
        Step(false);
        float y = figure->body().Shoulders->Position().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        const std::string& face = figure->head().currentFace();
        // A blink stays on for more than one frame, so only the change into it is counted.
        if (face == "Blink" && lastFace != "Blink") ++blinks;
        lastFace = face;
        ++frames;
    }
    EXPECT_GT(highest - lowest, 0.005f) << "the chest rises and falls";
    EXPECT_LT(highest - lowest, 0.2f);
    EXPECT_GE(blinks, 2) << "every two seconds";
    EXPECT_LE(blinks, 3);
    EXPECT_LT(figure->TorsoTilt(), 15.0f);
}

TEST_F(Posture, WalkingTheKneesBendForwardsAndTheArmsSwing) {
    gameplay::CarefulWalker walker(legs(), *lane);
    float kneeBack = 0.0f, kneeAhead = 0.0f;
    float handLow = 1e9f, handHigh = -1e9f;
    while (walker.StepsTaken() < 6 && !legs().hasFallenOver()) {
        Step(walker.Decide());
        // Both legs feed the same two extremes: one bent knee is enough for kneeAhead, but either
        // leg bending backwards spoils kneeBack.
        for (auto [thigh, shin, foot] : {std::tuple{"ThighL", "ShinL", "FootL"}, {"ThighR", "ShinR", "FootR"}}) {
            float k = KneeAhead(thigh, shin, foot);
            kneeBack = std::min(kneeBack, k);
            kneeAhead = std::max(kneeAhead, k);
        }
        CharacterRigidbody& hand = *figure->body().ForearmL;
        // Measured from the body, or the walk's own progress would pass for a swing.
        float relative = gameplay::BiPed::GetHandPosForForearm(hand).z - figure->body().connectFromBody->Position().z;
        handLow = std::min(handLow, relative);
        handHigh = std::max(handHigh, relative);
    }
    ASSERT_FALSE(legs().hasFallenOver());
    EXPECT_GT(kneeAhead, 0.1f) << "the knees bend";
    EXPECT_GT(kneeBack, -0.03f) << "never backwards";
    EXPECT_GT(handHigh - handLow, 0.15f) << "the arms swing forward and back";
}

TEST_F(Posture, OneFaceShowsAtATimeAndALongStridePants) {
    auto shown = [this] {
        std::vector<std::string> active;
        engine::SceneObject& head = figure->head().Head->Owner();
        for (size_t i = 0; i < head.ChildCount(); ++i)
            if (head.Child(i).Name().starts_with("Frame_") && head.Child(i).ActiveSelf())
                active.push_back(head.Child(i).Name());
        return active;
    };
    bool sawPant = false, sawBlink = false;
    gameplay::CarefulWalker walker(legs(), *lane, 1.5f);
    while (walker.StepsTaken() < 6 && !legs().hasFallenOver()) {
        Step(walker.Decide());
        std::vector<std::string> active = shown();
        ASSERT_EQ(active.size(), 1u);
        EXPECT_EQ(active[0], "Frame_" + figure->head().currentFace());
        sawPant = sawPant || active[0] == "Frame_Pant";
        sawBlink = sawBlink || active[0] == "Frame_Blink";
    }
    EXPECT_TRUE(sawPant);
    EXPECT_TRUE(sawBlink);
}

// A bystander's head turns towards the player's: all the way within 50 degrees and 7 units, less further round or
// further off, and not at all from 15 units.
TEST_F(Posture, ABystanderTurnsItsHeadTowardsThePlayer) {
    // Both middle cases come to 25 degrees: 80 * 0.5 * 50 / 80, and 45 * 0.5 * 50 / 45. The
    // distance of 11 lies midway between 7 and 15, hence its half.
    const struct {
        float bearing, distance, turn;
    } cases[] = {
        {45.0f, 3.0f, 45.0f},
        {80.0f, 3.0f, 80.0f * 0.5f * 50.0f / 80.0f},
        {45.0f, 11.0f, 45.0f * 0.5f * 50.0f / 45.0f},
        {45.0f, 20.0f, 0.0f},
    };
    for (const auto& [bearing, distance, turn] : cases) {
        float r = bearing * engine::math::kDegToRad;
        // Back and to the left, so that from there the player lies at the bearing, measured from
        // straight ahead along z. A bearing of 45 at 3 units gives about (-2.12, 0, -2.12).
        engine::Vec3 fromPlayer(-std::sin(r) * distance, 0.0f, -std::cos(r) * distance);
        gameplay::Figure bystander(character, gameplay::CharacterType::Bystander);
        bystander.Create(engine.CurrentScene(), legs().currentBasePosition() + fromPlayer);
        // Long enough for the head to finish turning before it is measured.
        for (int i = 0; i < 240; ++i) {
            Step(false);
            bystander.FrameUpdate();
            bystander.PhysicsStep(false);
        }
        float turned = engine::math::Angle(engine::math::Identity(), bystander.legs().currentHeadForwardsOffset);
        EXPECT_NEAR(turned, turn, 3.0f) << bearing << " degrees round, " << distance << " away";
    }
}

}  // namespace
