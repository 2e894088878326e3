// The rolling counter's drawing: its small second copy in the world, and its fading through the cut-out.
#include "ui/text/numeric_counter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/graphics.h"
#include "engine/render/mesh.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "game/game_test_support.h"
#include "presentation/camera/main_camera.h"
#include "ui/text/pcf_font.h"

using testing_support::FrameDraws;
using testing_support::GameScene;

namespace {

struct CounterScene {
    CounterScene() {
        log = &testing_support::RecordFrameDraws();
        engine::SceneObject& o = scene.engine.CurrentScene().CreateObject("Counter");
        o.SetLayer(0);
        counter = &o.AddComponent<NumericCounter>();
        counter->SetDesiredValue(7.0f);
        counter->castShadows = false;
        for (int i = 0; i < 600 && !NumericCounter::GetDigitMesh(7); ++i) scene.Frames(1);
    }

    /// The draws of the digit 7 in the next frame.
    std::vector<engine::ImmediateDraw> SevensDrawn() {
        scene.Frames(1);
        std::vector<engine::ImmediateDraw> sevens;
        for (const engine::ImmediateDraw& d : log->draws)
            if (d.mesh && d.mesh == NumericCounter::GetDigitMesh(7)) sevens.push_back(d);
        return sevens;
    }

    GameScene scene;
    FrameDraws* log = nullptr;
    NumericCounter* counter = nullptr;
};

TEST(NumericCounter, ASecondCopyStandsTurnedInTheWorldOnItsOwnLayerOnlyWithALayerAndAScale) {
    CounterScene s;
    ASSERT_NE(NumericCounter::GetDigitMesh(7), nullptr) << "the font builds its digits";
    const engine::Vec3 at{3.0f, 1.0f, 20.0f};
    s.counter->alsoDrawAtPosition = at;
    const struct {
        int layer;
        float scale;
        size_t draws;
    } cases[] = {{0, 0.5f, 1}, {1, 0.0f, 1}, {1, 0.5f, 2}};
    for (const auto& [layer, scale, draws] : cases) {
        s.counter->alsoDrawOnLayer = layer;
        s.counter->alsoDrawAtScale = scale;
        std::vector<engine::ImmediateDraw> sevens = s.SevensDrawn();
        ASSERT_EQ(sevens.size(), draws) << "layer " << layer << " at " << scale;
        EXPECT_EQ(sevens[0].layer, 0) << "the number itself stays on its own layer";
        if (draws < 2) continue;
        const engine::ImmediateDraw& copy = sevens[1];
        EXPECT_EQ(copy.layer, layer);
        // One digit cell is 8 font pixels, each `scale` units: the copy stands within a cell of its place.
        engine::Vec3 p(copy.matrix[3]);
        EXPECT_LT(glm::distance(p, at), 8.0f * scale) << "at " << p.x << ", " << p.y << ", " << p.z;
        // Its rows run along the copy's own x, turned 105 degrees clockwise seen from above.
        engine::Vec3 across = glm::normalize(engine::Vec3(copy.matrix[0]));
        const float turn = -105.0f * engine::math::kDegToRad;
        EXPECT_NEAR(across.x, std::cos(turn), 1e-4f);
        EXPECT_NEAR(across.z, -std::sin(turn), 1e-4f);
        EXPECT_NEAR(glm::length(engine::Vec3(copy.matrix[1])), scale, 1e-4f) << "a full-size digit";
    }
}

// What a counter far down the street drew in the last frame: the digits in the order drawn ('.' for the point)
// and, for each, how far it is turned about its row (0 flat to the camera, 90 edge on).
struct Drawn {
    std::string glyphs;
    std::vector<float> turns;
};

Drawn DrawnFarAway(const FrameDraws& log) {
    Drawn drawn;
    for (const engine::ImmediateDraw& d : log.draws) {
        if (d.matrix[3].x < 900.0f) continue;
        char glyph = 0;
        for (int digit = 0; digit < 10; ++digit)
            if (d.mesh == NumericCounter::GetDigitMesh(digit)) glyph = static_cast<char>('0' + digit);
        if (d.mesh && d.mesh == PCFFont::Instance().ReferenceMesh('.')) glyph = '.';
        if (!glyph) continue;
        drawn.glyphs += glyph;
        engine::Vec3 up = glm::normalize(engine::Vec3(d.matrix[1]));
        drawn.turns.push_back(std::acos(std::clamp(up.y, -1.0f, 1.0f)) / engine::math::kDegToRad);
    }
    return drawn;
}

// The rolling digits: the lowest one flips over as the value passes through its fraction, a carry turns every 9
// above it, a new leading digit waits for the roll to be well under way, and a point puts the last digits smaller.
TEST(NumericCounter, DrawsEachDigitFlippingAsTheValueRolls) {
    CounterScene s;
    s.counter->Owner().SetPosition({1000.0f, 0.0f, 0.0f});
    for (char c : std::string("0123456789.")) PCFFont::Instance().ReferenceMesh(c);
    s.scene.Frames(30);
    const struct {
        float value;
        bool drawZero;
        int decimals;
        std::string glyphs;  // Lowest digit first: outgoing, then incoming.
        float width;         // Font pixels.
    } cases[] = {
        {7.0f, false, 0, "7", 8.0f},
        {0.0f, false, 0, "", -1.0f},  // Nothing drawn: the width is not measured.
        {0.0f, true, 0, "0", 8.0f},
        {0.5f, false, 0, "1", 8.0f},  // Only the incoming 1, half over.
        {99.5f, false, 0, "90901", 8.0f * 2.0f + 8.0f * 0.5f},
        {123.0f, false, 1, "3.21", 8.0f * 3.0f + 3.3f - 0.34f * 0.66f},
    };
    for (const auto& [value, drawZero, decimals, glyphs, width] : cases) {
        s.counter->SetDesiredValue(value);
        s.counter->Reset();
        s.counter->drawZero = drawZero;
        s.counter->useDecimalPointAtIndex = decimals;
        s.counter->SetLastSetTotalWidth(-1.0f);
        s.scene.Frames(1);
        Drawn drawn = DrawnFarAway(*s.log);
        EXPECT_EQ(drawn.glyphs, glyphs) << value;
        if (width >= 0.0f) {
            EXPECT_NEAR(s.counter->lastSetTotalWidth(), width, 1e-4f) << value;
        }
        const bool rolling = value != std::floor(value);
        for (size_t i = 0; i < drawn.turns.size(); ++i)
            EXPECT_NEAR(drawn.turns[i], rolling && drawn.glyphs[i] != '.' ? 90.0f : 0.0f, 0.1f)
                << value << " glyph " << drawn.glyphs[i];
    }
}

TEST(NumericCounter, AFadingCounterDrawsThroughTheCutOutByHowFarItHasFaded) {
    CounterScene s;
    ASSERT_NE(NumericCounter::GetDigitMesh(7), nullptr);
    std::vector<engine::ImmediateDraw> solid = s.SevensDrawn();
    ASSERT_EQ(solid.size(), 1u);
    s.counter->alpha = 0.25f;
    std::vector<engine::ImmediateDraw> faded = s.SevensDrawn();
    ASSERT_EQ(faded.size(), 1u);
    EXPECT_NE(faded[0].material, solid[0].material);
    EXPECT_EQ(faded[0].material, PCFFont::Instance().CutoutMaterial(solid[0].material));
    const float* cut = faded[0].block.FindFloat("_CuttoutMaskScalar");
    ASSERT_NE(cut, nullptr);
    EXPECT_FLOAT_EQ(*cut, 0.75f);
}

}  // namespace
