// A web catches a foot, stretches after it, lets it go and eases back; obstacles come from a pool.
#include <gtest/gtest.h>

#include "engine/scene/time.h"
#include "foundation/seeded_random.h"
#include "gameplay/biped.h"
#include "gameplay/foot.h"
#include "level/obstacles/web_builder.h"
#include "obstacle_fixture.h"
#include "test_support.h"

using Type = gameplay::Crack::CrackType;

namespace {

// Runs a web obstacle through catching, pulling, releasing and recycling, then checks the web's
// generated mesh and the obstacle pool on their own. The fixture lays a web under the standing
// figure and steps one frame so that its visual is set up before a test looks for strands. Tests
// call SteppedOn and SteppedOff directly, then run frames to let the strands move. Slot 0 of the
// tracked feet and attach times is the right foot, slot 1 the left.
class Web : public obstacle_test::ObstacleFixture {
protected:
    void SetUp() override {
        ObstacleFixture::SetUp();
        // The joint the figure stands over, so the web lies under its feet.
        SetJoint(-0.325f, 0.325f);
        Place(Type::WEB, {{}});
        Step(false);
        ASSERT_TRUE(obstacle->setup);
        web = obstacle->visual->Find("Web");
        ASSERT_NE(web, nullptr);
    }
    // The result of Find is dereferenced unchecked, so the name has to be one of the web's own
    // bones.
    engine::SceneObject& Strand(const char* name) const { return *web->Find(name); }
    // Sides are told by the sign of the sole's x, with exactly 0 counted as left. If no foot is on
    // the wanted side, foot 0 is returned.
    gameplay::Foot& FootOn(bool right) {
        for (auto& f : legs().feet())
            if ((f->solePos().x > 0.0f) == right) return *f;
        return foot(0);
    }

    engine::SceneObject* web = nullptr;
};

TEST_F(Web, TheCaughtFootPullsItsOwnStrandAndTheWebLetsGoWhenItIsFree) {
    for (bool right : {true, false}) {
        gameplay::Foot& f = FootOn(right);
        engine::SceneObject& pulled = Strand(right ? "FootR" : "FootL");
        engine::SceneObject& other = Strand(right ? "FootL" : "FootR");
        // Both rest positions are read before the catch, since the pulled strand leaves its own
        // within the next frames.
        engine::Vec3 rest = pulled.LocalPosition();
        engine::Vec3 otherRest = other.LocalPosition();
        obstacle->SteppedOn(f);
        EXPECT_EQ(obstacle->trackedFeet[right ? 0 : 1], &f);
        EXPECT_TRUE(effects[0]->IsShowing()) << "a puff where the web caught the foot";
        // The pull grows with the web's wobble curve over the next second, toward the foot's shin and toe.
        Run(false, 45);
        EXPECT_GT(glm::distance(pulled.LocalPosition(), rest), 0.05f) << right;
        // The other strand has to stay within 1e-4 of its rest: one caught foot may not drag the
        // whole web.
        EXPECT_LT(glm::distance(other.LocalPosition(), otherRest), 1e-4f) << right;
        obstacle->SteppedOff(f);
        EXPECT_EQ(obstacle->trackedFeet[right ? 0 : 1], nullptr);
        EXPECT_TRUE(effects[1]->IsShowing()) << "a puff as the foot tears free";
        Run(false, 60);
        EXPECT_LT(glm::distance(pulled.LocalPosition(), rest), 1e-3f) << "eased back";
    }
}

TEST_F(Web, AFootAlreadyCaughtDoesNotStartTheCatchAgainAndTheCatchShakesTheWeb) {
    gameplay::Foot& f = FootOn(true);
    obstacle->SteppedOn(f);
    // The time of the first catch is kept, because a second SteppedOn with the same foot must
    // leave it alone; otherwise the pull and the shake would start over.
    float caughtAt = obstacle->attachTime[0];
    Step(false);
    EXPECT_GT(glm::length(Strand("Base").LocalPosition()), 0.0f) << "the base shakes as the web catches";
    obstacle->SteppedOn(f);
    EXPECT_EQ(obstacle->attachTime[0], caughtAt);
    // Compared with exactly 0 afterwards, so the base has to be put back at its origin and not
    // merely fade towards it.
    Run(false, 20);
    EXPECT_EQ(glm::length(Strand("Base").LocalPosition()), 0.0f) << "and rests after the shake";
}

TEST_F(Web, AFallenFigureOrAGoneFootIsLetGo) {
    obstacle->SteppedOn(FootOn(true));
    // The foot is never stepped off here: the obstacle has to notice the fall in its own frame
    // work and drop the foot.
    ASSERT_TRUE(legs().FallOver(gameplay::BiPed::DeathType::Crack, nullptr));
    Step(false);
    EXPECT_EQ(obstacle->trackedFeet[0], nullptr);

    // A foot of a figure that is no longer the player's: never pulled at.
    gameplay::Foot stranger(legs(), foot(0).bodyContainer);
    // Put straight into the slot, past SteppedOn, to stand for a pointer left over from another
    // figure.
    obstacle->trackedFeet[1] = &stranger;
    Step(false);
    EXPECT_EQ(obstacle->trackedFeet[1], nullptr);
}

TEST_F(Web, ARecycledObstacleHoldsNoFeetAndNoOldVisual) {
    obstacle->SteppedOn(FootOn(true));
    ObstacleObject* old = obstacle;
    // The stepper lets go of the obstacle before it returns to the pool, so it holds no pointer to
    // one that may be handed out again.
    stepper->obstacle = nullptr;
    ObstacleObject::ReleaseObstacle(obstacle);
    SeededRandom r(3);
    obstacle = ObstacleObject::GetNewObstacle("Web", r);
    EXPECT_EQ(obstacle, old) << "taken from the free list";
    EXPECT_EQ(obstacle->trackedFeet[0], nullptr);
    // An attach time of -1 means that no foot is caught.
    EXPECT_EQ(obstacle->attachTime[0], -1.0f);
    EXPECT_FALSE(obstacle->visual);
    EXPECT_FALSE(obstacle->setup);
}

TEST(WebMesh, IsAThirteenByThirteenSheetWhoseMiddleFollowsTheStrands) {
    const WebBuilder::WebMeshData& d = WebBuilder::CreateMeshData();
    // 13 x 13 vertices make 169. Between them lie 12 x 12 squares of two triangles, so 144 x 2 x 3
    // = 864 indices.
    ASSERT_EQ(d.verts.size(), 169u);
    EXPECT_EQ(d.tris.size(), 864u);
    // Corner: all base. The vertex at (0.25, 0) sits on the right strand: distance 0, fade 1, so all FootR.
    const struct {
        int row, col;
        float base, left, right;
    } cases[] = {{0, 0, 1.0f, 0.0f, 0.0f}, {6, 9, 0.0f, 0.0f, 1.0f}, {6, 3, 0.0f, 1.0f, 0.0f}};
    for (const auto& [row, col, base, left, right] : cases) {
        // Vertices are stored row by row: row 6, column 9 is entry 6 x 13 + 9 = 87, and its x is
        // (9 - 6) / 12 = 0.25.
        const auto& w = d.weights[static_cast<size_t>(row) * 13 + static_cast<size_t>(col)].weight;
        EXPECT_NEAR(w[0], base, 1e-5f) << row << "," << col;
        EXPECT_NEAR(w[1], left, 1e-5f) << row << "," << col;
        EXPECT_NEAR(w[2], right, 1e-5f) << row << "," << col;
    }
    // Entry 168 is the last corner, half of the 0.65 depth from the centre.
    EXPECT_NEAR(d.verts[168].z, 0.325f, 1e-6f) << "0.65 along the lane";
    EXPECT_NEAR(d.uvs[6].x, 1.0f, 1e-6f) << "mirrored about the middle";
}

TEST(ObstaclePool, DrawsForStatsOnlyWhenThereIsAChoice) {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    Obstacle* web = Obstacle::GetLoadInfo("Web");
    ASSERT_NE(web, nullptr);
    // The test writes to the loaded entry that GetNewObstacle also reads, so its stats are kept
    // and put back at the end for later tests.
    std::vector<Obstacle::Stats> saved = web->stats;
    for (size_t n : {0u, 1u, 2u, 3u}) {
        web->stats.assign(n, Obstacle::Stats{});
        // Two generators with one seed: the second repeats only the draws the rule allows. With 0
        // or 1 entries it draws nothing, with 3 it draws once from 0 to 2. The next numbers agree
        // only if both have drawn equally often.
        SeededRandom used(7), fresh(7);
        ObstacleObject* o = ObstacleObject::GetNewObstacle("Web", used);
        int32_t drew = n >= 2 ? fresh.Next(0, static_cast<int32_t>(n)) : 0;
        EXPECT_EQ(o->statsIndex, drew) << n;
        EXPECT_EQ(used.Next(), fresh.Next()) << n << " entries: the generator is where the rule leaves it";
        ObstacleObject::ReleaseObstacle(o);
    }
    web->stats = saved;
}

TEST(ObstaclePool, AMissingKindIsReportedOnceAndItsJointStaysQuiet) {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    SeededRandom r(1);
    ObstacleObject* o = nullptr;
    {
        // Two obstacles of the same missing kind are asked for within this scope, yet only one
        // error may be logged.
        testing_support::ExpectLoggedErrors errors(1);
        o = ObstacleObject::GetNewObstacle("NoSuchHazard", r);
        ObstacleObject::ReleaseObstacle(ObstacleObject::GetNewObstacle("NoSuchHazard", r));
    }
    EXPECT_EQ(o->info, nullptr);
    EXPECT_EQ(o->Stats(), nullptr);
    gameplay::Crack joint;
    joint.crackType = Type::GEYSER;
    // The joint lives on the stack, so the obstacle that points to it is released before the test
    // returns.
    o->parentCrack = &joint;
    o->FrameWork();  // No visual, no kind: a warning, and nothing else.
    o->PhysicsStepWork();
    EXPECT_FALSE(o->setup);
    ObstacleObject::ReleaseObstacle(o);
}

}  // namespace
