// Draws for real, off screen, and reads the picture back.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen_capture.h"
#include "engine/render/shape_builders.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "gl_test_window.h"

using namespace engine;

namespace {

// One window serves all these tests, so a test that changes its size has to put it back.
Window& SharedWindow() { return testing_support::SharedGlWindow(); }

float Brightness(const Color& c) { return (c.r + c.g + c.b) / 3.0f; }

// Alpha is not compared.
void ExpectColorNear(const Color& seen, const Vec3& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(seen.r, expected.r, tolerance) << what;
    EXPECT_NEAR(seen.g, expected.g, tolerance) << what;
    EXPECT_NEAR(seen.b, expected.b, tolerance) << what;
}

const Color kRed{0.8f, 0.1f, 0.1f, 1}, kPavement{0.8f, 0.8f, 0.75f, 1};
const Vec3 kFogColor{0.6f, 0.8f, 1.0f};
// Together at most 0.9, so no lit surface reaches 1 and gets clipped, which would hide an error in
// the sum.
constexpr float kAmbient = 0.3f, kSunIntensity = 0.6f;
// The sun comes from the left and above, so the cube's shadow falls to its right.
const Vec3 kSunDirection = glm::normalize(Vec3(1, -1, 0.3f));

/// A red cube on pale pavement, under a sun that casts shadows, in fog, seen from the front and a little above.
struct CubeOnPavement {
    // The renderers are given pointers to these meshes and the material, so they are declared
    // before the scene and outlive it.
    Mesh cube{shapes::Box(Vec3(1), 0, kRed)};
    Mesh ground{shapes::Box({120, 0.2f, 120}, 0, kPavement)};
    Material surface{"Main"};
    Scene scene;
    Camera* camera = nullptr;

    CubeOnPavement() {
        RenderSettings& air = RenderSettings::Current();
        // The settings are global. Starting from the defaults keeps out whatever an earlier test
        // has set.
        air = RenderSettings{};
        air.ambientEquator = {kAmbient, kAmbient, kAmbient, 1};
        // The camera is about 5.4 units from the cube's centre, so the cube stands clear of the
        // fog, while pavement 50 units off lies well past its end.
        air.fogStart = 8;
        air.fogEnd = 30;
        air.fogColor = {kFogColor.r, kFogColor.g, kFogColor.b, 1};
        air.shadowDistance = 20;
        air.shadowStrength = 1;
        surface.EnableKeyword("_FOG_ON");
        surface.SetColor("_Color", Color{});
        // A cube of side 1 centred at 0.5 rests on height 0, which is also the top of the ground:
        // 0.2 thick and centred at -0.1.
        Place("Cube", cube, {0, 0.5f, 0});
        Place("Ground", ground, {0, -0.1f, 0});
        SceneObject& sunObject = scene.CreateObject("Sun");
        sunObject.SetLocalRotation(math::LookRotation(kSunDirection));
        Light& sun = sunObject.AddComponent<Light>();
        sun.SetColor({1, 1, 1, 1});
        sun.SetIntensity(kSunIntensity);
        sun.SetShadows(true);
        SceneObject& eye = scene.CreateObject("Camera");
        eye.SetLocalPosition({0, 2.5f, -5});
        // Aimed at the cube's centre from above, the middle ray meets the front face at a height
        // of 0.7, so the centre pixel shows that face and not the top.
        eye.SetLocalRotation(math::LookRotation(Vec3(0, 0.5f, 0) - eye.LocalPosition()));
        camera = &eye.AddComponent<Camera>();
    }

    // Keeps the mesh's address in the renderer, so the mesh must live as long as the scene draws
    // it.
    void Place(const char* name, Mesh& mesh, const Vec3& at) {
        SceneObject& o = scene.CreateObject(name);
        o.SetLocalPosition(at);
        auto& r = o.AddComponent<MeshRenderer>();
        r.SetMesh(&mesh);
        r.SetMaterial(&surface);
    }
};

}  // namespace

TEST(RenderImage, LitFoggedShadowedSceneReadsBackRight) {
    Resources::SetRoot(WENDLE_ASSET_DIR);
    Window& window = SharedWindow();
    // The pixel positions read further down hold only for this size.
    ASSERT_EQ(window.DrawableSize(), std::make_pair(540, 960));
    CubeOnPavement stage;

    GLRenderer renderer(&window);
    // Frames without GL in between must leave nothing behind that spoils the next picture.
    renderer.RenderCameras(stage.scene, true);
    renderer.RenderCameras(stage.scene, false);
    renderer.RenderCameras(stage.scene, true);
    Image picture = CaptureScreen();
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);

    // The cube's face towards the camera looks along -z: ambient from the horizon plus the sun's share.
    float facing = std::max(0.0f, glm::dot(Vec3(0, 0, -1), -kSunDirection));
    // The sun's share is 0.3 / 1.446, about 0.21, so the light is 0.3 + 0.6 * 0.21, about 0.42,
    // and the red channel comes to about 0.34.
    Vec3 lit = Vec3(kRed.r, kRed.g, kRed.b) * (kAmbient + kSunIntensity * facing);
    ExpectColorNear(picture.ColorAt(270, 480), lit, 0.03f, "the cube's face at the centre");
    // Pictures are written only when the environment variable names a folder; the checks do not
    // depend on it.
    if (const char* keep = std::getenv("WENDLE_KEEP_PICTURES")) WritePng(std::string(keep) + "/lit_scene.png", picture);

    // Finds the pixel that shows a point of the world. The point must be in view, and for the
    // pavement's colour it must lie at height 0 with nothing in front of it.
    auto groundAt = [&](const Vec3& world) {
        Vec3 s = stage.camera->WorldToScreenPoint(world);
        return picture.ColorAt(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    // Going from here towards the sun, the line enters the cube's right side at a height of 0.7,
    // so the point is in shadow. From the point on the left it leads away from the cube.
    Color shadowed = groundAt({1.2f, 0, 0.3f});
    Color sunny = groundAt({-1.6f, 0, 0.3f});
    EXPECT_LT(Brightness(shadowed), 0.8f * Brightness(sunny)) << "the shadow falls right of the cube";
    // Blue over red does not change when a colour is merely darkened, so a higher ratio means a
    // real shift of tint.
    EXPECT_GT(shadowed.b / shadowed.r, sunny.b / sunny.r) << "and is tinted blue";
    ExpectColorNear(groundAt({0, 0, 45}), kFogColor, 0.02f, "far pavement is all fog");
}

TEST(RenderImage, WindowTurnsToLandscapeAndSaysSo) {
    Window& window = SharedWindow();
    window.SetSize(960, 540);
    std::vector<InputEvent> events;
    // The new size arrives as an event, so the queue is read after the change and before the
    // checks.
    window.PollEvents([&](const InputEvent& e) { events.push_back(e); });
    EXPECT_EQ(window.DrawableSize(), std::make_pair(960, 540));
    // Each resize event overwrites the answer of the one before, so the last size reported is the
    // one that counts.
    bool resized = false;
    for (const InputEvent& e : events)
        if (e.kind == InputEvent::Kind::Resize) resized = e.x == 960 && e.y == 540;
    EXPECT_TRUE(resized) << "a resize event with the new size in pixels";

    // A full-screen camera follows the new shape.
    Scene scene;
    Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();
    camera.SetBackgroundColor({0, 1, 0, 1});
    GLRenderer renderer(&window);
    renderer.RenderCameras(scene, true);
    Image picture = CaptureScreen();
    EXPECT_EQ(picture.width, 960);
    EXPECT_NEAR(camera.Aspect(), 960.0f / 540.0f, 1e-5f);
    // The last pixel of the landscape picture; a view still 540 wide would not reach it.
    EXPECT_EQ(picture.ColorAt(959, 539), (Color{0, 1, 0, 1}));
    // Back to portrait, which the other tests' pixel positions need. The poll then takes this
    // change's events off the queue.
    window.SetSize(540, 960);
    window.PollEvents([](const InputEvent&) {});
}

TEST(RenderImage, AWallCutThroughAMaskShowsWhatIsBehindItOnlyInTheHole) {
    Resources::SetRoot(WENDLE_ASSET_DIR);
    Window& window = SharedWindow();
    RenderSettings::Current() = RenderSettings{};
    // Without fog the two colours keep their distance in blue, 0.9 behind against 0.1 on the wall,
    // and 0.5 tells them apart.
    RenderSettings::Current().fog = false;
    const Color kBehind{0.1f, 0.2f, 0.9f, 1}, kWall{0.9f, 0.1f, 0.1f, 1};

    Scene scene;
    Mesh wallMesh(shapes::Box({8, 8, 0.2f}, 0, kWall));
    Material wall("Main");
    wall.EnableKeyword("_UNLIT");
    wall.EnableKeyword("_CUTOUT_ON");
    wall.SetColor("_Color", Color{});
    // A quarter of the 540 by 960 screen each way, so one mask pixel covers 4 by 4 screen pixels.
    RenderTexture mask(135, 240, RenderTextureFormat::R8);
    wall.SetTexture("_CuttoutMask", &mask);
    auto* dither = Resources::Load<Texture>("Textures/Dither");
    ASSERT_NE(dither, nullptr);
    wall.SetTexture("_DitherTex", dither);
    SceneObject& wallObject = scene.CreateObject("Wall");
    wallObject.SetLocalPosition({0, 0, 5});
    auto& renderer = wallObject.AddComponent<MeshRenderer>();
    renderer.SetMesh(&wallMesh);
    renderer.SetMaterial(&wall);
    Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();
    camera.SetBackgroundColor(kBehind);
    auto* circle = Resources::Load<Material>("Materials/CutoutCircle");
    ASSERT_NE(circle, nullptr);

    GLRenderer gl(&window);
    auto drawWithHole = [&](float scalar) {
        // Set on this renderer's own block, so the wall's material stays as it is from one draw to
        // the next.
        renderer.PropertyBlock().SetFloat("_CuttoutMaskScalar", scalar);
        // A hole of 30 mask pixels round the middle of the view: 120 screen pixels.
        Graphics::ClearRenderTexture(&mask, {0, 0, 0, 1});
        // The circle's square is centred on mask pixel (67.5, 120), which is (270, 480) on the
        // screen. The mask has to be ready before the scene is drawn, since the wall reads it
        // then.
        Graphics::DrawTexture(&mask, {67.5f - 30, 120 - 30, 60, 60}, nullptr, circle);
        gl.RenderCameras(scene, true);
        return CaptureScreen();
    };
    // The share of a block of pixels that shows what is behind the wall.
    auto seenThrough = [](const Image& picture, int cx, int cy) {
        // The block is 8 by 8 pixels, from 4 before the centre to 3 after it, hence the division
        // by 64.
        int behind = 0;
        for (int y = cy - 4; y < cy + 4; ++y)
            for (int x = cx - 4; x < cx + 4; ++x) behind += picture.ColorAt(x, y).b > 0.5f ? 1 : 0;
        return behind / 64.0f;
    };

    Image whole = drawWithHole(1.0f);
    if (const char* keep = std::getenv("WENDLE_KEEP_PICTURES")) WritePng(std::string(keep) + "/cut_wall.png", whole);
    EXPECT_EQ(seenThrough(whole, 270, 480), 1.0f) << "the middle of the hole is open";
    // This block is 180 pixels above the centre, outside the hole's 120.
    EXPECT_EQ(seenThrough(whole, 270, 300), 0.0f) << "the wall outside the hole stands";
    Image half = drawWithHole(0.5f);
    // The tolerance is less than one pixel's share, 1/64, so exactly 32 of the 64 must be open.
    EXPECT_NEAR(seenThrough(half, 270, 480), 0.5f, 0.01f) << "half a hole opens every other pixel";
    Image none = drawWithHole(0.0f);
    // The circle is still painted into the mask here; the scalar of 0 alone closes the hole.
    EXPECT_EQ(seenThrough(none, 270, 480), 0.0f) << "no hole";
}

// A button in the interface's material keeps its colour whatever light the street is in: the moonlit blue of the
// night or a bright midday, with the lamps lit or not.
TEST(RenderImage, AnInterfaceSurfaceLooksTheSameByDayAndByNight) {
    Resources::SetRoot(WENDLE_ASSET_DIR);
    Window& window = SharedWindow();
    auto* buttonLook = Resources::Load<Material>("Materials/Interface");
    ASSERT_NE(buttonLook, nullptr);
    const Color kOrange{1.0f, 0.71f, 0.15f, 1};
    Scene scene;
    Mesh button(shapes::Box({1, 1, 0.3f}, 0.1f, kOrange));
    SceneObject& o = scene.CreateObject("Button");
    o.SetLocalPosition({0, 0, 3});
    // Turned so that its faces meet the light at different angles, where any shading would show.
    o.SetLocalRotation(math::Euler(15, 30, 0));
    auto& r = o.AddComponent<MeshRenderer>();
    r.SetMesh(&button);
    r.SetMaterial(buttonLook);
    Light& sun = scene.CreateObject("Sun").AddComponent<Light>();
    scene.CreateObject("Camera").AddComponent<Camera>();
    GLRenderer gl(&window);

    const struct {
        const char* when;
        Color ambient, light;
        float intensity, lamps;
    } looks[] = {
        {"midday", {0.6f, 0.6f, 0.65f, 1}, {1, 0.94f, 0.82f, 1}, 1.0f, 0.0f},
        {"night", {0.3f, 0.32f, 0.53f, 1}, {0.66f, 0.74f, 1, 1}, 0.55f, 1.0f},
    };
    std::vector<Image> pictures;
    for (const auto& look : looks) {
        RenderSettings& air = RenderSettings::Current();
        air = RenderSettings{};
        // Sky, horizon and ground get one colour, so the ambient light is the same for every
        // direction a face can look in.
        air.ambientSky = air.ambientEquator = air.ambientGround = look.ambient;
        sun.SetColor(look.light);
        sun.SetIntensity(look.intensity);
        Graphics::SetGlobalFloat("_NightLightAmount", look.lamps);
        gl.RenderCameras(scene, true);
        pictures.push_back(CaptureScreen());
    }
    // The value is global and would otherwise stay at the night's 1 for later tests.
    Graphics::SetGlobalFloat("_NightLightAmount", 0.0f);
    int lit = 0;
    for (int y = 0; y < 960; y += 8)
        for (int x = 0; x < 540; x += 8) {
            Color day = pictures[0].ColorAt(x, y), night = pictures[1].ColorAt(x, y);
            // The day picture alone decides what is button, so a button that turned dark at night
            // would still be compared and fail.
            if (day.r < 0.2f) continue;  // Not the button.
            ++lit;
            // At most one step of an 8-bit channel may differ.
            ExpectColorNear(night, {day.r, day.g, day.b}, 1.0f / 255.0f, fmt::format("at {},{}", x, y));
        }
    // Were no pixel taken for the button, the loop would compare nothing and pass; this count
    // rules that out.
    EXPECT_GT(lit, 100) << "the button fills a good part of the view";
}
