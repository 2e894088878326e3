// Jointed bodies pass through each other while any joint between them forbids touching, and only then.

#include "physics_fixture.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, JointedNeighboursTouchAgainOnlyOnceTheirLastJointGoes) {
    RigidBody& a = BodyBox("A", {0, 0, 0}, {1, 1, 1});
    RigidBody& b = BodyBox("B", {0, 0.6f, 0}, {1, 1, 1});
    RigidBody& c = BodyBox("C", {3, 0, 0}, {1, 1, 1});
    for (RigidBody* body : {&a, &b, &c}) body->SetUseGravity(false);
    auto join = [](RigidBody& from, RigidBody& to) -> Joint& {
        Joint& joint = from.Owner().AddComponent<Joint>();
        joint.SetConnectedBody(&to);
        for (int i = 0; i < 3; ++i) joint.SetLinearMotion(i, JointMotion::Free);
        return joint;
    };
    // Two joints between A and B, one each way round, and one from B to a body far off.
    Joint& first = join(b, a);
    Joint& second = join(a, b);
    join(b, c);
    Frames(30);
    EXPECT_NEAR(b.Position().y - a.Position().y, 0.6f, 1e-4f) << "held apart from touching by both joints";
    b.Owner().DestroyComponent(first);
    Frames(30);
    EXPECT_NEAR(b.Position().y - a.Position().y, 0.6f, 1e-4f) << "one joint still forbids it";
    a.Owner().DestroyComponent(second);
    Frames(60);
    EXPECT_GT(b.Position().y - a.Position().y, 0.9f) << "with no joint left between them, they push apart";
}

}  // namespace
}  // namespace physics_test
