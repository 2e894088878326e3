// The see-through mask: when a hole is cut round a point, where it lands on the mask and how big it is, and how the
// mask follows the size of the view. Checked on what the frame asks the renderer to draw, with no display.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"
#include "engine/scene/scene_object.h"
#include "foundation/layers.h"
#include "game_test_support.h"
#include "presentation/camera/main_camera.h"
#include "presentation/small_behaviours.h"

using testing_support::GameScene;

namespace {

constexpr float kDistance = 6.0f;  // From the camera to the point the hole is cut round.

struct Shot {
    engine::Camera* camera = nullptr;
    engine::Vec3 eye{0.0f};
    engine::Vec3 point{0.0f};
};

// A point straight ahead of the main camera, which the mask has in its middle.
Shot LookAhead(GameScene& scene) {
    scene.Frames(2);
    Shot s;
    s.camera = MainCamera::Instance();
    s.eye = s.camera->Owner().Position();
    s.point = s.eye + s.camera->Owner().Forward() * kDistance;
    return s;
}

// A thin wall across the line of sight, half-way to the point.
void PutWall(GameScene& scene, const Shot& s, int32_t layer) {
    engine::SceneObject& wall = scene.engine.CurrentScene().CreateObject("Wall");
    wall.SetLayer(layer);
    wall.SetPositionAndRotation((s.eye + s.point) * 0.5f, s.camera->Owner().Rotation());
    auto& box = wall.AddComponent<engine::BoxCollider>();
    box.SetSize({3.0f, 3.0f, 0.2f});
    box.SetIsTrigger(true);
}

const engine::TargetDraw* LastQuad() {
    std::span<const engine::TargetDraw> queued = engine::Graphics::QueuedTargetDraws();
    return queued.empty() || queued.back().kind != engine::TargetDraw::Kind::Quad ? nullptr : &queued.back();
}

}  // namespace

TEST(SeeThroughMask, CutsAHoleOnlyBehindSceneryOrCars) {
    const struct {
        const char* what;
        int32_t layer;  // -1: nothing in the way.
        bool cut;
    } cases[] = {
        {"a cuttable building", Layers::Cuttable, true},
        {"a car", Layers::Car, true},
        {"a car's wheel", Layers::Car_Wheel, true},
        {"the level's own geometry", Layers::World, false},
        {"nothing", -1, false},
    };
    for (const auto& c : cases) {
        GameScene scene;
        Shot s = LookAhead(scene);
        if (c.layer >= 0) PutWall(scene, s, c.layer);
        scene.Frames(1);
        // The frame never redraws the mask itself: the test does, as a frame's step would.
        scene.game->UpdateCuttout();
        scene.game->shouldRenderWithCutout = false;
        CutHoleIfInFrontOfCamera::lastIntersectionAtTime = -100.0f;
        size_t before = engine::Graphics::QueuedTargetDraws().size();
        EXPECT_EQ(scene.game->AddCuttoutHole(s.point, 0.5f), c.cut) << c.what;
        EXPECT_EQ(engine::Graphics::QueuedTargetDraws().size(), before + (c.cut ? 1 : 0)) << c.what;
        EXPECT_EQ(CutHoleIfInFrontOfCamera::lastIntersectionAtTime > 0.0f, c.cut) << c.what;
        EXPECT_EQ(scene.game->shouldRenderWithCutout, c.cut) << c.what;
    }
    CutHoleIfInFrontOfCamera::lastIntersectionAtTime = -100.0f;
}

TEST(SeeThroughMask, TheHoleSitsOverThePointAndIsAsWideAsTheRadiusLooks) {
    GameScene scene;
    engine::Graphics::SetScreenSize(540, 960);
    Shot s = LookAhead(scene);
    PutWall(scene, s, Layers::Cuttable);
    scene.Frames(1);
    scene.game->UpdateCuttout();
    const float radius = 0.5f;
    ASSERT_TRUE(scene.game->AddCuttoutHole(s.point, radius));
    const engine::TargetDraw* hole = LastQuad();
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->target, scene.game->cuttoutMaskTexture());
    // The point is in the middle of the view; the mask has a quarter of its pixels each way. Half the view's width
    // spans tan(half the horizontal angle) x distance, so the radius covers this many of the mask's pixels.
    const float maskWidth = 135.0f, maskHeight = 240.0f;
    float tanHalfHorizontal = std::tan(s.camera->FieldOfView() * 0.5f * engine::math::kDegToRad) * (540.0f / 960.0f);
    float expectedRadius = radius / (kDistance * tanHalfHorizontal) * (maskWidth * 0.5f);
    const engine::Vec4& quad = hole->pixels;
    EXPECT_NEAR(quad.x + quad.z * 0.5f, maskWidth * 0.5f, 0.5f);
    EXPECT_NEAR(quad.y + quad.w * 0.5f, maskHeight * 0.5f, 0.5f);
    EXPECT_NEAR(quad.z * 0.5f, expectedRadius, 0.05f * expectedRadius);
    EXPECT_FLOAT_EQ(quad.z, quad.w);
    CutHoleIfInFrontOfCamera::lastIntersectionAtTime = -100.0f;
}

TEST(SeeThroughMask, ANonPositiveRadiusCutsNothing) {
    GameScene scene;
    Shot s = LookAhead(scene);
    PutWall(scene, s, Layers::Cuttable);
    scene.Frames(1);
    for (float radius : {0.0f, -1.0f}) {
        size_t before = engine::Graphics::QueuedTargetDraws().size();
        EXPECT_FALSE(scene.game->AddCuttoutHole(s.point, radius)) << radius;
        EXPECT_EQ(engine::Graphics::QueuedTargetDraws().size(), before) << radius;
    }
}

TEST(SeeThroughMask, TheMaskIsAQuarterOfTheViewAndStartsEachFrameWithoutHoles) {
    GameScene scene;
    const struct {
        int width, height, maskWidth, maskHeight;
    } screens[] = {{540, 960, 135, 240}, {1001, 499, 250, 124}, {540, 960, 135, 240}};
    for (const auto& screen : screens) {
        engine::Graphics::SetScreenSize(screen.width, screen.height);
        scene.game->UpdateCuttout();
        engine::RenderTexture* mask = scene.game->cuttoutMaskTexture();
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(mask->Width(), screen.maskWidth) << screen.width;
        EXPECT_EQ(mask->Height(), screen.maskHeight) << screen.width;
        EXPECT_EQ(mask->Format(), engine::RenderTextureFormat::R8);
        // The frame's first step into the mask wipes last frame's holes.
        bool cleared = false;
        for (const engine::TargetDraw& d : engine::Graphics::QueuedTargetDraws())
            if (d.target == mask) {
                cleared = d.kind == engine::TargetDraw::Kind::Clear && d.color.r == 0.0f;
                break;
            }
        EXPECT_TRUE(cleared) << screen.width;
        engine::Graphics::ClearQueuedDraws();
    }
    engine::Graphics::SetScreenSize(540, 960);
}
