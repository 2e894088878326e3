// How a chunk sorts its still pieces into merged meshes: three bands away from the street and five along it, and
// shadows only near the pavement.
#include <gtest/gtest.h>

#include "game/game_test_support.h"
#include "gameplay/ground.h"
#include "level/persistent_level_chunk.h"

using level::PersistentLevelChunk;

TEST(PersistentLevelChunk, SortsPiecesIntoMeshesByBandAcrossAndAlong) {
    testing_support::GameScene scene(15, 60);  // Chunks 15 long: a band along is 3.
    gameplay::Ground lane;
    PersistentLevelChunk chunk(0, WorldType::City, nullptr, nullptr, lane);
    const struct {
        engine::Vec3 at;
        int32_t across, along;
        bool castsShadow, receivesShadow;
    } cases[] = {
        {{0.0f, 0.0f, 1.0f}, 0, 0, true, true},      // The slabs.
        {{3.0f, 0.0f, 14.85f}, 0, 4, true, true},    // Right of the row: the first band across.
        {{-5.0f, 0.0f, 7.5f}, 0, 2, false, true},    // Left of the lane casts no shadow.
        {{-30.0f, 0.0f, 7.5f}, 2, 2, false, false},  // floor(2.5).
        {{-80.0f, 0.0f, -4.0f}, 2, 0, false, false}, {{0.0f, 0.0f, 99.0f}, 0, 4, true, true},
    };
    for (const auto& [at, across, along, castsShadow, receivesShadow] : cases) {
        PersistentLevelChunk::BakedMesh& b = chunk.GetBakedMeshForPos(at, nullptr, false, false);
        EXPECT_EQ(b.xPos, across) << at.x << ", " << at.z;
        EXPECT_EQ(b.yPos, along) << at.x << ", " << at.z;
        EXPECT_EQ(!b.noShadowsCast, castsShadow) << at.x << ", " << at.z;
        EXPECT_EQ(!b.noShadowsRecieved, receivesShadow) << at.x << ", " << at.z;
    }
    PersistentLevelChunk::BakedMesh* first = &chunk.GetBakedMeshForPos({0.2f, 0.0f, 0.5f}, nullptr, false, false);
    EXPECT_EQ(first, &chunk.GetBakedMeshForPos({0.0f, 0.0f, 1.0f}, nullptr, false, false)) << "one mesh per bucket";
}
