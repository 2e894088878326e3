// The turntable owns the player's figure: it stands it at the spawn point, keeps the fallen one until the next run,
// takes a revived one back and builds a fresh one for every new run.
#include <gtest/gtest.h>

#include "collection/character_turn_table.h"
#include "game/game_test_support.h"
#include "gameplay/biped.h"
#include "gameplay/crack.h"
#include "gameplay/figure.h"
#include "gameplay/ground.h"

using gameplay::BiPed;
using testing_support::GameScene;

namespace {

CharacterTurnTable& Turntable(GameScene& scene) { return *scene.game->characterTurnTable; }

/// Presses until the first foot is in the air, then lets go and waits for it to land.
void TakeAStep(GameScene& scene) {
    BiPed& legs = *BiPed::Instance();
    scene.game->SetInputHeld(true);
    for (int i = 0; i < 60 && !legs.isFootInTheAir(); ++i) scene.Frames(1);
    scene.Frames(12);
    scene.game->SetInputHeld(false);
    for (int i = 0; i < 120 && legs.isFootInTheAir(); ++i) scene.Frames(1);
}

}  // namespace

TEST(CharacterTurnTable, ThePlayerStandsAtTheSpawnPointOnTheMainLaneFromTheStart) {
    GameScene scene;
    scene.UntilInGameplay();
    BiPed* legs = Turntable(scene).GetSelectedLegs();
    ASSERT_NE(legs, nullptr);
    EXPECT_EQ(BiPed::Instance(), legs);
    EXPECT_EQ(legs->ground(), scene.game->mainPlayerGround());
    EXPECT_NEAR(legs->averageFootPos().z, scene.game->characterSpawnOffset().z, 0.05f);
    EXPECT_EQ(Turntable(scene).Corpse(), nullptr);
    // Both feet on one slab, clear of its joints.
    for (auto& foot : legs->feet())
        EXPECT_EQ(legs->ground()->CrackOverlapping(foot->solePos().z, foot->footLength), nullptr);
}

TEST(CharacterTurnTable, AFallenFigureIsKeptAndNobodyNewStandsUpUntilTheNextRun) {
    GameScene scene(10, 30, [](testing_support::TestWorlds& w) {
        // Past the first stretch, where a fall would start the run again by itself.
        w[WorldType::City].DistanceReached->SetValue(12);
    });
    scene.UntilInGameplay();
    BiPed& legs = *BiPed::Instance();
    TakeAStep(scene);
    legs.FallOver(BiPed::DeathType::Crack, legs.currentFoot());
    scene.Seconds(3.0f);
    ASSERT_NE(Turntable(scene).Corpse(), nullptr);
    EXPECT_EQ(&Turntable(scene).Corpse()->legs(), &legs);
    EXPECT_EQ(Turntable(scene).GetSelectedLegs(), nullptr);
    EXPECT_EQ(BiPed::Instance(), &legs) << "the dead body is the player until the next run";

    scene.game->ReloadScene();
    EXPECT_EQ(Turntable(scene).Corpse(), nullptr);
    BiPed* fresh = Turntable(scene).GetSelectedLegs();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->hasFallenOver());
    EXPECT_FALSE(fresh->HasStartedStepping());
    EXPECT_NEAR(fresh->averageFootPos().z, scene.game->characterSpawnOffset().z, 0.05f);
}

TEST(CharacterTurnTable, ARevivedFigureComesBackFromTheKeeper) {
    GameScene scene;
    scene.UntilInGameplay();
    BiPed& legs = *BiPed::Instance();
    TakeAStep(scene);
    scene.game->SetInputHeld(true);
    scene.Frames(8);
    ASSERT_TRUE(legs.FallOver(BiPed::DeathType::Crack, legs.currentFoot()));
    scene.game->SetInputHeld(false);
    scene.Frames(2);
    ASSERT_NE(Turntable(scene).Corpse(), nullptr);
    ASSERT_TRUE(legs.StartRevive());
    for (int i = 0; i < 600 && legs.isReversingDeath(); ++i) scene.Frames(1);
    EXPECT_FALSE(legs.hasFallenOver());
    EXPECT_EQ(Turntable(scene).Corpse(), nullptr);
    EXPECT_EQ(Turntable(scene).GetSelectedLegs(), &legs) << "the same figure walks on";
}
