#include "physics_fixture.h"

namespace physics_test {
namespace {

using JointLimitChangeTest = PhysicsTest;

// The soft limits a joint pushes with are kept between steps; a joint given new ones in play must give by them.
TEST_F(JointLimitChangeTest, AWeightHangsByItsNewLimitSpringOnceChanged) {
    // A 2 kg weight hangs from the world by a limit of 0 along y; a spring of 0 is a hard limit.
    const struct {
        float before, after;
    } cases[] = {
        {400.0f, 1000.0f},
        {1000.0f, 400.0f},
        {0.0f, 400.0f},
        {400.0f, 0.0f},
    };
    for (const auto& [before, after] : cases) {
        RigidBody& body = BodyBox("Weight", {0, 3, 0}, {0.5f, 0.5f, 0.5f}, 2.0f);
        Joint& joint = body.Owner().AddComponent<Joint>();
        joint.SetAnchor({0, 0.25f, 0});
        joint.SetLinearMotion(1, JointMotion::Limited);
        joint.SetLinearLimit({0.0f, 0.0f}, {before, before * 0.08f});
        Frames(240);
        const float stretchBefore = before > 0.0f ? 2.0f * 9.81f / before : 0.0f;
        EXPECT_NEAR(joint.AnchorGap(), stretchBefore, 0.005f) << before << " to " << after;
        joint.SetLinearLimit({0.0f, 0.0f}, {after, after * 0.08f});
        Frames(240);
        const float stretchAfter = after > 0.0f ? 2.0f * 9.81f / after : 0.0f;
        EXPECT_NEAR(joint.AnchorGap(), stretchAfter, 0.005f) << before << " to " << after;
        scene.Destroy(body.Owner());
        Frames(1);
    }
}

}  // namespace
}  // namespace physics_test
