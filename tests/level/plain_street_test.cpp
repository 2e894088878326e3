// The plain street that stands in for the level: slabs of one to one and a half with their joints, laid from a seed,
// solid where a fallen figure lands, and open again at every new run.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/physics_world.h"
#include "game/game_test_support.h"
#include "gameplay/crack.h"
#include "gameplay/ground.h"
#include "level/plain_street.h"

using gameplay::Crack;
using testing_support::GameScene;

namespace {

// Checks the plain street as a started game lays it: slab lengths, numbering, joints, solid tops,
// and its reset at a new run. The tests make their own GameScene and read the main player's lane,
// which holds the cracks in street order. A crack stands for a joint and the slab after it: the
// joint runs from minPos to maxPos, and the slab goes on from there for its length.
std::vector<float> SlabLengths(const gameplay::Ground& lane) {
    std::vector<float> lengths;
    for (size_t i = 0; i < lane.CrackCount(); ++i) lengths.push_back(lane.CrackAt(i).length);
    return lengths;
}

}  // namespace

TEST(PlainStreet, IsALongRowOfSlabsOfOneToOneAndAHalfWithTheStartSlabUnderTheSpawnPoint) {
    GameScene scene;
    const gameplay::Ground& lane = *scene.game->mainPlayerGround();
    ASSERT_GE(lane.CrackCount(), 500u) << "long enough for any walk a test takes";
    float spawn = Game::startCharacterOffset().z;
    const Crack* start = lane.FurthestCrackBeforePosition(spawn);
    ASSERT_NE(start, nullptr);
    // The slab begins at maxPos, so adding half its length gives its middle, which has to be the
    // spawn point.
    EXPECT_NEAR(start->maxPos() + start->length * 0.5f, spawn, 1e-4f);
    EXPECT_GE(start->crackIndex, 10) << "there is street behind the figure too";
    for (size_t i = 0; i < lane.CrackCount(); ++i) {
        const Crack& c = lane.CrackAt(i);
        EXPECT_EQ(c.crackIndex, lane.CrackAt(0).crackIndex + static_cast<int>(i)) << "numbered in order";
        // The start slab is fitted around the spawn point, so its length may fall outside 1 to
        // 1.5. The slab after it is still checked against its end.
        if (&c == start) continue;
        EXPECT_GE(c.length, 1.0f) << i;
        EXPECT_LE(c.length, 1.5f) << i;
        if (i > 0) {
            EXPECT_NEAR(c.minPos(), lane.CrackAt(i - 1).maxPos() + lane.CrackAt(i - 1).length, 1e-3f) << i;
        }
        EXPECT_GT(c.maxPos() - c.minPos(), 0.0f) << "every joint is open: " << i;
    }
}

TEST(PlainStreet, TheSameSeedLaysTheSameStreet) {
    std::vector<float> first, second;
    {
        GameScene scene;
        first = SlabLengths(*scene.game->mainPlayerGround());
    }
    {
        GameScene scene;
        second = SlabLengths(*scene.game->mainPlayerGround());
    }
    EXPECT_EQ(first, second);
    size_t different = 0;
    // Counts neighbours of unequal length: of 500 slabs more than 250 have to differ from the one
    // before, so a street of equal slabs cannot pass as repeatable.
    for (size_t i = 1; i < first.size(); ++i) different += first[i] != first[i - 1];
    EXPECT_GT(different, first.size() / 2) << "and the slabs vary";
}

TEST(PlainStreet, AFallenFigureLandsOnTheSlabTops) {
    GameScene scene;
    scene.Frames(2);
    for (float z : {0.7f, 15.3f, 200.1f}) {
        // The ray starts at height 3, above the slabs, and points down, so its first hit is the
        // top a falling figure would meet.
        auto hit = scene.engine.Physics().Raycast({0.0f, 3.0f, z}, {0.0f, -1.0f, 0.0f}, 10.0f);
        ASSERT_TRUE(hit.has_value()) << z;
        EXPECT_NEAR(hit->point.y, Crack::Height, 1e-4f) << z;
    }
}

TEST(PlainStreet, ANewRunOpensEveryJointAgain) {
    GameScene scene;
    scene.UntilInGameplay();
    gameplay::Ground& lane = *scene.game->mainPlayerGround();
    // The reference is used again after the reload, so a new run has to reopen the same cracks in
    // place and not lay others.
    Crack& c = lane.CrackAt(20);
    c.crackType = Crack::CrackType::FILLED;
    c.stepCount = 3;
    scene.game->ReloadScene();
    EXPECT_EQ(c.crackType, Crack::CrackType::NORMAL);
    EXPECT_EQ(c.stepCount, 0);
}
