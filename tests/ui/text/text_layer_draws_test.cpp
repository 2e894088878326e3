// Which layers a label's letters go to, and through which material: text standing in the world is drawn as the
// world is, and the 3D interface's text throws its shadow onto the flat interface as a second, unseen draw.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/graphics.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "foundation/layers.h"
#include "game/game_test_support.h"
#include "ui/text/font_renderer.h"
#include "ui/text/pcf_font.h"

namespace {

constexpr float kFarAway = 1000.0f;  // The label stands apart, so that its draws are told from the scene's.

TEST(TextLayerDraws, TheLabelsLayerChoosesItsMaterialAndWhetherItsShadowFallsOnTheInterface) {
    const struct {
        int layer;
        bool castShadows;
        bool flyback;   // the world's copy of the font's material
        bool uiShadow;  // a second, shadow-only draw on the flat interface
    } cases[] = {
        {Layers::Default, true, false, false},  {Layers::World, true, true, false},
        {Layers::Ground, false, true, false},   {Layers::UI, true, false, false},
        {Layers::UI_World3D, true, true, true}, {Layers::UI_World3D, false, true, false},
    };
    testing_support::GameScene scene;
    testing_support::FrameDraws& log = testing_support::RecordFrameDraws();
    engine::SceneObject& o = scene.engine.CurrentScene().CreateObject("Label");
    o.SetPosition({kFarAway, 0.0f, 0.0f});
    FontRenderer& label = o.AddComponent<FontRenderer>();
    label.SetActualText("Hello");
    for (int i = 0; i < 600 && (label.HasPendingLayout() || label.ShownGlyphs().empty()); ++i) scene.Frames(1);
    ASSERT_FALSE(label.HasPendingLayout());
    PCFFont& font = PCFFont::Instance();

    for (const auto& [layer, castShadows, flyback, uiShadow] : cases) {
        o.SetLayer(layer);
        label.castShadows = castShadows;
        scene.Frames(1);
        int seen = 0, shadows = 0;
        for (const engine::ImmediateDraw& d : log.draws) {
            if (std::abs(d.matrix[3].x - kFarAway) > 50.0f) continue;
            if (d.layer == layer && !d.shadowsOnly) {
                ++seen;
                EXPECT_EQ(d.material, flyback ? font.sharedMaterial_Flyback() : font.sharedMaterial()) << layer;
            } else if (d.layer == Layers::UI && d.shadowsOnly) {
                ++shadows;
            } else {
                ADD_FAILURE() << "a draw on layer " << d.layer << " for a label on " << layer;
            }
        }
        EXPECT_EQ(seen, 1) << layer << " " << castShadows;
        EXPECT_EQ(shadows, uiShadow ? 1 : 0) << layer << " " << castShadows;
    }
}

}  // namespace
