/*
 * Each test builds its own GameScene, advances simulated time with Seconds or Frames, and reads
 * back what the frames left on the scene's objects: active flags, scales, positions and material
 * properties. The game is driven through its own calls, such as DoSpeedup and StartStepping, so
 * the visuals run as they would in play. Lengths come from the animator clips where they can,
 * which lets a clip be retimed without touching the waits. Objects are looked up by path, so
 * renaming one in the scene breaks its test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/render/mesh_renderer.h"
#include "foundation/inventory.h"
#include "game_test_support.h"
#include "gameplay/biped.h"
#include "ui/menu_effects.h"
#include "ui/text/font_renderer.h"

using testing_support::GameScene;
using testing_support::TestWorlds;

TEST(GameAnimation, TheSpeedUpBannerPopsInAndTakesItselfAway) {
    GameScene scene;
    scene.UntilInGameplay();
    engine::SceneObject* banner = scene.engine.CurrentScene().Find("Banners/SpeedUp");
    ASSERT_NE(banner, nullptr);
    ASSERT_FALSE(banner->ActiveSelf());
    scene.game->DoSpeedup();
    ASSERT_TRUE(banner->ActiveSelf());
    engine::SceneObject* face = banner->Find("Banner");
    EXPECT_LT(face->LocalScale().x, 0.1f) << "it starts from nothing";
    scene.Seconds(0.5f);
    EXPECT_NEAR(face->LocalScale().x, 1.0f, 0.05f) << "and settles at its size";
    auto* animator = banner->GetComponent<engine::Animator>();
    // Half a second of the clip has already played, so waiting its whole length again lands past
    // its end.
    scene.Seconds(animator->StateLength("Pop"));
    EXPECT_FALSE(banner->ActiveSelf());

    // Shown again at the next speed-up, from the start.
    scene.game->DoSpeedup();
    EXPECT_TRUE(banner->ActiveSelf());
    // A small scale here shows that the clip was rewound; a banner resumed at its end would be at
    // full size.
    EXPECT_LT(face->LocalScale().x, 0.1f);
}

TEST(GameAnimation, TheTitleLogoWaitsOverTheStartAndRisesAwayOnceThePlayerWalks) {
    GameScene scene(10, 30);
    // Past the tutorial: in the tutorial the logo stays at the start line to be walked away from.
    Inventory::Instance().GetItem("DistanceReached", 0)->SetValue(30);
    scene.UntilInGameplay();
    scene.Seconds(1.0f);
    engine::SceneObject* logo = scene.engine.CurrentScene().Find("TitleLogo");
    ASSERT_NE(logo, nullptr);
    const engine::Vec3 startScale = scene.game->startupLogoScale;
    EXPECT_NEAR(logo->LocalScale().x, startScale.x, 1e-4f) << "full size in its place";
    float restingY = logo->Position().y;

    gameplay::BiPed* biPed = gameplay::BiPed::Instance();
    ASSERT_NE(biPed, nullptr);
    biPed->StartStepping();
    scene.Seconds(4.0f);
    EXPECT_GT(logo->Position().y, restingY + 9.0f) << "it rises out of the view";
    EXPECT_NEAR(logo->LocalScale().x, 0.0f, 1e-4f) << "and is gone by nine units up";
}

TEST(GameAnimation, ARaceCountsDownOnTheRunsClockAndThenGetsOutOfTheWay) {
    GameScene scene(10, 30, [](TestWorlds& w) { w[WorldType::City].scoreType = World::ScoreType::TIMED; });
    scene.UntilInGameplay();
    engine::SceneObject* countDown = scene.engine.CurrentScene().Find("MainCamera/CountDown");
    ASSERT_NE(countDown, nullptr);
    scene.Frames(2);
    ASSERT_TRUE(countDown->ActiveSelf());
    auto* clip = countDown->GetComponent<engine::Animator>();
    const float length = clip->StateLength("CountDownTimer");
    // The sample below is taken 0.6 seconds on, so a shorter clip would be over before it was
    // read.
    ASSERT_GT(length, 0.6f);
    ASSERT_LE(length, 5.0f) << "a count-down never holds the start back more than five seconds";
    scene.Seconds(0.6f);
    EXPECT_NEAR(clip->StateTime(), scene.game->unscaledTimeSinceReset(), 1e-4f) << "it follows the run's clock";
    EXPECT_FALSE(countDown->Find("Three")->ActiveSelf());
    EXPECT_TRUE(countDown->Find("Two")->ActiveSelf());
    scene.Seconds(length);
    EXPECT_FALSE(countDown->ActiveSelf());
}

TEST(GameAnimation, TheBusySpinnerTurnsOnTheMenuClockAndItsBackingStaysClearWithoutAProcessingElement) {
    GameScene scene;
    engine::SceneObject& spinner = scene.engine.CurrentScene().CreateObject("Spinner");
    auto& backing = spinner.AddComponent<engine::MeshRenderer>();
    auto& icon = spinner.AddComponent<ProcessingIcon>();
    icon.speed = 0.25f;
    icon.darkBacking = &backing;
    scene.Seconds(1.0f);
    // At 0.25 turns a second, a menu time of 1 gives 90 degrees and a time of 5 gives 450, which
    // wraps to 90. The clock is read after the frames have run, to match the angle last applied.
    float expected = std::fmod(0.25f * FontRenderer::MenuTime() * 360.0f, 360.0f);
    EXPECT_NEAR(engine::math::EulerAngles(spinner.LocalRotation()).z, expected, 0.01f);
    const engine::Vec4* colour = backing.PropertyBlock().FindVector("_Color");
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->w, 0.0f) << "the menu has no processing element, so nothing darkens";
}
