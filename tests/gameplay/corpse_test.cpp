// What a fall leaves: a body that tumbles, stays in one piece and comes to rest on the slabs.
#include <gtest/gtest.h>

#include "figure_fixture.h"
#include "gameplay/character_rigidbody.h"

using gameplay::BiPed;
using gameplay_test::FigureFixture;

namespace {

class Corpse : public FigureFixture {
protected:
    struct Watch {
        float lowest = 1e9f, fastest = 0.0f, restingSpeed = 0.0f, worstGap = 0.0f, travelled = 0.0f;
    };

    /// Ten seconds after the fall: the lowest point of any body, the fastest body, how fast the fastest moves
    /// in the last second, and the widest joint.
    Watch WatchTheFall() {
        Watch w;
        engine::Vec3 start = legs().pelvis()->Position();
        for (int i = 0; i < 600; ++i) {
            Step(false);
            bool lastSecond = i >= 540;
            legs().ForAllBodies([&](const gameplay::CharacterRigidbody& b) {
                w.lowest = std::min(w.lowest, b.Position().y);
                float speed = glm::length(b.Velocity());
                w.fastest = std::max(w.fastest, speed);
                if (lastSecond) w.restingSpeed = std::max(w.restingSpeed, speed);
            });
            w.worstGap = std::max(w.worstGap, figure->WorstJointGap());
        }
        w.travelled = glm::length(legs().pelvis()->Position() - start);
        return w;
    }
};

TEST_F(Corpse, ASplitsTumblesAndComesToRestOnTheSlabsInOnePiece) {
    Rebuild({kBehind, 1.2f, 3.0f, 1.3f});  // No joint where the held foot comes down or slides.
    for (int i = 0; i < 600 && !legs().hasFallenOver(); ++i) Step(true);
    ASSERT_EQ(legs().deathType(), BiPed::DeathType::Stretch);
    Watch w = WatchTheFall();
    std::printf("splits: lowest %.3f fastest %.2f resting %.3f gap %.4f travelled %.2f\n", w.lowest, w.fastest,
                w.restingSpeed, w.worstGap, w.travelled);
    EXPECT_GT(w.travelled, 0.3f) << "it topples";
    EXPECT_GT(w.lowest, -0.05f) << "never sinks into the slabs";
    EXPECT_LT(w.fastest, 15.0f) << "never explodes";
    EXPECT_LT(w.restingSpeed, 0.2f) << "lies still, without jitter";
    EXPECT_LT(w.worstGap, 0.1f) << "stays in one piece";
}

TEST_F(Corpse, AFootInAJointTopplesTheBodyOverIt) {
    legs().FootTouchedCrack(foot(0), lane->CrackAt(kFirstJointAhead));
    Watch w = WatchTheFall();
    std::printf("crack: lowest %.3f fastest %.2f resting %.3f gap %.4f travelled %.2f\n", w.lowest, w.fastest,
                w.restingSpeed, w.worstGap, w.travelled);
    EXPECT_GT(w.travelled, 0.3f);
    EXPECT_GT(w.lowest, -0.05f);
    EXPECT_LT(w.fastest, 15.0f);
    EXPECT_LT(w.restingSpeed, 0.2f);
    EXPECT_LT(w.worstGap, 0.1f);
}

}  // namespace
