// The run as a player meets it: the one button walks the figure whichever device holds it, the run begins at the
// first press that counts, a fall ends it and the first stretch starts again in place.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/input.h"
#include "game_test_support.h"
#include "gameplay/biped.h"

using engine::InputEvent;
using gameplay::BiPed;
using testing_support::GameScene;

namespace {

using Kind = InputEvent::Kind;

struct Device {
    const char* name;
    InputEvent down, up;
};

const Device kDevices[] = {
    {"Space", {Kind::KeyDown, engine::Key::Space}, {Kind::KeyUp, engine::Key::Space}},
    {"the mouse",
     {Kind::PointerDown, engine::Key::None, 0, 270, 480},
     {Kind::PointerUp, engine::Key::None, 0, 270, 480}},
    {"a finger",
     {Kind::PointerDown, engine::Key::None, 1, 100, 700},
     {Kind::PointerUp, engine::Key::None, 1, 100, 700}},
};

/// Live play has begun and the first moments, in which a press is ignored, are over.
void UntilPressesCount(GameScene& scene) {
    scene.UntilInGameplay();
    scene.Seconds(0.5f);
}

}  // namespace

TEST(GamePlayer, EveryDeviceOfTheOneButtonLiftsAFootAndLettingGoDropsIt) {
    for (const Device& d : kDevices) {
        GameScene scene;
        UntilPressesCount(scene);
        BiPed& legs = *BiPed::Instance();
        ASSERT_FALSE(legs.isFootInTheAir());
        scene.engine.GetInput().Feed(d.down);
        scene.Frames(15);
        EXPECT_TRUE(legs.HasStartedStepping()) << d.name;
        EXPECT_TRUE(legs.isFootInTheAir()) << d.name;
        scene.engine.GetInput().Feed(d.up);
        for (int i = 0; i < 120 && legs.isFootInTheAir(); ++i) scene.Frames(1);
        EXPECT_FALSE(legs.isFootInTheAir()) << d.name << ": the foot comes down";
        EXPECT_FALSE(legs.hasFallenOver()) << d.name;
    }
}

TEST(GamePlayer, ThePressThatStartsTheRunIsTheFirstOneThatCounts) {
    GameScene scene;
    scene.UntilInGameplay();
    BiPed& legs = *BiPed::Instance();
    engine::Input& input = scene.engine.GetInput();
    // Held from before live play: it must be let go first.
    input.Feed(kDevices[0].down);
    scene.Frames(10);
    EXPECT_FALSE(legs.HasStartedStepping());
    EXPECT_FALSE(scene.game->HasPlayerStartedStepping());
    input.Feed(kDevices[0].up);
    scene.Seconds(0.5f);
    input.Feed(kDevices[0].down);
    scene.Frames(2);
    EXPECT_TRUE(scene.game->HasPlayerStartedStepping());
}

TEST(GamePlayer, AFallEndsTheRunAndTheFirstStretchStartsAgainInPlace) {
    GameScene scene;
    UntilPressesCount(scene);
    BiPed& legs = *BiPed::Instance();
    scene.game->SetInputHeld(true);
    scene.Frames(10);
    ASSERT_TRUE(legs.FallOver(BiPed::DeathType::Crack, legs.currentFoot()));
    scene.game->SetInputHeld(false);
    EXPECT_TRUE(scene.game->HasPlayerDied());
    EXPECT_EQ(scene.game->DeathsThisRun(), 1);
    scene.Seconds(scene.game->deathCamera.zoomOutAtTime * 0.5f);
    EXPECT_TRUE(scene.game->HasPlayerDied()) << "the fall plays out first";
    scene.Seconds(scene.game->deathCamera.zoomOutAtTime);
    EXPECT_FALSE(scene.game->HasPlayerDied());
    BiPed* fresh = BiPed::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->hasFallenOver());
    EXPECT_FALSE(fresh->HasStartedStepping());
    EXPECT_NEAR(fresh->averageFootPos().z, scene.game->characterSpawnOffset().z, 0.05f);
    EXPECT_EQ(scene.game->numGamesSinceStartup(), 1);
}
