/*
 * Hangs, turns, pushes and drags bodies on joints and checks the angles, anchor gaps and rest
 * positions they settle at. The tests build boxes through the fixture, add a Joint to one body,
 * connect it to another body or leave it held to the world, and run enough frames for the motion
 * to die down before measuring. Expected values come from statics, such as load over stiffness, so
 * they do not depend on how the motion got there.
 */
#include <algorithm>
#include <vector>

#include "physics_fixture.h"

namespace physics_test {
namespace {

class JointTest : public PhysicsTest {
protected:
    /// A unit box without gravity, held to the world at its centre, turning only about the joint's x.
    Joint& Hinge(RigidBody& body, const Vec3& axis) {
        body.SetUseGravity(false);
        body.SetAngularDrag(0.0f);
        Joint& joint = body.Owner().AddComponent<Joint>();
        // The second axis must not be parallel to the first, or the two would not define a frame.
        // Up serves unless the hinge axis itself is nearly vertical, and then forward is used.
        joint.SetAxes(axis, std::abs(axis.y) < 0.9f ? math::kUp : math::kForward);
        joint.SetAngularMotion(0, JointMotion::Limited);
        joint.SetAngularMotion(1, JointMotion::Locked);
        joint.SetAngularMotion(2, JointMotion::Locked);
        return joint;
    }

    float WorstGap(const std::vector<Joint*>& joints) {
        float worst = 0.0f;
        for (const Joint* j : joints) worst = std::max(worst, j->AnchorGap());
        return worst;
    }
};

TEST_F(JointTest, AngularXLimitIsAsymmetricAndATurnClockwiseAboutTheAxisGoesHigh) {
    // Low -20 and high 60 degrees; a limit spring lets the body through by torque over stiffness.
    constexpr float kSpring = 50.0f;  // newton-metres per radian
    // The spring gives until its torque equals the load: 5 / 50 = 0.1 radians, about 5.7 degrees.
    // The soft cases therefore settle near 65.7 and -25.7, and a spring of 0 stops hard at 60 and
    // -20.
    constexpr float kGive = 5.0f / kSpring * math::kRadToDeg;
    const struct {
        Vec3 axis;
        float torque;  // newton-metres about the axis
        float spring;
        float settles;
    } cases[] = {
        {{1, 0, 0}, 0.5f, 0.0f, 60.0f},
        {{1, 0, 0}, -0.5f, 0.0f, -20.0f},
        {{0, 0, 1}, 0.5f, 0.0f, 60.0f},
        {{0, 0, 1}, -0.5f, 0.0f, -20.0f},
        {{1, 0, 0}, 5.0f, kSpring, 60.0f + kGive},
        {{1, 0, 0}, -5.0f, kSpring, -20.0f - kGive},
    };
    // Running the same torques about x and about z shows that the angle is measured about the
    // joint's own axis and not about a fixed world axis.
    for (const auto& [axis, torque, spring, settles] : cases) {
        RigidBody& body = BodyBox("Door", {0, 0, 0}, {1, 1, 1});
        Joint& joint = Hinge(body, axis);
        joint.SetAngularXLimits({-20.0f, 0.0f}, {60.0f, 0.0f}, {spring, spring * 0.2f});
        for (int i = 0; i < 180; ++i) {
            // Applied again before each frame, so the load stays constant and presses the body
            // against its limit until the end.
            body.AddTorque(axis * torque);
            Frames(1);
        }
        EXPECT_NEAR(joint.Angle(0), settles, 1.0f) << torque << " spring " << spring;
        // The same, in the engine's own terms: positive is math::AngleAxis's sense.
        EXPECT_NEAR(math::Angle(body.Rotation(), math::AngleAxis(settles, axis)), 0.0f, 1.0f) << torque;
        scene.Destroy(body.Owner());
    }
}

TEST_F(JointTest, SlerpDriveTurnsTheBodyToTheTargetRotation) {
    const Vec3 axis(0, 0, 1);
    RigidBody& body = BodyBox("Arm", {0, 0, 0}, {1, 1, 1});
    Joint& joint = Hinge(body, axis);
    // Hinge leaves x limited. Freed, the angle is decided by the drive alone.
    joint.SetAngularMotion(0, JointMotion::Free);
    // The joint's x is the world's z here, so the target turns about the joint's own x.
    joint.SetTargetRotation(math::AngleAxis(35.0f, math::kRight));
    joint.SetSlerpDrive({50.0f, 5.0f});
    Frames(240);
    // No load works against the drive, so its spring can settle on the target itself, with no
    // droop to allow for.
    EXPECT_NEAR(joint.Angle(0), 35.0f, 0.5f);
    EXPECT_NEAR(math::Angle(body.Rotation(), math::AngleAxis(35.0f, axis)), 0.0f, 0.5f);
}

TEST_F(JointTest, SoftLinearLimitGivesByWeightOverStiffness) {
    // A 2 kg weight hangs from the world by a limit of 0 along y.
    const struct {
        // The stretch is weight over stiffness: 2 * 9.81 / 400 is about 0.049, and over 1000 about
        // 0.020. The damper changes how fast the weight comes to rest, not where.
        float spring, damper, stretch;
    } cases[] = {
        {0.0f, 0.0f, 0.0f},
        {400.0f, 40.0f, 2.0f * 9.81f / 400.0f},
        {1000.0f, 60.0f, 2.0f * 9.81f / 1000.0f},
    };
    for (const auto& [spring, damper, stretch] : cases) {
        RigidBody& body = BodyBox("Weight", {0, 3, 0}, {0.5f, 0.5f, 0.5f}, 2.0f);
        Joint& joint = body.Owner().AddComponent<Joint>();
        // The anchor is at the middle of the weight's top face, world height 3.25, and stays there
        // while the body sinks below it.
        joint.SetAnchor({0, 0.25f, 0});
        joint.SetLinearMotion(1, JointMotion::Limited);
        joint.SetLinearLimit({0.0f, 0.0f}, {spring, damper});
        Frames(240);
        EXPECT_NEAR(joint.AnchorGap(), stretch, 0.005f) << spring;
        EXPECT_NEAR(body.Position().y, 3.0f - stretch, 0.005f) << spring;
        scene.Destroy(body.Owner());
        Frames(1);
    }
}

TEST_F(JointTest, JointedNeighboursDoNotTouchUntilTheJointBreaks) {
    for (bool enableCollision : {false, true}) {
        RigidBody& a = BodyBox("A", {0, 0, 0}, {1, 1, 1});
        // The two unit boxes overlap by 0.4 from the start, so they are pushed apart as soon as
        // they may touch.
        RigidBody& b = BodyBox("B", {0, 0.6f, 0}, {1, 1, 1});
        for (RigidBody* body : {&a, &b}) body->SetUseGravity(false);
        Joint& joint = b.Owner().AddComponent<Joint>();
        joint.SetConnectedBody(&a);
        // With all three directions free the joint neither pulls nor holds the boxes, so their
        // distance depends only on whether contacts act.
        for (int i = 0; i < 3; ++i) joint.SetLinearMotion(i, JointMotion::Free);
        joint.SetEnableCollision(enableCollision);
        Frames(30);
        float apart = b.Position().y - a.Position().y;
        if (enableCollision)
            EXPECT_GT(apart, 0.9f);
        else
            EXPECT_NEAR(apart, 0.6f, 1e-4f);
        // Removing the joint must bring the contacts back for bodies that have been overlapping
        // all along. In the case with collision enabled they are already apart, and the check only
        // confirms that they stay so.
        b.Owner().DestroyComponent(joint);
        Frames(60);
        EXPECT_GT(b.Position().y - a.Position().y, 0.9f) << "freed by the break, they push apart";
        scene.Destroy(a.Owner());
        scene.Destroy(b.Owner());
        Frames(1);
    }
}

TEST_F(JointTest, JointsComeAndGoInPlayWithSeveralOnOneBody) {
    RigidBody& top = BodyBox("Top", {0, 4, 0}, {0.4f, 0.4f, 0.4f});
    top.SetIsKinematic(true);
    RigidBody& bob = BodyBox("Bob", {0, 3, 0}, {0.4f, 0.4f, 0.4f});
    // A null partner hangs the bob from the world. The anchor lies 0.5 above its centre, at height
    // 3.5, whichever partner is given.
    auto hang = [&](RigidBody* to) -> Joint& {
        Joint& j = bob.Owner().AddComponent<Joint>();
        j.SetConnectedBody(to);
        j.SetAnchor({0, 0.5f, 0});
        return j;
    };
    Joint* fromTop = &hang(&top);
    Joint& fromWorld = hang(nullptr);
    Frames(10);
    ASSERT_TRUE(fromTop->IsHolding());
    ASSERT_TRUE(fromWorld.IsHolding());

    bob.Owner().DestroyComponent(*fromTop);
    Frames(30);
    EXPECT_TRUE(fromWorld.IsHolding());
    EXPECT_LT(fromWorld.AnchorGap(), 0.01f);

    // The new joint is added before the old one goes, so the bob is held throughout and does not
    // begin to fall between the two.
    fromTop = &hang(&top);
    bob.Owner().DestroyComponent(fromWorld);
    Frames(1);
    EXPECT_FALSE(fromWorld.IsHolding());
    for (int i = 0; i < 60; ++i) {
        // One unit per second for 60 frames moves the top by one unit. A bob still tied to the
        // world would stay near x = 0 and miss the 0.5 asked for below.
        top.MovePosition(top.Position() + Vec3(1.0f * kStep, 0, 0));
        Frames(1);
    }
    EXPECT_TRUE(fromTop->IsHolding());
    EXPECT_LT(fromTop->AnchorGap(), 0.01f);
    EXPECT_GT(bob.Position().x, 0.5f) << "follows the body it hangs from now";
}

/// Links hanging one below the other from a kinematic top.
struct Chain {
    RigidBody* top = nullptr;
    std::vector<RigidBody*> links;
    std::vector<Joint*> joints;
};

TEST_F(JointTest, ChainDraggedByAKinematicBodyStaysJoinedThenRestsOnTheGround) {
    constexpr int kLinks = 6;
    constexpr float kLink = 0.5f;
    Ground();
    Chain chain;
    chain.top = &BodyBox("Top", {0, 4, 0}, {0.2f, 0.2f, 0.2f});
    chain.top->SetIsKinematic(true);
    RigidBody* above = chain.top;
    for (int i = 0; i < kLinks; ++i) {
        // The first link's centre is at 4 - 0.1 - 0.25 = 3.65, and each next one is 0.5 lower.
        // Every anchor thus starts exactly at the underside of the body above, with no gap to
        // close.
        float y = 4.0f - 0.1f - kLink * (static_cast<float>(i) + 0.5f);
        RigidBody& link = BodyBox("Link" + std::to_string(i), {0, y, 0}, {0.15f, kLink, 0.15f}, 0.5f);
        Joint& joint = link.Owner().AddComponent<Joint>();
        joint.SetConnectedBody(above);
        joint.SetAnchor({0, kLink * 0.5f, 0});
        chain.links.push_back(&link);
        chain.joints.push_back(&joint);
        above = &link;
    }
    Frames(1);

    // Like a foot: up to 5 units/s and back within a quarter of a second each time.
    float worstGap = 0.0f;
    Vec3 at = chain.top->Position();
    Vec3 velocity(0.0f);
    // Position and velocity carry over from one call to the next, so each leg starts at the speed
    // the last one ended with. The speed changes by at most 20 / 60 = 0.33 a frame: 15 frames from
    // rest to 5 units/s, 30 to reverse.
    auto moveTop = [&](const Vec3& towards, int frames) {
        for (int i = 0; i < frames; ++i) {
            velocity = math::MoveTowards(velocity, towards, 20.0f * kStep);
            at += velocity * kStep;
            chain.top->MovePosition(at);
            Frames(1);
            worstGap = std::max(worstGap, WorstGap(chain.joints));
        }
    };
    moveTop({5, 0, 0}, 90);
    moveTop({-5, 0, 0}, 90);
    // Down to the ground and along it, so that the chain is laid out behind, then still.
    moveTop({2, -1.5f, 0}, 152);
    // By the end of this leg's short upward ramp the top has come down about 3.6 units, to y near
    // 0.4, low enough for the 3-unit chain to trail along the ground.
    moveTop({2, 0, 0}, 90);
    moveTop({0, 0, 0}, 180);
    EXPECT_LT(worstGap, 0.05f);
    std::vector<Vec3> settled;
    for (RigidBody* link : chain.links) settled.push_back(link->Position());
    // The depth starts at 0, the ground's surface, so it records only what lies below it.
    float deepest = 0.0f, fastest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        for (RigidBody* link : chain.links) {
            deepest = std::min(deepest, link->GetComponent<BoxCollider>()->WorldBounds().min.y);
            fastest = std::max(fastest, glm::length(link->Velocity()));
        }
    }
    EXPECT_GT(deepest, -0.01f) << "sinks into the ground";
    EXPECT_LT(fastest, 0.02f) << "jitters";
    for (size_t i = 0; i < chain.links.size(); ++i)
        EXPECT_LT(glm::length(chain.links[i]->Position() - settled[i]), 0.002f) << i;
}

}  // namespace
}  // namespace physics_test
