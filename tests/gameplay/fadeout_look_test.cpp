// The faded look of a figure, drawn for real off screen and read back: the look the player's figure takes while an
// in-run menu covers it, and a race opponent always.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../engine/render/gl_test_window.h"
#include "engine/assets/resources.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen_capture.h"
#include "engine/render/shape_builders.h"
#include "engine/scene/scene.h"
#include "gameplay/character_slice.h"

using namespace engine;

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
    SceneObject& wall = scene.CreateObject("Wall");
    wall.SetLocalPosition({0, 0, 5});
    auto& renderer = wall.AddComponent<MeshRenderer>();
    renderer.SetMesh(&wallMesh);
    renderer.SetMaterial(faded);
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
