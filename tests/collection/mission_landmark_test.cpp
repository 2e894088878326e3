// Landmarks on the street: a chunk makes one for each landmark in its template, and a landmark tells the active
// mission once that the player has gone past it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "collection/mission.h"
#include "collection/mission_landmark.h"
#include "engine/assets/template.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "foundation/seeded_random.h"
#include "foundation/utils.h"
#include "game/game_test_support.h"
#include "game/world/world.h"
#include "gameplay/ground.h"
#include "level/persistent_level_chunk.h"

namespace {

// A mission asking for ten landmarks of one tag, made here so that no authored definition decides the test.
MissionInfo& LandmarkMission(const std::string& tag) {
    // The definition is static because an offer holds only its address, so it has to outlive the
    // call that hands it out. Later calls rewrite this same object, and the last tag given is the
    // one in force.
    static std::unique_ptr<MissionInfo> info = engine::MakeAsset<MissionInfo>();
    info->SetPath("Missions/TestLandmarks");
    info->action = MissionInfo::ActionType::Landmark;
    info->tagType = tag;
    // One landmark leaves the count well short of ten, so the mission stays active and the count
    // can still be read after the report.
    info->minTarget = 10;
    return *info;
}

void Accept(const std::string& tag) {
    MissionController offer;
    offer.mission = &LandmarkMission(tag);
    Mission::Instance()->ActivateMission(offer);
}

int32_t Count() { return Inventory::Instance().GetItem("missionValue", 0)->Value(); }

void Clear() { Mission::Instance()->CancelActiveMission(); }

class Landmarks : public ::testing::Test {
protected:
    void SetUp() override {
        scene.Frames(3);
        // The distances below are compared with the fountain's z of 5.5, which works only while
        // world z and distance share the same zero.
        ASSERT_EQ(scene.game->GetDistanceForWorldPosition(0.0f), 0) << "the run starts at distance 0";
        auto root = std::make_unique<engine::SceneObject>("Chunk");
        auto fountain = std::make_unique<engine::SceneObject>("Fountain");
        fountain->SetLocalPosition({-4.0f, 0.0f, 5.5f});
        fountain->AddComponent<MissionLandmark>().missionTag = "Fountain";
        root->AppendDetachedChild(std::move(fountain));
        chunkTemplate = std::make_unique<engine::Template>(std::move(root));
    }
    void TearDown() override {
        // The chunk is null when a test ends before Build.
        if (chunk) chunk->Destroy();
        Clear();
    }

    // Runs a new chunk over the template until it has no more to create, then looks for the
    // landmark among its dynamic objects. It returns null if either object is missing, so callers
    // assert on the result.
    MissionLandmark* Build() {
        chunk = std::make_unique<level::PersistentLevelChunk>(3, WorldType::City, nullptr, nullptr, lane);
        chunk->Init(scene.game->GetScene()->CreateObject("Chunk"), chunkTemplate->Root(), SeededRandom(3));
        bool heavy = false;
        // The limit of 100 turns a chunk that never finishes into a failed test, not a hang.
        for (int i = 0; i < 100 && chunk->CreateNextItem(heavy); ++i) {
        }
        const engine::SceneObject* live = Utils::FindDirectChild(chunk->Root(), "DynamicObjects");
        engine::SceneObject* o = live ? Utils::FindDirectChild(live, "Landmark") : nullptr;
        return o ? o->GetComponent<MissionLandmark>() : nullptr;
    }
    void WalkTo(int32_t distance) {
        // The distance is written directly, with no steps taken, and the frames then give the
        // landmark a chance to notice it.
        World::Instance()->MissionDistance->SetMax(distance);
        scene.Frames(2);
    }

    // Members are destroyed in reverse order, so the chunk goes before the template and lane it
    // was built with, and the scene goes last.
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
    Accept("Fountain");
    // This must follow Accept, which moves the mark to where the player stands, and come before
    // Build, so that the landmark at 5.5 is still ahead when first seen.
    World::Instance()->MissionDistance->SetValue(0);
    MissionLandmark* landmark = Build();
    ASSERT_NE(landmark, nullptr);
    WalkTo(4);
    EXPECT_EQ(Count(), 0) << "not there yet";
    WalkTo(5);
    EXPECT_EQ(Count(), 0) << "level with it at 5.5 is not past it";
    WalkTo(6);
    EXPECT_EQ(Count(), 1);
    WalkTo(30);
    EXPECT_EQ(Count(), 1) << "once only";
}

TEST_F(Landmarks, ALandmarkNeverCountsWhenAlreadyBehindOrWithNoMission) {
    // Accepting puts the mark where the player stands; here it is further on.
    Accept("Fountain");
    // A mark of 10 is already beyond the landmark's 5.5 when the chunk is built.
    World::Instance()->MissionDistance->SetValue(10);
    ASSERT_NE(Build(), nullptr);
    WalkTo(30);
    EXPECT_EQ(Count(), 0) << "behind the mark when first seen";
    // Build overwrites the only pointer to the chunk, so the first one is taken down before the
    // second is made.
    chunk->Destroy();
    scene.Frames(1);

    World::Instance()->MissionDistance->SetValue(0);
    Clear();
    ASSERT_NE(Build(), nullptr);
    WalkTo(30);
    // The landmark was passed on the way to 30 with no mission to tell, and the further step to 31
    // must not report it late.
    Accept("Fountain");
    WalkTo(31);
    EXPECT_EQ(Count(), 0) << "passed while no mission was active";
}
