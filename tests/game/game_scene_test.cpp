#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "foundation/inventory.h"
#include "game_test_support.h"

using testing_support::GameScene;
using testing_support::TestWorlds;

TEST(GameScene, LoadsWithEveryReferenceAndBlendsOutOfTheStartupView) {
    GameScene scene;
    ASSERT_NE(scene.game, nullptr);
    EXPECT_TRUE(scene.game->IsDoingStartupOrTransitionOut());
    // The boot icon waits for the engine's 20th frame and then plays its exit; the start-up view stays until that
    // has finished, and then takes half a second to go.
    scene.Frames(19);
    EXPECT_TRUE(scene.game->IsInStartupCamera());
    scene.Frames(1);
    engine::SceneObject* boot = scene.engine.CurrentScene().Find("MainCamera/BootAnimation");
    ASSERT_NE(boot, nullptr);
    auto* icon = boot->GetComponent<engine::Animator>();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->IsPlaying("IconOut"));
    float exit = icon->StateLength("IconOut");
    scene.Seconds(exit - 0.05f);
    EXPECT_TRUE(scene.game->IsInStartupCamera()) << "play waits for the icon";
    scene.Seconds(0.1f);
    EXPECT_FALSE(scene.game->IsInStartupCamera());
    EXPECT_EQ(scene.engine.CurrentScene().Find("MainCamera/BootAnimation"), nullptr);
    EXPECT_FALSE(scene.game->IsInGameplay());
    scene.Seconds(0.5f);
    EXPECT_TRUE(scene.game->IsInGameplay());
    EXPECT_EQ(scene.game->menuState(), MenuState::Gameplay);
}

TEST(GameScene, StartsInTheSavedWorldButNeverInTheActivityWorld) {
    const struct {
        int32_t saved;
        WorldType starts;
        int32_t savedAfter;
    } cases[] = {
        {0, WorldType::City, 0},      {3, WorldType::Holiday, 3},
        {6, WorldType::City, 0},       // The activity world is entered from world select only.
        {9, WorldType::Halloween, 9},  // Beyond the seven worlds: taken round.
        {-1, WorldType::City, 0},      // Round to the activity world, so City.
    };
    for (const auto& [saved, starts, savedAfter] : cases) {
        GameScene scene(10, 30,
                        [saved = saved](TestWorlds&) { Inventory::Instance().SelectedWorldType->SetValue(saved); });
        EXPECT_EQ(scene.game->currentWorldType(), starts) << saved;
        EXPECT_EQ(Inventory::Instance().SelectedWorldType->Value(), savedAfter) << saved;
        EXPECT_EQ(World::Instance(), &scene.worlds[starts]) << saved;
    }
}

TEST(GameScene, ARunStartsAtTheChunkOfTheLastCheckpointReached) {
    const struct {
        int32_t chunkLength, checkpointLength, distanceReached, startDistance;
    } cases[] = {
        {10, 30, 95, 90}, {10, 30, 29, 0}, {15, 60, 130, 120}, {10, 25, 74, 50},  // Checkpoint 50 lies in chunk 5.
        {10, 45, 46, 40},  // Checkpoint 45 lies in chunk 4, which starts at 40.
    };
    for (const auto& [chunk, checkpoint, reached, start] : cases) {
        GameScene scene(chunk, checkpoint,
                        [reached = reached](TestWorlds& w) { w[WorldType::City].DistanceReached->SetValue(reached); });
        EXPECT_EQ(scene.game->distanceReachedAtStartScene(), start) << reached << " in chunks of " << chunk;
        scene.Frames(1);
        // The figure stands on the checkpoint's slab, counted from the chunk's start.
        const int checkpointReached = reached / checkpoint * checkpoint;
        EXPECT_FLOAT_EQ(scene.game->characterSpawnOffsetInChunk(), static_cast<float>(checkpointReached - start));
    }
}

TEST(GameScene, TheLaunchGroundIsAFloorThatOnlyThePrizeMachineUses) {
    GameScene scene;
    scene.UntilInGameplay();
    engine::SceneObject* ground = scene.engine.CurrentScene().Find("Game/LaunchModeGround");
    ASSERT_NE(ground, nullptr);
    auto* box = ground->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Center(), engine::Vec3(0.0f, -0.5f, 0.4f));
    EXPECT_EQ(ground->LocalScale(), engine::Vec3(50.0f, 50.0f, 5000.0f));
    EXPECT_EQ(ground->Layer(), 0);
    EXPECT_FALSE(ground->ActiveSelf()) << "the street is walked on its own slabs";
}

// A game scene opened from the launch scene opens late in the program's life; its first frame still builds the
// street whole, so that its first picture shows a street rather than the sky filling in.
TEST(GameScene, ItsFirstFramesBuildTheStreetWholeHoweverLateItOpens) {
    for (int64_t openedOnFrame : {int64_t(0), int64_t(5000)}) {
        GameScene scene(10, 30, [&](TestWorlds&) {
            testing_support::LoadShippedWorlds();
            engine::Time::frameCount = openedOnFrame;
        });
        scene.Frames(1);
        EXPECT_TRUE(scene.game->AllChunksAreLoaded()) << "opened on frame " << openedOnFrame;
    }
}
