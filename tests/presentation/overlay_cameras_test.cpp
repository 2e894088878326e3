// The picture-in-picture view carried by the player's figure: where on screen it sits and when it films.
#include "presentation/overlay_cameras.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "game/game_test_support.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"

namespace {

TEST(VloggerCamera, KeepsItsViewSquareOnScreenWhicheverWayTheScreenIsTurned) {
    const struct {
        float aspect;
        engine::Vec2 anchor, offset;
        engine::Vec4 rect;
    } cases[] = {
        {2.0f, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f, 0.15f, 0.3f}},
        {0.5f, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f, 0.3f, 0.15f}},
        {2.0f, {1.0f, 1.0f}, {-1.0f, -1.0f}, {0.85f, 0.7f, 0.15f, 0.3f}},  // tucked into the top right corner
    };
    for (const auto& [aspect, anchor, offset, rect] : cases) {
        VloggerCamera vlogger;
        vlogger.size = {0.3f, 0.3f};
        vlogger.anchor = anchor;
        vlogger.offset = offset;
        engine::Vec4 got = vlogger.ViewportFor(aspect);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], rect[i], 1e-6f) << aspect << " " << i;
    }
}

TEST(VloggerCamera, FilmsOnlyDuringPlayFromThePlayersOwnFigure) {
    testing_support::GameScene scene;
    engine::Scene& world = scene.engine.CurrentScene();
    // Hangs a rig with its lens as a child under the given parent, or under none for null, and
    // returns the lens, whose enabled state shows whether it films.
    auto carry = [&](engine::SceneObject* parent) -> engine::Camera& {
        engine::SceneObject& rig = world.CreateObject("Vlogger", parent);
        rig.AddComponent<VloggerCamera>();
        return world.CreateObject("Lens", &rig).AddComponent<engine::Camera>();
    };
    // Play must be reached first, as the next line uses the figure and its pelvis unchecked.
    scene.UntilInGameplay();
    engine::Camera& lens = carry(&gameplay::BiPed::Instance()->pelvis()->Owner());
    engine::Camera& stray = carry(nullptr);
    scene.Frames(2);
    EXPECT_TRUE(lens.Enabled());
    EXPECT_FALSE(stray.Enabled()) << "carried by no figure";
    scene.game->SetIsPaused(true);
    scene.Frames(1);
    EXPECT_FALSE(lens.Enabled()) << "not behind a menu";
}

}  // namespace
