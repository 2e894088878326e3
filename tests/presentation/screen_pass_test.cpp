// The overlay camera's screen pass, drawn for real off screen: the death zoom's tunnel darkens the edges of the
// picture and leaves its middle alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/assets/resources.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/gl_test_window.h"
#include "engine/render/image.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen_capture.h"
#include "engine/scene/scene.h"
#include "presentation/overlay_cameras.h"

namespace {

// Runs the pass from the overlay's after-render hook, as the overlay camera does once the world is drawn.
class PassAfterRender final : public engine::Component {
public:
    static void Describe(engine::Type<PassAfterRender>&) {}
    SecondaryCamera* overlay = nullptr;
    LightingState::ScreenEffects effects;
    engine::RenderTexture* target = nullptr;

private:
    void OnAfterRender() override { overlay->ApplyScreenEffects(effects, *target); }
};

}  // namespace

TEST(ScreenPass, TheTunnelDarkensTheCornersByItsRuleAndLeavesTheMiddle) {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    engine::TypeRegistry::Instance().Register<PassAfterRender>("PassAfterRender");
    engine::Window& window = testing_support::SharedGlWindow();
    engine::RenderSettings::Current() = engine::RenderSettings{};

    engine::Scene scene;
    const float grey = 0.5f;
    engine::Camera& world = scene.CreateObject("World").AddComponent<engine::Camera>();
    world.SetBackgroundColor({grey, grey, grey, 1});
    engine::SceneObject& overlayObject = scene.CreateObject("Overlay");
    engine::Camera& overlayCamera = overlayObject.AddComponent<engine::Camera>();
    overlayCamera.SetDepth(1);
    overlayCamera.SetClear(engine::ClearMode::None);
    overlayCamera.SetCullingMask(0);
    auto& overlay = overlayObject.AddComponent<SecondaryCamera>();
    engine::ComponentHooks::Start(overlay);
    ASSERT_TRUE(overlay.isSupported());
    engine::RenderTexture target(540, 960);
    auto& pass = overlayObject.AddComponent<PassAfterRender>();
    pass.overlay = &overlay;
    pass.target = &target;
    pass.effects.vignette = 0.6f;
    pass.effects.vignetteRadius = 0.5f;

    engine::GLRenderer renderer(&window);
    renderer.RenderCameras(scene, true);
    engine::Image picture = engine::CaptureScreen();
    if (const char* keep = std::getenv("WENDLE_KEEP_PICTURES"))
        engine::WritePng(std::string(keep) + "/tunnel.png", picture);

    // In a tall picture of aspect a the distance from the middle is scaled by ((1, 1/a) + 1) / 2, so a corner lies
    // (0.5, 0.5 x (1/a + 1) / 2) from it. Beyond the radius the colour is divided by
    // 1 + edge² x (1 / (1 - vignette) - 1).
    float edge = std::hypot(0.5f, 0.5f * (960.0f / 540.0f + 1.0f) * 0.5f) - 0.5f;
    float corner = grey / (1.0f + edge * edge * (1.0f / (1.0f - 0.6f) - 1.0f));
    EXPECT_NEAR(picture.ColorAt(270, 480).r, grey, 0.01f) << "the middle";
    EXPECT_NEAR(picture.ColorAt(0, 0).r, corner, 0.02f) << "a corner";
    EXPECT_NEAR(picture.ColorAt(539, 959).r, corner, 0.02f) << "the opposite corner";
}
