// How the street is cut into chunks: each chunk's own generator, the environments and difficulty bands along the
// street, and the window of chunks kept around the player.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/seeded_random.h"
#include "level/level_environment.h"
#include "level/persistent_level_chunk_placer.h"

using level::LevelPlan;
using level::PersistentLevelChunkPlacer;

// The number of draws is the index modulo 31, less one, and their bounds count down to 1. Chunk 5
// draws with 4, 3, 2, 1; chunk 33 leaves 2 and draws once; 31 leaves 0 and draws nothing, as does
// a negative index.
TEST(ChunkRandom, EachChunkWarmsUpWithItsIndexRemainderOf31LessOneDraws) {
    const struct {
        int32_t chunk;
        std::vector<int32_t> warmUp;  // The bounds of the draws made before the chunk's first.
    } cases[] = {
        {0, {}}, {1, {}}, {31, {}}, {-7, {}}, {2, {1}}, {33, {1}}, {5, {4, 3, 2, 1}},
    };
    for (const auto& [chunk, warmUp] : cases) {
        // The seed is the full index, not the remainder: chunks 2 and 33 share a warm-up but start
        // from different seeds.
        SeededRandom expected(chunk);
        for (int32_t bound : warmUp) expected.Next(bound);
        SeededRandom got = PersistentLevelChunkPlacer::GetFreshRandForChunkIndex(chunk);
        // Comparing the next value shows whether both generators have reached the same point,
        // since a missing or extra draw would shift the sequence.
        EXPECT_EQ(got.Next(), expected.Next()) << chunk;
    }
    // Index 30 has the largest remainder, and so the longest warm-up, with bounds 29 down to 1.
    SeededRandom thirty(30);
    for (int32_t k = 29; k >= 1; --k) thirty.Next(k);
    EXPECT_EQ(PersistentLevelChunkPlacer::GetFreshRandForChunkIndex(30).Next(), thirty.Next()) << "29 warm-up draws";
}

namespace {

// Owns the environments and difficulties that `plan` refers to by plain pointer. Each is allocated
// on its own, so its address stays valid when the vectors grow; the tests rely on this by keeping
// references while adding more.
struct Plan {
    std::vector<std::unique_ptr<level::EnvironmentType>> environments;
    std::vector<std::unique_ptr<level::Difficulty>> difficulties;
    LevelPlan plan;

    level::EnvironmentType& AddEnvironment(int32_t before = 1, int32_t after = 1) {
        environments.push_back(std::make_unique<level::EnvironmentType>());
        environments.back()->chunksRequiredBefore = before;
        environments.back()->chunksRequiredAfter = after;
        plan.environments.push_back(environments.back().get());
        return *environments.back();
    }
    void AddDifficulty(int32_t length) {
        difficulties.push_back(std::make_unique<level::Difficulty>());
        difficulties.back()->length = length;
        plan.difficulties.push_back(difficulties.back().get());
    }
};

}  // namespace

TEST(LevelPlan, EnvironmentsChangeEveryTenChunksAndWrap) {
    Plan p;
    // Asked before anything is added: a plan with no environments answers null.
    EXPECT_EQ(p.plan.EnvironmentForChunk(3), nullptr);
    auto &a = p.AddEnvironment(), &b = p.AddEnvironment();
    const struct {
        int32_t chunk;
        // With two environments the choice is chunk / 10, wrapped at two: chunk 35 gives 3, which
        // wraps to the second. Negative chunks get the first.
        const level::EnvironmentType* environment;
    } cases[] = {{-7, &a}, {0, &a}, {9, &a}, {10, &b}, {19, &b}, {20, &a}, {35, &b}};
    for (const auto& [chunk, environment] : cases) EXPECT_EQ(p.plan.EnvironmentForChunk(chunk), environment) << chunk;
}

// Lengths 3 and 4 cover chunks 0 to 2 and 3 to 6. Chunk 7 is past both and stays in the last band,
// while chunks before the street fall in the first.
TEST(LevelPlan, DifficultyBandsFollowOneAnotherAndTheLastGoesOnForEver) {
    Plan p;
    EXPECT_EQ(p.plan.DifficultyForChunk(4), nullptr);
    p.AddDifficulty(3);
    p.AddDifficulty(4);
    const struct {
        int32_t chunk;
        size_t band;
    } cases[] = {{-2, 0}, {0, 0}, {2, 0}, {3, 1}, {6, 1}, {7, 1}, {500, 1}};
    for (const auto& [chunk, band] : cases)
        EXPECT_EQ(p.plan.DifficultyForChunk(chunk), p.difficulties[band].get()) << chunk;
}

TEST(LevelPlan, TheWindowReachesAsFarAsTheNeighbouringEnvironmentsAskAndNeverBelowZero) {
    Plan p;
    p.AddEnvironment();
    // Asks for more than the default of one chunk each way, so the window has to widen near chunks
    // 10 to 19. Chunk 11 gets 11 - 3 = 8 to 11 + 2 = 13, while chunk 5 gets only 4 to 6.
    p.AddEnvironment(3, 2);
    const struct {
        int32_t chunk, first, last;
    } cases[] = {
        {0, 0, 1},   {5, 4, 6},
        {9, 7, 11},                 // Chunk 10 wants three behind, so chunk 9 keeps two, and chunk 10's two ahead.
        {10, 7, 12},                // Its own three behind and two ahead.
        {11, 8, 13}, {20, 17, 21},  // Back in the first environment, chunk 19's three behind still count.
    };
    for (const auto& [chunk, first, last] : cases) {
        EXPECT_EQ(p.plan.FirstChunkToLoad(chunk), first) << chunk;
        EXPECT_EQ(p.plan.LastChunkToLoad(chunk), last) << chunk;
    }
    // Shrinks the window to the player's own chunk, but the floor at zero still holds: chunk -3
    // gives 0.
    p.plan.forceOneChunk = true;
    EXPECT_EQ(p.plan.FirstChunkToLoad(5), 5);
    EXPECT_EQ(p.plan.LastChunkToLoad(-3), 0);
}

// The index is chunk / 5, wrapped at the number of cameras: chunk 14 gives 2, the third camera,
// and chunk 15 gives 3, which wraps to the first. With no cameras the answer is -1.
TEST(EnvironmentType, ChangesCameraEveryFiveChunks) {
    level::EnvironmentType e;
    EXPECT_EQ(e.GetCameraIndexForChunk(3), -1);
    e.possibleCameras = {4, 5, 6};
    const struct { int32_t chunk, camera; } cases[] = {{0, 4}, {4, 4}, {5, 5}, {14, 6}, {15, 4}, {19, 4}};
    for (const auto& [chunk, camera] : cases) EXPECT_EQ(e.GetCameraIndexForChunk(chunk), camera) << chunk;
}
