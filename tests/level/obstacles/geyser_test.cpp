// A geyser warns, fires in bursts, blocks its joint with flame and burns a figure standing over it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/time.h"
#include "gameplay/biped.h"
#include "obstacle_fixture.h"

using Death = gameplay::BiPed::DeathType;
using Type = gameplay::Crack::CrackType;

namespace {

constexpr float kFrame = engine::Time::kPhysicsStep;

class Geyser : public obstacle_test::ObstacleFixture {
protected:
    /// Starts the geyser's cycle now, so that times below count from here.
    void StartCycle() {
        start = engine::Time::time;
        joint.obstacleTimeOffset = -start;
    }
    float Since() const { return engine::Time::time - start; }

    /// Seconds into the run at which each shot and each warm-up began, over `seconds`.
    void Watch(float seconds) {
        bool warming = false;
        float lastBlock = 0.0f;
        while (Since() < seconds) {
            Step(false);
            if (obstacle->blockTimer > lastBlock) shots.push_back(Since());
            lastBlock = obstacle->blockTimer;
            if (effects[4]->IsEmitting() && !warming) warmUps.push_back(Since());
            warming = effects[4]->IsEmitting();
            if (obstacle->IsBlocking() != effects[0]->IsEmitting()) flameMismatch = true;
            if (obstacle->IsBlocking()) ++blockedFrames;
        }
    }

    float start = 0.0f;
    std::vector<float> shots, warmUps;
    bool flameMismatch = false;
    int blockedFrames = 0;
};

// A shot lands in the first frame whose time reaches it.
void ExpectTimes(const std::vector<float>& seen, const std::vector<float>& expected, const char* what) {
    ASSERT_EQ(seen.size(), expected.size()) << what;
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_GE(seen[i], expected[i] - 1e-3f) << what << " " << i;
        EXPECT_LE(seen[i], expected[i] + kFrame + 1e-3f) << what << " " << i;
    }
}

TEST_F(Geyser, FiresItsClipEachCycleAfterAWarningAndBlocksWhileTheFlameBurns) {
    SetJoint(5.0f, 5.7f);  // Far ahead of the figure: nothing to burn.
    Place(Type::GEYSER, {{0.5f, 3, 2.0f, 0.3f}});
    StartCycle();
    Watch(6.2f);
    // Cycle 2 + 0.5 x 2 = 3 s: shots 2, 2.5 and 3 s into each cycle.
    ExpectTimes(shots, {2.0f, 2.5f, 3.0f, 5.0f, 5.5f, 6.0f}, "shots");
    // The warning starts a second before each shot: after a quiet spell, and again the frame after each shot that
    // has another within the second.
    ExpectTimes(warmUps, {1.0f, 2.0f + kFrame, 2.5f + kFrame, 4.0f, 5.0f + kFrame, 5.5f + kFrame}, "warm-ups");
    EXPECT_FALSE(flameMismatch) << "the flame shows exactly while the joint is blocked";
    // Six shots of 0.3 s each.
    EXPECT_NEAR(blockedFrames * kFrame, 6 * 0.3f, 6 * kFrame);
    EXPECT_FALSE(legs().hasFallenOver());
}

TEST_F(Geyser, AFilledGeyserKeepsItsRhythmButNeverBlocks) {
    SetJoint(-0.1f, 0.1f);  // Right under the figure.
    Place(Type::GEYSER, {{0.5f, 3, 2.0f, 0.3f}}).Fill();
    StartCycle();
    Watch(3.2f);
    EXPECT_EQ(shots.size(), 3u) << "still fires";
    EXPECT_EQ(blockedFrames, 0);
    EXPECT_FALSE(effects[0]->IsEmitting());
    EXPECT_FALSE(legs().hasFallenOver());
}

TEST_F(Geyser, BurnsAFigureWhoseFeetSpanTheFlame) {
    const struct {
        float from, to;
        bool burns;
    } cases[] = {
        {-0.1f, 0.1f, true},    // The flame column, 0.2 either side of the middle, lies between the feet.
        {0.75f, 0.85f, false},  // Its back edge at 0.6 is beyond the front toe.
        {-1.4f, -1.2f, false},  // Behind the heels.
    };
    for (const auto& [from, to, burns] : cases) {
        Rebuild({kBehind, 1.2f, 1.3f});
        SetJoint(from, to);
        Place(Type::GEYSER, {{0.5f, 1, 0.2f, 0.5f}});
        StartCycle();
        Watch(0.6f);
        EXPECT_EQ(legs().deathType(), burns ? Death::Burned : Death::NotDead) << from;
        ObstacleObject::ReleaseObstacle(obstacle);
        obstacle = nullptr;
    }
}

TEST_F(Geyser, ItsFlameLiftsAFallenFigureLyingAcrossIt) {
    SetJoint(-0.1f, 0.1f);
    Place(Type::GEYSER, {{0.5f, 1, 0.2f, 5.0f}});
    ASSERT_TRUE(legs().FallOver(Death::Crack, nullptr));
    Run(false, 40);  // Let the figure settle on the slabs.
    float before = legs().lastBurnedAtTime();
    float pelvisY = legs().pelvis()->Position().y;
    StartCycle();
    Watch(1.0f);
    EXPECT_GT(legs().lastBurnedAtTime(), before) << "the flame touched the figure";
    EXPECT_GT(legs().pelvis()->Position().y, pelvisY + 0.1f) << "and pushed it up";
    EXPECT_EQ(legs().deathType(), Death::Crack) << "a fall already counted is not a burn";
}

}  // namespace
