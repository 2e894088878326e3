/*
 * Checks that layers, a body's collision switch and ignored pairs decide what touches, also when
 * they change while bodies already rest on each other. The tests let a box settle, change the
 * filter, run more frames and judge by where the box ends up. The layer matrix belongs to the
 * world and outlives the objects of a case, so a case that alters it has to put it back.
 */
#include <functional>

#include "physics_fixture.h"
#include "test_support.h"

namespace physics_test {
namespace {

class FilterTest : public PhysicsTest {};

TEST_F(FilterTest, LayerChangesLetGoOfBodiesAlreadyTouching) {
    const struct {
        const char* what;
        std::function<void(PhysicsWorld&, SceneObject& box)> change;
    } cases[] = {
        {"the matrix",
         [](PhysicsWorld& w, SceneObject&) {
             w.SetLayerCollision(5, 3, false);
             EXPECT_FALSE(w.LayerCollision(3, 5)) << "both ways";
         }},
        {"the box's layer",
         [](PhysicsWorld& w, SceneObject& box) {
             // Layer 6 is cut off from the ground while the box is still on layer 5, so it is the
             // move to layer 6 that must release the resting contact.
             w.SetLayerCollision(6, 3, false);
             box.SetLayer(6);
         }},
        {"the box's collisions",
         [](PhysicsWorld&, SceneObject& box) { box.GetComponent<RigidBody>()->SetDetectCollisions(false); }},
    };
    for (const auto& [what, change] : cases) {
        SceneObject& ground = Ground();
        ground.SetLayer(3);
        RigidBody& box = BodyBox("Box", {0, 0.5f, 0}, {1, 1, 1});
        box.Owner().SetLayer(5);
        Frames(60);
        ASSERT_NEAR(box.Position().y, 0.5f, 0.01f) << what << ": resting";
        change(world, box.Owner());
        Frames(30);
        // Half a second of free fall is about 1.2 units, which takes the centre from 0.5 to
        // roughly -0.7.
        EXPECT_LT(box.Position().y, -0.5f) << what << ": falls through";
        world.SetLayerCollision(5, 3, true);
        world.SetLayerCollision(6, 3, true);
        scene.Destroy(ground);
        scene.Destroy(box.Owner());
        Frames(1);
    }
}

TEST_F(FilterTest, LayerMatrixRefusesLayersThatDoNotExist) {
    testing_support::ExpectLoggedErrors errors(1);
    world.SetLayerCollision(32, 0, false);
    // Layer 31 is the last one; its pair with 0 must still collide, so 32 was not clamped to it.
    EXPECT_TRUE(world.LayerCollision(0, 31));
}

TEST_F(FilterTest, IgnoredPairStaysIgnoredThroughKinematicSwitches) {
    // A box sunk halfway into a block it ignores rests on the ground inside the block.
    Ground();
    SceneObject& block = StaticBox("Block", {0, 0.5f, 0}, {1, 1, 1});
    RigidBody& box = BodyBox("Box", {0.5f, 0.5f, 0}, {1, 1, 1});
    // Set before the first frame, since a single step with the pair active would start pushing the
    // box out of the block.
    world.IgnoreCollision(*box.GetComponent<BoxCollider>(), *block.GetComponent<BoxCollider>());
    Frames(30);
    const Vec3 rest = box.Position();
    ASSERT_NEAR(rest.x, 0.5f, 1e-3f) << "not pushed out of the block";
    for (bool kinematic : {true, false, true, false}) {
        for (int i = 0; i < 20; ++i) {
            box.SetIsKinematic(kinematic);  // set every frame, as owners do
            Frames(1);
        }
        EXPECT_LT(glm::length(box.Position() - rest), 1e-3f) << "kinematic " << kinematic;
    }
    EXPECT_TRUE(world.IsIgnoringCollision(*block.GetComponent<BoxCollider>(), *box.GetComponent<BoxCollider>()));
    world.IgnoreCollision(*box.GetComponent<BoxCollider>(), *block.GetComponent<BoxCollider>(), false);
    Frames(60);
    // The way out may be sideways or upwards, so the shifts along x and y are added together.
    EXPECT_GT(std::abs(box.Position().x - 0.5f) + std::abs(box.Position().y - 0.5f), 0.1f) << "pushed out at last";
}

}  // namespace
}  // namespace physics_test
