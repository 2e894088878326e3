#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "game_test_support.h"

using testing_support::GameScene;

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
    scene.Seconds(animator->StateLength("Pop"));
    EXPECT_FALSE(banner->ActiveSelf());

    // Shown again at the next speed-up, from the start.
    scene.game->DoSpeedup();
    EXPECT_TRUE(banner->ActiveSelf());
    EXPECT_LT(face->LocalScale().x, 0.1f);
}
