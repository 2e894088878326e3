/*
 * Checks that answering as the mainland channel limits screen rotation to the two portrait ways,
 * and that a no leaves it alone.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/platform/platform_test_support.h"
#include "engine/platform/screen.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "publisher/launch/vanto_launch.h"

using engine::Screen;
using engine::ScreenOrientations;

namespace {

TEST(VantoLaunch, TheMainlandChannelTurnsOnlyBetweenTheTwoUprightWays) {
    // Rotation is kept outside the engine, so it is put back afterwards.
    platform_testing::KeepScreenOrientations keep;
    engine::Engine engine;
    engine.CurrentScene().CreateObject("Launch").AddComponent<VantoLaunch>();
    ASSERT_NE(VantoLaunch::Instance(), nullptr);
    VantoLaunch::Instance()->isChineseIP = false;
    EXPECT_FALSE(VantoLaunch::IsChineseMainland());
    EXPECT_EQ(Screen::Autorotation(), ScreenOrientations{});
    VantoLaunch::Instance()->isChineseIP = true;
    EXPECT_TRUE(VantoLaunch::IsChineseMainland());
    VantoLaunch::Instance()->isChineseIP = false;
    // Read after the flag is false again: the upright pair has to outlast it.
    const ScreenOrientations& now = Screen::Autorotation();
    EXPECT_TRUE(now.portrait && now.portraitUpsideDown);
    EXPECT_FALSE(now.landscapeLeft || now.landscapeRight);
}

}  // namespace
