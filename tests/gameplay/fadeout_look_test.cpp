// The faded look of a figure, drawn for real off screen and read back: the look the player's figure takes while an
// in-run menu covers it, and a race opponent always.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/assets/resources.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/gl_test_window.h"
#include "engine/render/image.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen_capture.h"
#include "engine/render/shape_builders.h"
#include "engine/scene/scene.h"
#include "gameplay/character_slice.h"

using namespace engine;

namespace {

/// Stands a mesh in a material at a place in the scene.
void Place(Scene& scene, const char* name, Mesh& mesh, Material* material, const Vec3& at) {
    SceneObject& object = scene.CreateObject(name);
    object.SetLocalPosition(at);
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetMesh(&mesh);
    renderer.SetMaterial(material);
}

}  // namespace

// A wall in the figure's own material, faded, in front of a blue sky: the share of its pixels that show the sky is
// the fade, spread evenly, whatever part of the screen it stands on.
TEST(FadeoutLook, AFadedSurfaceGivesUpItsPixelsInProportionToTheFade) {
    Resources::SetRoot(WENDLE_ASSET_DIR);
    Window& window = testing_support::SharedGlWindow();
    RenderSettings::Current() = RenderSettings{};
    RenderSettings::Current().fog = false;
    const Color kBehind{0.1f, 0.2f, 0.9f, 1}, kWall{0.9f, 0.1f, 0.1f, 1};

    auto* toy = Resources::Load<Material>("Materials/Toy");
    ASSERT_NE(toy, nullptr);
    Material* faded = gameplay::CharacterSlice::GetFadeoutVersionOfMaterial(toy);
    ASSERT_NE(faded, nullptr);
    EXPECT_TRUE(faded->IsKeywordEnabled("_FOG_ON")) << "the copy keeps its source's keywords";
    EXPECT_EQ(faded->GetColor("_Color"), toy->GetColor("_Color"));

    Scene scene;
    Mesh wallMesh(shapes::Box({8, 8, 0.2f}, 0, kWall));
    Place(scene, "Wall", wallMesh, faded, {0, 0, 5});
    Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();
    camera.SetBackgroundColor(kBehind);
    GLRenderer gl(&window);

    // The share of a block of 32 by 32 pixels that shows the sky.
    auto seenThrough = [](const Image& picture, int left, int top) {
        int behind = 0;
        for (int y = top; y < top + 32; ++y)
            for (int x = left; x < left + 32; ++x) behind += picture.ColorAt(x, y).b > 0.5f ? 1 : 0;
        return behind / 1024.0f;
    };
    // The pattern has sixteen steps, so a fade between two of them cuts the share of the nearest.
    const float fades[] = {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (float fade : fades) {
        faded->SetFloat("_CuttoutMaskScalar", fade);
        gl.RenderCameras(scene, true);
        Image picture = CaptureScreen();
        if (const char* keep = std::getenv("WENDLE_KEEP_PICTURES"))
            WritePng(std::string(keep) + "/faded_wall_" + std::to_string(static_cast<int>(fade * 100)) + ".png",
                     picture);
        for (const auto& [x, y] : {std::pair{254, 464}, std::pair{100, 200}, std::pair{401, 777}}) {
            float share = seenThrough(picture, x, y);
            EXPECT_NEAR(share, fade, 1.0f / 32.0f + 1e-4f) << "fade " << fade << " at " << x << "," << y;
        }
    }
}

// Its shadow goes with it: a faded block over the ground throws a shadow while whole, half of one at half the fade,
// and none once it has gone.
TEST(FadeoutLook, AFadedSurfacesShadowThinsWithIt) {
    Resources::SetRoot(WENDLE_ASSET_DIR);
    Window& window = testing_support::SharedGlWindow();
    RenderSettings& air = RenderSettings::Current();
    air = RenderSettings{};
    air.fog = false;
    air.ambientEquator = air.ambientSky = air.ambientGround = {0.3f, 0.3f, 0.3f, 1};
    air.shadowDistance = 20;
    air.shadowStrength = 1;
    air.shadowColor = {0, 0, 0, 1};

    auto* toy = Resources::Load<Material>("Materials/Toy");
    ASSERT_NE(toy, nullptr);
    Material* faded = gameplay::CharacterSlice::GetFadeoutVersionOfMaterial(toy);
    const Color kGrey{0.8f, 0.8f, 0.8f, 1};
    Scene scene;
    Mesh block(shapes::Box(Vec3(1.5f), 0, kGrey));
    Mesh ground(shapes::Box({40, 0.2f, 40}, 0, kGrey));
    Place(scene, "Block", block, faded, {0, 2, 0});
    Place(scene, "Ground", ground, toy, {0, -0.1f, 0});
    SceneObject& sunObject = scene.CreateObject("Sun");
    sunObject.SetLocalRotation(math::LookRotation(glm::normalize(Vec3(0.0f, -1.0f, 0.2f))));
    Light& sun = sunObject.AddComponent<Light>();
    sun.SetIntensity(0.7f);
    sun.SetShadows(true);
    // From below the block's side, looking at the ground under it.
    SceneObject& eye = scene.CreateObject("Camera");
    eye.SetLocalPosition({0, 1.2f, -6});
    eye.SetLocalRotation(math::LookRotation(Vec3(0, 0, 0.5f) - eye.LocalPosition()));
    Camera& camera = eye.AddComponent<Camera>();
    GLRenderer gl(&window);

    // The ground's light under the block, as a share of its light in the open.
    auto light = [&](float fade) {
        faded->SetFloat("_CuttoutMaskScalar", fade);
        gl.RenderCameras(scene, true);
        Image picture = CaptureScreen();
        if (const char* keep = std::getenv("WENDLE_KEEP_PICTURES"))
            WritePng(std::string(keep) + "/faded_shadow_" + std::to_string(static_cast<int>(fade * 100)) + ".png",
                     picture);
        auto mean = [&](const Vec3& at) {
            Vec3 s = camera.WorldToScreenPoint(at);
            float sum = 0.0f;
            for (int y = -8; y < 8; ++y)
                for (int x = -8; x < 8; ++x)
                    sum += picture.ColorAt(static_cast<int>(s.x) + x, static_cast<int>(s.y) + y).r;
            return sum / 256.0f;
        };
        return mean({0, 0, 0.4f}) / mean({0, 0, -2.0f});
    };
    const float whole = light(0.0f), half = light(0.5f), gone = light(1.0f);
    EXPECT_LT(whole, 0.5f) << "a whole block shades the ground";
    EXPECT_GT(half, whole + 0.1f) << "half of it lets some light through";
    EXPECT_LT(half, gone - 0.1f);
    EXPECT_NEAR(gone, 1.0f, 0.03f) << "a block faded away leaves no shadow";
}
