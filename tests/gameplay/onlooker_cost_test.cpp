// What a dancing onlooker costs the physics: its joints are solved on fewer rounds than the player's, and still hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/physics/joint.h"
#include "engine/scene/scene_object.h"
#include "figure_fixture.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/figure.h"
#include "gameplay/spawn_bystander_biped.h"

namespace {

using engine::Vec3;

// The world solves every joint on ten rounds of each sub-step.
constexpr int kWorldRounds = 10;

class OnlookerCost : public gameplay_test::FigureFixture {
protected:
    gameplay::SpawnBystanderBiPed& Place(const std::string& character, const Vec3& at) {
        engine::SceneObject& o = engine.CurrentScene().CreateObject("Onlooker");
        o.SetPosition(at);
        auto& b = o.AddComponent<gameplay::SpawnBystanderBiPed>();
        b.characterName = character;
        return b;
    }

    /// The fewest and the most rounds among the figure's joints, the world's count read as kWorldRounds.
    static std::pair<int, int> RoundsOf(const gameplay::BiPed& legs) {
        int fewest = 1000, most = 0, joints = 0;
        legs.ForAllBodies([&](const gameplay::CharacterRigidbody& body) {
            const engine::Joint* j = body.Owner().GetComponent<engine::Joint>();
            if (!j) return;
            const int rounds = j->SolverIterations() > 0 ? j->SolverIterations() : kWorldRounds;
            fewest = std::min(fewest, rounds);
            most = std::max(most, rounds);
            ++joints;
        });
        EXPECT_GT(joints, 5);
        return {fewest, most};
    }
};

// An onlooker dances near the camera at full strength: its joints, all of them on fewer rounds than the walking
// figure's, keep its parts joined about as closely as the player's, and it stays on its feet.
TEST_F(OnlookerCost, DancesOnFewerRoundsThanThePlayerAndHoldsTogether) {
    gameplay::SpawnBystanderBiPed& b = Place("Granny", {-2.6f, 0.0f, 3.0f});
    Run(false, 2);
    ASSERT_TRUE(b.figure());
    EXPECT_LT(RoundsOf(*b.GetBiPed()).second, kWorldRounds) << "every joint of an onlooker is solved on fewer rounds";
    EXPECT_EQ(RoundsOf(legs()), std::make_pair(kWorldRounds, kWorldRounds)) << "the player's on the world's count";

    float worstGap = 0.0f;
    for (int i = 0; i < 300; ++i) {
        Step(false);
        worstGap = std::max(worstGap, b.figure()->WorstJointGap());
    }
    EXPECT_FALSE(b.figure()->isResting());
    EXPECT_FALSE(b.GetBiPed()->hasFallenOver());
    EXPECT_LT(b.figure()->TorsoTilt(), 30.0f);
    // Within the room its joints are projected back to (0.02), by a good margin: on ten rounds about 0.003.
    EXPECT_LT(worstGap, 0.012f) << "an arm or a leg comes loose";
}

}  // namespace
