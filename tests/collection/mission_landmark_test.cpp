// Landmarks on the street: a chunk makes one for each landmark in its template, and a landmark tells the active
// mission once that the player has gone past it.
#include <gtest/gtest.h>

#include <memory>

#include "collection/mission.h"
#include "collection/mission_landmark.h"
#include "engine/assets/template.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "foundation/saved_items.h"
#include "foundation/seeded_random.h"
#include "foundation/utils.h"
#include "game/game_test_support.h"
#include "game/world/world.h"
#include "gameplay/ground.h"
#include "level/persistent_level_chunk.h"

namespace {

class Landmarks : public ::testing::Test {
protected:
    void SetUp() override {
        scene.Frames(3);
        ASSERT_EQ(scene.game->GetDistanceForWorldPosition(0.0f), 0) << "the run starts at distance 0";
        auto root = std::make_unique<engine::SceneObject>("Chunk");
        auto fountain = std::make_unique<engine::SceneObject>("Fountain");
        fountain->SetLocalPosition({-4.0f, 0.0f, 5.5f});
        fountain->AddComponent<MissionLandmark>().missionTag = "Fountain";
        root->AppendDetachedChild(std::move(fountain));
        chunkTemplate = std::make_unique<engine::Template>(std::move(root));
    }
    void TearDown() override {
        if (chunk) chunk->Destroy();
        Mission::Instance().ClearMission();
    }

    MissionLandmark* Build() {
        chunk = std::make_unique<level::PersistentLevelChunk>(3, WorldType::City, nullptr, nullptr, lane);
        chunk->Init(scene.game->GetScene()->CreateObject("Chunk"), chunkTemplate->Root(), SeededRandom(3));
        bool heavy = false;
        for (int i = 0; i < 100 && chunk->CreateNextItem(heavy); ++i) {
        }
        const engine::SceneObject* live = Utils::FindDirectChild(chunk->Root(), "DynamicObjects");
        engine::SceneObject* o = live ? Utils::FindDirectChild(live, "Landmark") : nullptr;
        return o ? o->GetComponent<MissionLandmark>() : nullptr;
    }
    void WalkTo(int32_t distance) {
        World::Instance()->MissionDistance->SetMax(distance);
        scene.Frames(2);
    }

    testing_support::GameScene scene{15, 60};
    gameplay::Ground lane;
    std::unique_ptr<engine::Template> chunkTemplate;
    std::unique_ptr<level::PersistentLevelChunk> chunk;
};

}  // namespace

TEST_F(Landmarks, AChunkMakesALandmarkWithItsTagWhereTheTemplateHasIt) {
    MissionLandmark* landmark = Build();
    ASSERT_NE(landmark, nullptr);
    EXPECT_EQ(landmark->missionTag, "Fountain");
    EXPECT_EQ(landmark->Owner().LocalPosition(), engine::Vec3(-4.0f, 0.0f, 5.5f));
}

TEST_F(Landmarks, WalkingPastALandmarkReportsItOnce) {
    World::Instance()->MissionDistance->SetValue(0);
    Mission::Instance().ActivateMission(MissionInfo::ActionType::Landmark, "Fountain");
    MissionLandmark* landmark = Build();
    ASSERT_NE(landmark, nullptr);
    WalkTo(4);
    EXPECT_EQ(Mission::Instance().Count(), 0) << "not there yet";
    WalkTo(5);
    EXPECT_EQ(Mission::Instance().Count(), 0) << "level with it at 5.5 is not past it";
    WalkTo(6);
    EXPECT_EQ(Mission::Instance().Count(), 1);
    WalkTo(30);
    EXPECT_EQ(Mission::Instance().Count(), 1) << "once only";
}

TEST_F(Landmarks, ALandmarkNeverCountsWhenAlreadyBehindOrWithNoMission) {
    World::Instance()->MissionDistance->SetValue(10);
    Mission::Instance().ActivateMission(MissionInfo::ActionType::Landmark, "Fountain");
    ASSERT_NE(Build(), nullptr);
    WalkTo(30);
    EXPECT_EQ(Mission::Instance().Count(), 0) << "behind the mark when first seen";
    chunk->Destroy();
    scene.Frames(1);

    World::Instance()->MissionDistance->SetValue(0);
    Mission::Instance().ClearMission();
    ASSERT_NE(Build(), nullptr);
    WalkTo(30);
    Mission::Instance().ActivateMission(MissionInfo::ActionType::Landmark, "Fountain");
    WalkTo(31);
    EXPECT_EQ(Mission::Instance().Count(), 0) << "passed while no mission was active";
}
