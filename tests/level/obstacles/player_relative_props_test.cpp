// Props that place themselves by the player's figure.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "gameplay/biped.h"
#include "gameplay/figure_fixture.h"
#include "level/obstacles/player_relative_props.h"

namespace {

// Exercises components that place, hold or launch an object by where the player's figure is. Each
// test creates objects in the fixture's current scene, adds one component, sets its fields, then
// steps frames and reads back the body or the position. The figure stays put through frames
// stepped with false, and walking frames are asked for with true, so a test decides when the first
// step comes.
class PlayerRelativeProps : public gameplay_test::FigureFixture {
protected:
    engine::SceneObject& Prop(const engine::Vec3& at) {
        engine::SceneObject& o = engine.CurrentScene().CreateObject("Prop");
        o.SetPosition(at);
        o.AddComponent<engine::RigidBody>();
        o.AddComponent<engine::BoxCollider>().SetSize(engine::Vec3(0.3f));
        return o;
    }
};

TEST_F(PlayerRelativeProps, APropWaitsRaisedForTheFirstStepThenEasesDownAndFalls) {
    engine::SceneObject& o = Prop(engine::Vec3(3.0f, 1.0f, 0.0f));
    auto& keep = o.AddComponent<KeepKinematicUntilPlayerMoves>();
    keep.moveDownAmount = 2.0f;
    keep.moveDownOverTime = 1.0f;
    // Authored at height 1 with a drop of 2, the prop has to wait at 3, still kinematic, however
    // many idle frames pass.
    Run(false, 30);
    EXPECT_NEAR(o.GetComponent<engine::RigidBody>()->Position().y, 3.0f, 1e-4f) << "raised by 2 until a step";
    EXPECT_TRUE(o.GetComponent<engine::RigidBody>()->IsKinematic());
    // The time stays negative until the figure steps. The cap of 120 frames ends the loop if that
    // never happens, so the assertion below reports it instead of the test hanging.
    for (int i = 0; i < 120 && keep.TimeSinceStartedMoving() < 0.0f; ++i) Step(true);
    ASSERT_GE(keep.TimeSinceStartedMoving(), 0.0f) << "the figure stepped";
    while (keep.TimeSinceStartedMoving() < 0.5f - 1e-4f) Step(true);
    // Half way: (1 - 0.5)^4 of the way up: 2 x 0.0625.
    EXPECT_NEAR(o.GetComponent<engine::RigidBody>()->Position().y, 1.125f, 0.01f);
    while (keep.TimeSinceStartedMoving() < 1.05f) Step(false);
    EXPECT_FALSE(o.GetComponent<engine::RigidBody>()->IsKinematic()) << "left to the physics";
}

TEST_F(PlayerRelativeProps, ChanceToDisableDecidesOnceBeforeTheFirstFrame) {
    const struct {
        float chance;
        bool active;
    } cases[] = {{0.0f, true}, {1.0f, false}};
    // The two ends of the range make the outcome certain whatever number is drawn, so no seed is
    // needed.
    for (const auto& [chance, active] : cases) {
        engine::SceneObject& o = engine.CurrentScene().CreateObject("Maybe");
        o.AddComponent<ChanceToDisable>().chance = chance;
        Step(false);
        EXPECT_EQ(o.ActiveSelf(), active) << chance;
    }
}

TEST_F(PlayerRelativeProps, AThrownPropFliesAtTheHeadWithoutGravityUntilItHitsSomething) {
    engine::Vec3 start(2.0f, 1.5f, 0.0f);
    engine::SceneObject& o = Prop(start);
    // Inactive while the component is added and its force set, so the launch comes with
    // activation, after the head's place has been read for the comparison.
    o.SetActive(false);
    o.AddComponent<LaunchAtPlayer>().force = 2.0f;
    engine::Vec3 head = legs().headCenter();
    o.SetActive(true);
    Step(false);
    auto* rb = o.GetComponent<engine::RigidBody>();
    EXPECT_FALSE(rb->UseGravity());
    engine::Vec3 v = rb->Velocity();
    EXPECT_GT(glm::dot(glm::normalize(v), glm::normalize(head - start)), 0.99f) << "straight at the head";
    // The force acts as one impulse: the speed is force over mass, so a mass of 0.5 would give 4.
    EXPECT_NEAR(glm::length(v), 2.0f / rb->Mass(), 0.05f);
}

TEST_F(PlayerRelativeProps, AMarkerFollowsTheFrontFootAndTheHead) {
    engine::SceneObject& foot = engine.CurrentScene().CreateObject("FootMarker");
    foot.AddComponent<KeepAboveInFrontFoot>().heightAboveFoot = 0.5f;
    engine::SceneObject& head = engine.CurrentScene().CreateObject("HeadMarker");
    head.AddComponent<KeepAbovePlayersHead>().heightAboveHead = 0.3f;
    for (int i = 0; i < 90; ++i) {
        // Walks 25 frames and stands 15 in turn, so the markers are checked through starts, stops
        // and changes of the front foot.
        Step(i % 40 < 25);
        engine::Vec3 front = legs().inFrontFoot()->currentBasePosition();
        EXPECT_LT(glm::distance(foot.Position(), front + engine::Vec3(0.0f, 0.5f, 0.0f)), 1e-4f) << i;
        EXPECT_LT(glm::distance(head.Position(), legs().headCenter() + engine::Vec3(0.0f, 0.3f, 0.0f)), 0.05f) << i;
    }
}

}  // namespace
