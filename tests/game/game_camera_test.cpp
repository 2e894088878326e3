// The camera director: the run camera over the walking figure in both orientations, how stiffly it follows, and
// its views of a death and of the pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "game_test_support.h"
#include "gameplay/biped.h"
#include "gameplay/crack.h"
#include "gameplay/ground.h"
#include "level/careful_walker.h"
#include "presentation/camera/lag_to_transform.h"

using gameplay::BiPed;
using testing_support::GameScene;
using testing_support::TestWorlds;

namespace {

using engine::Quat;
using engine::Vec3;

/// The test worlds with the street cameras that the game ships with.
void RealCameras(TestWorlds& worlds) {
    // The ASSERT below leaves this helper alone when it fails: the calling test is marked as
    // failed but carries on with the cameras the test worlds already had. The four fields copied
    // are the ones replaced; everything else in each test world, such as its distances, stays as
    // the scene set it up.
    const World* city = engine::Resources::Load<World>("Environments/City/City");
    ASSERT_NE(city, nullptr);
    for (World* w : worlds.inOrder) {
        w->gameplayCameraPositions = city->gameplayCameraPositions;
        w->gameplayCameraOffsets = city->gameplayCameraOffsets;
        w->playerCameraTransitionDist = city->playerCameraTransitionDist;
        w->incrementalSpeeds = city->incrementalSpeeds;
    }
}

// Sets the size in both places that hold it: the graphics state, and the input queue as a Resize
// event. Run a frame afterwards where the result depends on the event having been handled.
void ShowScreen(GameScene& scene, int width, int height) {
    engine::Graphics::SetScreenSize(width, height);
    scene.engine.GetInput().Feed({engine::InputEvent::Kind::Resize, engine::Key::None, 0, static_cast<float>(width),
                                  static_cast<float>(height)});
}

/// Asks the director for its target once, as the follower does.
struct Target {
    Vec3 position{0.0f};
    Quat rotation = engine::math::Identity();
    float fieldOfView = 0.0f;
    bool instant = false;
};

// Asking has side effects. DesiredCameraPositioning also sets the drag and acceleration on the
// camera mover, so tests that check those two call Ask first. On a shaking view, two asks in a row
// give different positions.
Target Ask(Game& game) {
    Target t;
    // The rotation goes in by reference, so it starts as the mover's present one and not as
    // identity.
    t.rotation = game.cameraMover->Owner().Rotation();
    game.DesiredCameraPositioning(*game.cameraMover, t.position, t.rotation, t.fieldOfView, t.instant);
    return t;
}

}  // namespace

TEST(GameCamera, AlwaysShowsBothFeetAndTheNextTwoJointsInPortraitAndLandscape) {
    const struct { int width, height; } screens[] = {{540, 960}, {960, 540}};
    for (const auto& [width, height] : screens) {
        GameScene scene(15, 60, RealCameras);
        ShowScreen(scene, width, height);
        scene.UntilInGameplay();
        BiPed& legs = *BiPed::Instance();
        gameplay::Ground& lane = *scene.game->mainPlayerGround();
        level::CarefulWalker walker(legs, lane);
        int checked = 0;
        float closest = 1.0f;  // Of the screen's size, the nearest any of them came to an edge.
        // Three ways out: forty steps taken, a fall, or 3600 checked frames. The expectations
        // after the loop tell the first from the other two.
        while (walker.StepsTaken() < 40 && !legs.hasFallenOver() && checked < 60 * 60) {
            scene.HoldButton(walker.Decide());
            scene.Frames(1);
            // Frames before the first step are neither examined nor counted.
            if (!legs.HasStartedStepping()) continue;
            ++checked;
            const engine::Camera& camera = *MainCamera::Instance();
            // Width and height are captured by copy under their own names because C++17 does not
            // let a lambda capture structured bindings directly. Besides answering whether a point
            // is visible, each call lowers the running minimum in closest.
            auto seen = [&, width = width, height = height](const Vec3& p) {
                Vec3 s = camera.WorldToScreenPoint(p);
                float w = static_cast<float>(width), h = static_cast<float>(height);
                // On a 540 wide screen, x = 54 and x = 486 both give 0.1. A point outside the
                // picture gives a negative number.
                closest = std::min({closest, s.x / w, 1.0f - s.x / w, s.y / h, 1.0f - s.y / h});
                // The depth test comes first because a point behind the camera can still project
                // inside the screen's rectangle.
                return s.z > 0.0f && s.x >= 0.0f && s.x <= w && s.y >= 0.0f && s.y <= h;
            };
            float front = -1e9f;
            for (auto& foot : legs.feet()) {
                ASSERT_TRUE(seen(foot->tippyToePos()) && seen(foot->heelPos()))
                    << width << "x" << height << ": a foot is out of the picture after " << walker.StepsTaken()
                    << " steps";
                front = std::max(front, foot->tippyToePos().z);
            }
            // The search starts from the toe furthest ahead, so a joint between the two feet does
            // not count as one of the next two.
            const gameplay::Crack* joint = lane.ClosestCrackAfterPosition(front);
            // Near the end of the lane fewer than two joints may be left, and the null check then
            // ends the loop early.
            for (int i = 0; i < 2 && joint; ++i, joint = joint->next())
                ASSERT_TRUE(seen({0.0f, gameplay::Crack::Height, joint->centerOfCrackHole()}))
                    << width << "x" << height << ": joint " << i + 1 << " ahead is out of the picture after "
                    << walker.StepsTaken() << " steps";
        }
        EXPECT_FALSE(legs.hasFallenOver());
        EXPECT_EQ(walker.StepsTaken(), 40);
        std::printf("framing %dx%d: feet and joints came within %.2f of an edge\n", width, height, closest);
    }
}

TEST(GameCamera, TheRunCameraBlendsFromTheFirstCameraToTheSecondOverTheFirstStretch) {
    GameScene scene(15, 60, [](TestWorlds& worlds) {
        for (World* w : worlds.inOrder) {
            // The cases below follow from these numbers. The blend is z / 4, held between 0 and 1.
            // At z = 2 it is a half: the position is the midpoint (6, 3, 0) moved along by 2,
            // giving (6, 3, 2). The look-at is the midpoint offset (0, -0.5, 2) moved along by 2
            // and raised by 1, giving (0, 0.5, 4). At -3 and 8 the blend stays at its ends while z
            // still carries the view along.
            w->gameplayCameraPositions = {{4, 2, -1}, {8, 4, 1}};
            w->gameplayCameraOffsets = {{0, 0, 1}, {0, -1, 3}};
            w->playerCameraTransitionDist = 4.0f;
        }
    });
    ShowScreen(scene, 540, 960);
    const struct {
        float z;
        Vec3 position, lookat;
    } cases[] = {
        {0.0f, {4, 2, -1}, {0, 1, 1}},
        {2.0f, {6, 3, 2}, {0, 0.5f, 4}},
        {8.0f, {8, 4, 9}, {0, 0, 11}},
        {-3.0f, {4, 2, -4}, {0, 1, -2}},
    };
    for (const auto& c : cases) {
        Vec3 p{0.0f, 0.0f, c.z};
        EXPECT_EQ(scene.game->GetCurrentGameplayCameraPosition(p), c.position) << c.z;
        EXPECT_EQ(scene.game->GetCurrentGameplayCameraLookat(p), c.lookat) << c.z;
    }
    ShowScreen(scene, 960, 540);
    scene.Frames(1);
    // In portrait the same point gave 1, so landscape adds a quarter of a unit here.
    EXPECT_EQ(scene.game->GetCurrentGameplayCameraLookat({0, 0, 0}).z, 1.25f) << "a wide screen looks further ahead";
}

TEST(GameCamera, TheCameraFollowsMoreStifflyOnceTheWalkBegins) {
    GameScene scene(15, 60, RealCameras);
    scene.UntilInGameplay();
    Game& game = *scene.game;
    Ask(game);
    // Before the walk the stiffness factor is 0.1, which puts the drag's exponent at 0.934 and
    // scales the acceleration by about 0.96. At the first walking speed the factor is 0.5, giving
    // 0.67 and about 0.81.
    EXPECT_FLOAT_EQ(game.cameraMover->m_drag, std::pow(game.cameraDrag, 1.0f - 0.66f * 0.1f));
    EXPECT_FLOAT_EQ(game.cameraMover->m_acceleration, game.cameraAcceleration * std::pow(0.65f, 0.1f));
    scene.Seconds(0.5f);  // A press in the first moments of a run is ignored.
    game.SetInputHeld(true);
    // The held input takes effect as frames run, and the assertion below makes sure the walk has
    // begun before the stiffness is read again.
    scene.Frames(3);
    ASSERT_TRUE(game.HasPlayerStartedStepping());
    Ask(game);
    EXPECT_FLOAT_EQ(game.cameraMover->m_drag, std::pow(game.cameraDrag, 1.0f - 0.66f * 0.5f)) << "first speed";
    EXPECT_FLOAT_EQ(game.cameraMover->m_acceleration, game.cameraAcceleration * std::pow(0.65f, 0.5f));
}

TEST(GameCamera, ADeathZoomsInOnTheFootThatDidItThenFliesBackToTheMenuView) {
    using DeathType = BiPed::DeathType;
    const struct {
        DeathType type;
        bool zooms, shakes;
    } cases[] = {
        {DeathType::Crack, true, true},
        {DeathType::Stretch, true, false},
        {DeathType::MenuSwap, false, false},
    };
    for (const auto& c : cases) {
        // Past the first stretch, so that the run does not start again by itself.
        GameScene scene(15, 60, [](TestWorlds& w) {
            RealCameras(w);
            w[WorldType::City].DistanceReached->SetValue(20);
        });
        scene.UntilInGameplay();
        Game& game = *scene.game;
        BiPed& legs = *BiPed::Instance();
        ASSERT_TRUE(legs.FallOver(c.type, legs.currentFoot()));
        // No frame runs between the two asks, so the figure and the clock stand still and a
        // difference in position can come from the shake alone.
        Target first = Ask(game), second = Ask(game);
        EXPECT_FLOAT_EQ(first.fieldOfView, c.zooms ? game.deathCamera.fieldOfView : game.defaultFieldOfView)
            << static_cast<int>(c.type);
        EXPECT_EQ(first.position != second.position, c.shakes) << static_cast<int>(c.type);
        if (c.zooms) {
            EXPECT_FLOAT_EQ(game.cameraMover->m_drag, game.deathCamera.dragWhenZoomedIn);
        }
        // The extra tenth of a second steps past the moment of zooming out, so the next ask sees
        // the view that follows it. That view is the same for all three deaths, zoomed or not.
        scene.Seconds(game.deathCamera.zoomOutAtTime + 0.1f);
        ASSERT_TRUE(game.HasPlayerDied()) << "the run is over";
        Target back = Ask(game);
        EXPECT_EQ(back.position, game.mainMenuCameraPosition()) << static_cast<int>(c.type);
        EXPECT_FLOAT_EQ(game.cameraMover->m_drag, game.deathCamera.dragWhenZoomingOut);
    }
}

TEST(GameCamera, ACarDeathKeepsTheViewWideAndPullsItHalfWayTowardsTheDent) {
    GameScene scene(15, 60, [](TestWorlds& w) {
        RealCameras(w);
        w[WorldType::City].DistanceReached->SetValue(20);
    });
    scene.UntilInGameplay();
    Game& game = *scene.game;
    game.deathCamera.shakeSize = Vec3(0.0f);  // So that two asks differ only by the dent.
    BiPed& legs = *BiPed::Instance();
    // The point is set off from the pelvis, half a unit up and one ahead, so that the pull towards
    // it is distinct from looking at the body.
    Vec3 dent = legs.pelvisCenter() + Vec3(0.0f, 0.5f, 1.0f);
    legs.wasHitByCarAtPoint = dent;
    ASSERT_TRUE(legs.FallOver(BiPed::DeathType::HitByCar, legs.currentFoot()));
    Target first = Ask(game);
    EXPECT_FLOAT_EQ(first.fieldOfView, game.defaultFieldOfView);
    EXPECT_FLOAT_EQ(game.cameraMover->m_drag, game.deathCamera.dragWhenZoomedIn);
    // This death mixes the two sets of values: the drag of the zoomed-in view with the
    // acceleration of the zoomed-out one.
    EXPECT_FLOAT_EQ(game.cameraMover->m_acceleration, game.deathCamera.accelerationWhenZoomedOut);
    // The focus lies on a plane across the street; a dent moved within it moves the view by half as much.
    const Vec3 moved{0.0f, 0.4f, -0.6f};
    // Moving the point after the fall works because each ask reads it afresh. The expected shift
    // is half the move: (0, 0.2, -0.3).
    legs.wasHitByCarAtPoint = dent + moved;
    Target second = Ask(game);
    Vec3 shift = second.position - first.position;
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(shift[axis], moved[axis] * 0.5f, 1e-4f) << axis;
}

TEST(GameCamera, ThePauseLooksTheFigureInTheFaceFromTheGameplaySide) {
    GameScene scene(15, 60, RealCameras);
    scene.UntilInGameplay();
    Game& game = *scene.game;
    game.SetIsPaused(true);
    ASSERT_TRUE(game.IsPaused());
    Target t = Ask(game);
    Vec3 head = BiPed::Instance()->headCenter();
    Vec3 look = head + Vec3(game.pauseMenuHeadCameraLookatOffset);
    EXPECT_GT(t.position.x, head.x) << "on the street's side, as the run camera is";
    Vec3 forward = t.rotation * engine::math::kForward;
    // A dot product above 0.999 between unit vectors allows an error of about two and a half
    // degrees.
    EXPECT_GT(glm::dot(forward, glm::normalize(look - t.position)), 0.999f);
    EXPECT_FLOAT_EQ(t.fieldOfView, game.defaultFieldOfView);
}

// With per-chunk cameras a chunk holds its own camera over its first fifth, then blends into the next chunk's,
// which it has fully reached by 95% of the way.
TEST(GameCamera, ChunkCamerasHoldThenBlendIntoTheNextChunks) {
    GameScene scene(10, 30, [](TestWorlds& worlds) {
        for (World* w : worlds.inOrder) {
            w->useCheckpointCameras = true;
            w->gameplayCameraPositions = {{4.0f, 3.0f, -1.0f}, {6.0f, 3.0f, -1.0f}};
            w->gameplayCameraOffsets = {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}};
        }
    });
    const int32_t length = Game::LengthPerChunk();
    ASSERT_GT(length, 0);
    // The chunk placer gives chunks 0 to 4 the first camera and chunk 5 the second.
    const float chunk4 = static_cast<float>(scene.game->GetWorldFromDistance(4 * length));
    auto xAt = [&](float along) {
        return scene.game->GetCurrentGameplayCameraPosition({0.0f, 0.0f, chunk4 + along * length}).x;
    };
    const struct {
        float along, x;
    } cases[] = {{0.1f, 4.0f}, {0.2f, 4.0f}, {0.575f, 5.0f}, {0.95f, 6.0f}, {0.99f, 6.0f}};
    // The blend runs from 0.2 to 0.95 of the chunk. At 0.575 it is (0.575 - 0.2) / 0.75, a half,
    // hence x = 5.
    for (const auto& [along, x] : cases) EXPECT_NEAR(xAt(along), x, 1e-3f) << along;
}

// The settings pages have a view of their own that travels along the street with the menu view, and the credits
// another beside it; the camera no longer keeps the end-of-run view for them.
TEST(GameCamera, TheSettingsAndTheCreditsHaveViewsOfTheirOwn) {
    GameScene scene;
    scene.UntilInGameplay();
    Game& game = *scene.game;
    // The scale multiplies the position offsets: (6, 3, -1) becomes (12, 6, -2) and (5, 6, -2)
    // becomes (10, 12, -4). The credits' look-at offset is added unscaled.
    game.cameraDistanceScale = 2.0f;
    game.settingsCameraPositionOffset = {6.0f, 3.0f, -1.0f};
    game.settingsCameraRotationOffset = glm::angleAxis(glm::radians(10.0f), engine::math::kUp);
    game.creditsCameraPositionOffset = {5.0f, 6.0f, -2.0f};
    game.creditsCameraLookatOffset = {0.0f, 2.0f, 1.0f};
    game.SetIsInSettings(true);
    ASSERT_TRUE(game.IsInSettings());
    const engine::SceneObject* look = scene.engine.CurrentScene().Root().Find("Settings/LookAt");
    ASSERT_NE(look, nullptr);
    const Vec3 lookAt = look->LocalPosition();
    const struct {
        bool credits;
        Vec3 position, lookat;
    } cases[] = {
        {false, Vec3(12.0f, 6.0f, -2.0f), lookAt},
        {true, Vec3(10.0f, 12.0f, -4.0f), lookAt + Vec3(0.0f, 2.0f, 1.0f)},
    };
    for (const auto& [credits, position, lookat] : cases) {
        game.SetIsViewingCredits(credits);
        // Read just before the ask so that both use the same place along the street. It moves the
        // position and the look-at point alike, leaving the viewing angle as it was.
        const float along = game.mainMenuCameraZOffset();
        Target t = Ask(game);
        const Vec3 at = position + Vec3(0.0f, 0.0f, along), target = lookat + Vec3(0.0f, 0.0f, along);
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(t.position[axis], at[axis], 1e-4f) << credits << axis;
        // The rotation offset is multiplied on the right, so it turns the camera about its own
        // axes after it has been aimed. The credits use the settings' rotation offset too.
        const Quat expected = engine::math::LookRotation(target - at) * game.settingsCameraRotationOffset;
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // dropped.
        EXPECT_GT(std::fabs(glm::dot(t.rotation, expected)), 0.99999f) << credits;
        EXPECT_GT(glm::distance(t.position, game.mainMenuCameraPosition()), 1.0f) << "not the end-of-run view";
    }
}
