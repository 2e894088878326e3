// A joint's own count of solver rounds: fewer hold looser, and they change nothing for bodies held by other joints.
#include <algorithm>
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace physics_test {
namespace {

class JointRounds : public PhysicsTest {
protected:
    struct Chain {
        RigidBody* top = nullptr;
        std::vector<RigidBody*> links;
        std::vector<Joint*> joints;
    };

    /// Six links hung from a kinematic top at `x`, each joint solved on `rounds` (0: the world's count).
    Chain Hang(const std::string& name, float x, int rounds) {
        constexpr int kLinks = 6;
        constexpr float kLink = 0.5f;
        Chain chain;
        chain.top = &BodyBox(name + "Top", {x, 4, 0}, {0.2f, 0.2f, 0.2f});
        chain.top->SetIsKinematic(true);
        RigidBody* above = chain.top;
        for (int i = 0; i < kLinks; ++i) {
            float y = 4.0f - 0.1f - kLink * (static_cast<float>(i) + 0.5f);
            RigidBody& link = BodyBox(name + std::to_string(i), {x, y, 0}, {0.15f, kLink, 0.15f}, 0.5f);
            Joint& joint = link.Owner().AddComponent<Joint>();
            joint.SetConnectedBody(above);
            joint.SetAnchor({0, kLink * 0.5f, 0});
            joint.SetSolverIterations(rounds);
            chain.links.push_back(&link);
            chain.joints.push_back(&joint);
            above = &link;
        }
        return chain;
    }

    /// Swings every top to and fro, like a foot, and gives each chain's worst anchor gap over the swing.
    std::vector<float> Swing(const std::vector<Chain>& chains) {
        std::vector<float> worst(chains.size(), 0.0f);
        Vec3 offset(0.0f), velocity(0.0f);
        std::vector<Vec3> start;
        for (const Chain& c : chains) start.push_back(c.top->Position());
        for (Vec3 towards : {Vec3(5, 0, 0), Vec3(-5, 0, 0), Vec3(0, 0, 5), Vec3(0, 0, 0)})
            for (int frame = 0; frame < 60; ++frame) {
                velocity = math::MoveTowards(velocity, towards, 40.0f * kStep);
                offset += velocity * kStep;
                for (size_t i = 0; i < chains.size(); ++i) chains[i].top->MovePosition(start[i] + offset);
                Frames(1);
                for (size_t i = 0; i < chains.size(); ++i)
                    for (const Joint* j : chains[i].joints) worst[i] = std::max(worst[i], j->AnchorGap());
            }
        return worst;
    }

    static std::vector<Vec3> Poses(const Chain& chain) {
        std::vector<Vec3> p;
        for (const RigidBody* link : chain.links) p.push_back(link->Position());
        return p;
    }

    void Clear(const std::vector<Chain>& chains) {
        for (const Chain& c : chains) {
            scene.Destroy(c.top->Owner());
            for (RigidBody* link : c.links) scene.Destroy(link->Owner());
        }
        Frames(1);
    }
};

TEST_F(JointRounds, FewerRoundsHoldLooserAndLeaveOtherBodiesAsTheyWere) {
    // The same swing twice: beside a chain on the world's count hangs one on its own count, first one round, then
    // the world's count too. The neighbour's every link must come out the same to the bit.
    std::vector<Chain> loose = {Hang("Kept", 0.0f, 0), Hang("Loose", 10.0f, 1)};
    Frames(1);
    std::vector<float> looseGaps = Swing(loose);
    std::vector<Vec3> keptBesideLoose = Poses(loose[0]);
    Clear(loose);

    std::vector<Chain> firm = {Hang("Kept", 0.0f, 0), Hang("Firm", 10.0f, 0)};
    Frames(1);
    std::vector<float> firmGaps = Swing(firm);
    std::vector<Vec3> keptBesideFirm = Poses(firm[0]);

    EXPECT_EQ(keptBesideLoose, keptBesideFirm);
    EXPECT_EQ(looseGaps[0], firmGaps[0]);
    EXPECT_GT(looseGaps[1], 2.0f * firmGaps[1]) << "one round holds no looser than ten";
    EXPECT_LT(looseGaps[1], 0.3f) << "one round still holds the chain together";
}

TEST_F(JointRounds, ChangingTheCountOfAJointAlreadyHoldingTakesEffect) {
    std::vector<Chain> chains = {Hang("Firm", 0.0f, 0), Hang("Loosened", 10.0f, 0)};
    Frames(1);
    for (Joint* j : chains[1].joints) j->SetSolverIterations(1);
    std::vector<float> gaps = Swing(chains);
    EXPECT_GT(gaps[1], 2.0f * gaps[0]);
}

}  // namespace
}  // namespace physics_test
