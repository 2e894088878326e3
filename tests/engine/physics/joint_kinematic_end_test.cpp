// A joint between a kinematic body and a simulated one still works on the simulated side, whichever end of the
// joint that is; a body held kinematic under a joint's pushes is let go from rest, and the joint works on it from
// then on.

#include "physics_fixture.h"

namespace physics_test {
namespace {

class JointKinematicEndTest : public PhysicsTest {
protected:
    /// Two unit boxes at the origin without gravity, the joint on `owner`, turning only about the world's z.
    Joint& Hinge(RigidBody& owner, RigidBody& connected) {
        for (RigidBody* b : {&owner, &connected}) {
            b->SetUseGravity(false);
            b->SetAngularDrag(0.0f);
        }
        Joint& joint = owner.Owner().AddComponent<Joint>();
        joint.SetConnectedBody(&connected);
        joint.SetAxes({0, 0, 1}, math::kUp);
        joint.SetAngularMotion(1, JointMotion::Locked);
        joint.SetAngularMotion(2, JointMotion::Locked);
        joint.SetTargetRotation(math::AngleAxis(35.0f, math::kRight));
        joint.SetSlerpDrive({50.0f, 5.0f});
        return joint;
    }
};

TEST_F(JointKinematicEndTest, DriveTurnsTheSimulatedEndWhicheverItIs) {
    const struct { bool ownerKinematic, connectedKinematic; } cases[] = {{false, true}, {true, false}};
    for (const auto& [ownerKinematic, connectedKinematic] : cases) {
        RigidBody& owner = BodyBox("Owner", {0, 0, 0}, {1, 1, 1});
        RigidBody& connected = BodyBox("Connected", {0, 0, 0}, {1, 1, 1});
        owner.SetIsKinematic(ownerKinematic);
        connected.SetIsKinematic(connectedKinematic);
        Joint& joint = Hinge(owner, connected);
        Frames(240);
        EXPECT_NEAR(joint.Angle(0), 35.0f, 0.5f) << "owner kinematic " << ownerKinematic;
        scene.Destroy(owner.Owner());
        scene.Destroy(connected.Owner());
        Frames(1);
    }
}

TEST_F(JointKinematicEndTest, ABodyLetGoAfterBeingHeldUnderADriveStartsFromRest) {
    RigidBody& owner = BodyBox("Owner", {0, 0, 0}, {1, 1, 1});
    RigidBody& connected = BodyBox("Connected", {0, 0, 0}, {1, 1, 1});
    owner.SetIsKinematic(true);
    connected.SetIsKinematic(true);
    Joint& joint = Hinge(owner, connected);
    // A gentle drive: a frame after the body is let go it turns at about 0.3 radians a second.
    joint.SetSlerpDrive({5.0f, 1.0f});
    Frames(120);
    EXPECT_NEAR(joint.Angle(0), 0.0f, 0.01f) << "nothing is simulated: the drive moves nothing while both are held";
    owner.SetIsKinematic(false);
    Frames(1);
    // What the drive pushed while the body was held is not handed to it all at once.
    EXPECT_LT(glm::length(owner.AngularVelocity()), 1.0f);
    Frames(600);
    EXPECT_NEAR(joint.Angle(0), 35.0f, 1.0f);
}

}  // namespace
}  // namespace physics_test
