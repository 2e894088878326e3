// A body's own pose as the game reads it between steps.

#include <functional>
#include <string>

#include "physics_fixture.h"

namespace physics_test {
namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance, const std::string& what) {
    EXPECT_LT(glm::length(actual - expected), tolerance)
        << what << ": " << actual.x << " " << actual.y << " " << actual.z << " for " << expected.x << " " << expected.y
        << " " << expected.z;
}

// Each change is read back at once, after the same pose was read over and over before it: an answer kept from
// the earlier reads must never outlive what it was made from.
TEST_F(PhysicsTest, ABodysPoseReadAgainAndAgainFollowsEveryChange) {
    const struct {
        const char* name;
        std::function<void(RigidBody&)> change;
        Vec3 position;
        float turnDegrees;  ///< About the vertical.
    } cases[] = {
        {"placed",
         [](RigidBody& b) {
             b.SetPosition({1, 4, 0});
         },
         {1, 4, 0},
         0.0f},
        {"turned", [](RigidBody& b) { b.SetRotation(math::AngleAxis(90.0f, math::kUp)); }, {0, 2, 0}, 90.0f},
        // The object stays where it is while its centre of mass moves inside it.
        {"centre moved",
         [this](RigidBody& b) {
             b.SetCenterOfMass({0.3f, 0, 0});
             Frames(1);
         },
         {0, 2, 0},
         0.0f},
        {"swept while held",
         [this](RigidBody& b) {
             b.SetIsKinematic(true);
             b.MovePosition({0, 3, 2});
             Frames(1);
         },
         {0, 3, 2},
         0.0f},
    };
    for (const auto& c : cases) {
        RigidBody& body = BodyBox("Reader", {0, 2, 0}, {1, 1, 1});
        body.SetUseGravity(false);
        Frames(2);
        for (int i = 0; i < 3; ++i) ExpectNear(body.Position(), {0, 2, 0}, 1e-5f, std::string(c.name) + ", before");
        c.change(body);
        ExpectNear(body.Position(), c.position, 1e-4f, c.name);
        EXPECT_LT(math::Angle(body.Rotation(), math::AngleAxis(c.turnDegrees, math::kUp)), 1e-3f) << c.name;
        ExpectNear(body.WorldCenterOfMass(), body.Position() + body.Rotation() * body.CenterOfMass(), 1e-4f,
                   std::string(c.name) + ", the centre of mass where the pose puts it");
        scene.Destroy(body.Owner());
        Frames(1);
    }

    // Falling, the pose read between two steps is the later step's.
    RigidBody& falling = BodyBox("Falling", {0, 10, 0}, {1, 1, 1});
    Frames(5);
    for (int i = 0; i < 5; ++i) {
        Vec3 before = falling.Position();
        EXPECT_EQ(falling.Position(), before) << "read twice, the same";
        Frames(1);
        EXPECT_LT(falling.Position().y, before.y) << "each step reads lower";
        ExpectNear(falling.WorldCenterOfMass(), falling.Position(), 1e-5f, "a centred box's centre is its origin");
    }
}

}  // namespace
}  // namespace physics_test
