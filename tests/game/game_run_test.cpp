/*
 * Drives whole runs of the game scene and checks what a reload, a death or a finished game leaves
 * behind. A test puts the saved best into the worlds through the callback of GameScene, which has
 * to happen there because the scene works out its start distance while it loads. It then steps
 * frames up to live play, calls Game directly and reads back distances, counters and object
 * positions. Unless a test says otherwise the lengths are chunks of 10 and checkpoints of 30, so a
 * best of 95 starts at 90.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/inventory.h"
#include "game_test_support.h"
#include "gameplay/crack.h"
#include "gameplay/ground.h"

using testing_support::GameScene;
using testing_support::TestWorlds;

namespace {

// The car hangs under the scene's Cars object, and its z is the value to watch: a test compares it
// before and after a reload to see whether the street was shifted.
engine::SceneObject& AddCar(GameScene& scene, float z) {
    engine::SceneObject* cars = scene.engine.CurrentScene().Find("Cars");
    engine::SceneObject& car = scene.engine.CurrentScene().CreateObject("Car", cars);
    car.SetPosition({1.5f, 0.0f, z});
    return car;
}

}  // namespace

// The run starts at 90 for a best of 95 and at 120 for a best of 130. The street therefore moves
// back by 120 - 90 = 30, and the car, the camera and the menu camera's depth must all move by that
// same amount, or they would part from the street.
TEST(GameRun, ANewRunStartsInPlaceAtTheLastCheckpointAndShiftsTheStreetBack) {
    GameScene scene(10, 30, [](TestWorlds& w) { w[WorldType::City].DistanceReached->SetValue(95); });
    scene.UntilInGameplay();
    EXPECT_EQ(scene.game->distanceReachedAtStartScene(), 90);
    engine::SceneObject& car = AddCar(scene, 12.0f);
    // Both camera values are taken before the reload, since the checks below compare against where
    // they were.
    engine::Vec3 camera = MainCamera::InstancePos();
    float menuDepth = scene.game->mainMenuCameraZOffset();

    scene.worlds[WorldType::City].DistanceReached->SetValue(130);
    scene.game->ReloadScene();
    // Checkpoint 120 starts chunk 12: the new start line is brought back to where the old origin was.
    EXPECT_EQ(scene.game->distanceReachedAtStartScene(), 120);
    // 120 is a multiple of both 10 and 30, so the checkpoint falls on the start of its chunk and
    // nothing is left over as an offset.
    EXPECT_FLOAT_EQ(scene.game->characterSpawnOffsetInChunk(), 0.0f);
    EXPECT_FLOAT_EQ(car.Position().z, 12.0f - 30.0f);
    EXPECT_FLOAT_EQ(MainCamera::InstancePos().z, camera.z - 30.0f);
    EXPECT_FLOAT_EQ(scene.game->mainMenuCameraZOffset(), menuDepth - 30.0f);
    EXPECT_EQ(scene.game->numGamesSinceStartup(), 1);
    EXPECT_EQ(scene.game->numGamesSinceLoadedMode(), 1);
    EXPECT_EQ(Game::s_sceneReloads, 1);
}

// The bests are those of the test above, so the reload again moves the start by 30. With character
// select open the camera must not take part in that shift.
TEST(GameRun, TheCameraStaysPutWhileASelectionMenuIsIn) {
    GameScene scene(10, 30, [](TestWorlds& w) { w[WorldType::City].DistanceReached->SetValue(95); });
    scene.UntilInGameplay();
    scene.game->SetIsInCharacterSelect(true);
    scene.Frames(2);
    // Read after the two frames, so that the reload is all that lies between this position and the
    // one compared with it.
    engine::Vec3 camera = MainCamera::InstancePos();
    scene.worlds[WorldType::City].DistanceReached->SetValue(130);
    scene.game->ReloadScene();
    EXPECT_EQ(MainCamera::InstancePos(), camera);
}

// City starts at 90 and Lava at 30, but the two distances belong to different streets, so their
// difference of 60 must not be applied to anything in the scene.
TEST(GameRun, ANewRunInAnotherWorldStartsFromItsOwnOrigin) {
    GameScene scene(10, 30, [](TestWorlds& w) {
        w[WorldType::City].DistanceReached->SetValue(95);
        w[WorldType::Lava].DistanceReached->SetValue(45);
    });
    scene.UntilInGameplay();
    // This first reload stays in City and raises the counts, so the 0 expected at the end shows
    // that changing world resets the count for the mode while the count since startup goes on to
    // 2.
    scene.game->ReloadScene();
    engine::SceneObject& car = AddCar(scene, 12.0f);
    Inventory::Instance().SelectedWorldType->SetValue(static_cast<int32_t>(WorldType::Lava));
    scene.game->ReloadScene();
    EXPECT_EQ(scene.game->currentWorldType(), WorldType::Lava);
    EXPECT_EQ(scene.game->distanceReachedAtStartScene(), 30);
    EXPECT_FLOAT_EQ(car.Position().z, 12.0f) << "nothing to shift between worlds";
    EXPECT_EQ(scene.game->numGamesSinceLoadedMode(), 0);
    EXPECT_EQ(scene.game->numGamesSinceStartup(), 2);
}

// With a world's file missing the table is one shorter and every later world moves up a place: the run must play
// the world it says it plays, with that world's own street and best.
TEST(GameRun, WithAWorldMissingTheRunPlaysTheWorldItNames) {
    // Without City the table has six entries: Lava is at 0, Halloween at 1 and the activity world
    // last, at 5. A run may not start in the activity world, so a saved 5 falls back to the first
    // entry, which is now Lava.
    const struct {
        int32_t saved;
        WorldType played;
    } cases[] = {{0, WorldType::Lava}, {1, WorldType::Halloween}, {5, WorldType::Lava}};
    for (const auto& [saved, played] : cases) {
        GameScene scene(10, 30, [saved](testing_support::TestWorlds& w) {
            w.byPath.erase("Environments/City/City");
            // The world table was already filled when the callback runs, and the erase frees a
            // world it points at, so the table must be loaded again straight away. The indexing
            // operator of TestWorlds still counts City, so it must not be asked for City here.
            w.Load();
            Inventory::Instance().SelectedWorldType->SetValue(saved);
        });
        scene.UntilInGameplay();
        ASSERT_NE(World::Instance(), nullptr);
        EXPECT_EQ(scene.game->currentWorldType(), played) << saved;
        EXPECT_EQ(World::Instance()->worldType, played) << saved;
        scene.game->ReloadScene();
        EXPECT_EQ(World::Instance()->worldType, scene.game->currentWorldType()) << "and the next run too";
    }
}

// The tutorial is passed at a distance of 10: a best of 10 counts the game and a best of 9 does
// not.
TEST(GameRun, AGameIsCountedOnceAndOnlyOnceTheTutorialIsPassed) {
    const struct {
        const char* what;
        int32_t distanceReached;
        bool cancelled;
        int32_t games;
    } cases[] = {
        {"a finished game", 10, false, 1},
        {"a game left through a menu", 10, true, 0},
        {"a game in the tutorial", 9, false, 0},
    };
    for (const auto& [what, reached, cancelled, games] : cases) {
        GameScene scene(10, 30,
                        [reached = reached](TestWorlds& w) { w[WorldType::City].DistanceReached->SetValue(reached); });
        scene.UntilInGameplay();
        scene.game->GameStarted();
        scene.game->GameEnded(cancelled);
        // The second end must change nothing. After a finished game it would count twice, and
        // after a cancelled one it would count a game that the first call had left out.
        scene.game->GameEnded(false);
        EXPECT_TRUE(scene.game->HasEndedGame()) << what;
        EXPECT_EQ(Inventory::Instance().Games->Value(), games) << what;
        scene.game->ReloadScene();
        EXPECT_FALSE(scene.game->HasEndedGame()) << what;
    }
}

// The run ends twice with a revive between, yet GameStarted is called once, so the count has to
// stay at 1. The revive clears the death without making the run a new one.
TEST(GameRun, AReviveDoesNotLetTheSameRunCountASecondGame) {
    GameScene scene(10, 30, [](TestWorlds& w) { w[WorldType::City].DistanceReached->SetValue(40); });
    scene.UntilInGameplay();
    scene.game->GameStarted();
    scene.game->PlayerDied();
    scene.game->GameEnded(false);
    scene.game->Resurect();
    EXPECT_FALSE(scene.game->HasPlayerDied());
    scene.game->PlayerDied();
    scene.game->GameEnded(false);
    EXPECT_EQ(Inventory::Instance().Games->Value(), 1);
}

// A best of 5 is still in the tutorial and restarts without further input; a best of 10 is past
// it, so the player stays dead.
TEST(GameRun, ADeathInTheTutorialRestartsTheRunOnceTheDeathCameraHasZoomedOut) {
    const struct {
        int32_t distanceReached;
        bool restarts;
    } cases[] = {{5, true}, {10, false}};
    for (const auto& [reached, restarts] : cases) {
        GameScene scene(10, 30,
                        [reached = reached](TestWorlds& w) { w[WorldType::City].DistanceReached->SetValue(reached); });
        scene.UntilInGameplay();
        scene.game->PlayerDied();
        // The scene's death camera zooms out after 2.5 s.
        scene.Seconds(2.4f);
        EXPECT_TRUE(scene.game->HasPlayerDied()) << reached;
        // Together the waits reach 2.6 s, so the two checks stand 0.1 s either side of the zoom.
        // The count of games then tells a real restart from a death that was merely cleared.
        scene.Seconds(0.2f);
        EXPECT_EQ(scene.game->HasPlayerDied(), !restarts) << reached;
        EXPECT_EQ(scene.game->numGamesSinceStartup(), restarts ? 1 : 0) << reached;
    }
}

// After ten frames the startup view is still up, so the clock must read exactly 0. It runs from
// live play onwards, and a reload sets it back to 0.
TEST(GameRun, LivePlayBeginsOnceTheStartupViewHasGone) {
    GameScene scene;
    scene.Frames(10);
    EXPECT_EQ(scene.game->unscaledTimeSinceReset(), 0.0f);
    scene.UntilInGameplay();
    scene.Seconds(1.0f);
    EXPECT_NEAR(scene.game->unscaledTimeSinceReset(), 1.0f, 0.05f);
    scene.game->ReloadScene();
    EXPECT_EQ(scene.game->unscaledTimeSinceReset(), 0.0f);
}

TEST(GameRun, RecordingStopsBeforeTheFirstStep) {
    GameScene scene;
    scene.UntilInGameplay();
    EXPECT_TRUE(scene.game->ShouldStopRecording());
}

TEST(GameRun, RunDistancesMapToPositionsAlongTheStreet) {
    GameScene scene(10, 30, [](TestWorlds& w) { w[WorldType::City].DistanceReached->SetValue(95); });
    const struct {
        float z;
        int32_t distance;
    } cases[] = {{0.0f, 90}, {0.99f, 90}, {1.0f, 91}, {-0.5f, 89}, {12.3f, 102}};
    for (const auto& [z, distance] : cases) EXPECT_EQ(scene.game->GetDistanceForWorldPosition(z), distance) << z;
    EXPECT_FLOAT_EQ(scene.game->GetWorldFromDistance(95), 5.0f);
    EXPECT_FLOAT_EQ(scene.game->GetWorldPositionForDistanceReached(80), -10.0f);
}

// Where the stretches grow, a run distance is the far edge of the slab whose index it gives, once the lane holds that
// slab; before, it is plain arithmetic, and a new run keeps looking for its checkpoint's slab.
TEST(GameRun, AGrowingWorldFindsItsCheckpointsByTheirSlabs) {
    GameScene scene(10, 30, [](TestWorlds& w) { w[WorldType::City].everIncreasingCheckpointSize = true; });
    gameplay::Ground* lane = scene.game->mainPlayerGround();
    ASSERT_NE(lane, nullptr);
    EXPECT_FLOAT_EQ(scene.game->GetWorldPositionForDistanceReached(3), 3.0f) << "no slab yet";
    scene.Frames(1);
    EXPECT_FLOAT_EQ(scene.game->characterSpawnOffsetInChunk(), 0.0f) << "the checkpoint's slab is not laid yet";

    std::vector<gameplay::Crack*> slabs;
    for (float line : {0.0f, 1.2f, 2.5f, 3.7f}) {
        gameplay::Crack& c = *gameplay::Crack::GetNewCrack();
        c.localStartPoint = line;
        c.length = 1.1f;
        lane->AddCrackToListInOrder(c);
        slabs.push_back(&c);
    }
    const gameplay::Crack& third = lane->CrackAt(2);
    // Slab indices carry a fixed starting offset, which has to come off to give a run distance.
    int32_t distance = third.crackIndex - gameplay::Crack::StartCrackIndexOffset;
    EXPECT_FLOAT_EQ(scene.game->GetWorldPositionForDistanceReached(distance), third.maxPos());
    EXPECT_FLOAT_EQ(scene.game->GetWorldPositionForDistanceReached(distance + 10), static_cast<float>(distance + 10))
        << "a slab the lane does not hold";
    scene.Frames(1);
    // The first checkpoint is at distance 0: its slab is the lane's first, and the figure stands just past its line.
    EXPECT_NEAR(scene.game->characterSpawnOffsetInChunk(), lane->CrackAt(0).maxPos() + 0.2f, 1e-5f);
    // The slabs are destroyed while the scene and its lane still exist, because the scene goes at
    // the end of the test.
    for (gameplay::Crack* c : slabs) gameplay::Crack::Destroy(c);
}

// The slabs behind the point of death were walked in the last run; the new one starts at the checkpoint before them
// and must find them fresh, or their old step counts would stop them scoring and break the first combo.
TEST(GameRun, ANewRunInPlaceFindsEverySlabUnwalked) {
    GameScene scene(10, 30, [](TestWorlds& w) { w[WorldType::City].DistanceReached->SetValue(95); });
    scene.UntilInGameplay();
    gameplay::Ground* lane = scene.game->mainPlayerGround();
    ASSERT_NE(lane, nullptr);
    std::vector<gameplay::Crack*> slabs;
    for (float line : {0.0f, 1.2f, 2.5f, 3.7f, 5.0f}) {
        gameplay::Crack& c = *gameplay::Crack::GetNewCrack();
        c.localStartPoint = line;
        c.length = 1.1f;
        lane->AddCrackToListInOrder(c);
        slabs.push_back(&c);
    }
    // Each field gets a value other than its fresh one, so a field the reload forgets to clear
    // shows up below.
    for (gameplay::Crack* c = lane->First(); c; c = c->nextCrack()) {
        c->stepCount = 1;
        c->comboCountOnStep = 7;
        c->comboIndexOnStep = 2;
        c->firstSteppedOnAtTime = c->cashInAtTime = c->loseComboAtTime = 3.0f;
        c->steppedBetweenMeAndPrevious = true;
    }
    // A negative count has to be cleared as well as a positive one.
    lane->CrackAt(2).stepCount = -1;  // the slab the figure died on
    scene.game->PlayerDied();
    scene.game->ReloadScene();

    size_t i = 0;
    for (const gameplay::Crack* c = lane->First(); c; c = c->nextCrack(), ++i) {
        EXPECT_EQ(c->stepCount, 0) << i;
        EXPECT_EQ(c->comboCountOnStep, 0) << i;
        EXPECT_EQ(c->comboIndexOnStep, 0) << i;
        EXPECT_EQ(c->firstSteppedOnAtTime, 0.0f) << i;
        EXPECT_EQ(c->cashInAtTime, 0.0f) << i;
        EXPECT_EQ(c->loseComboAtTime, 0.0f) << i;
        EXPECT_FALSE(c->steppedBetweenMeAndPrevious) << i;
    }
    // The lane must still hold all five slabs; with an emptied lane the loop above would check
    // nothing and pass.
    EXPECT_EQ(i, slabs.size());
    for (gameplay::Crack* c : slabs) gameplay::Crack::Destroy(c);
}
