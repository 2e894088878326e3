// A text drawn as the game draws it: in one draw while its letters stand still, letter by letter while they move.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/curve.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/game_test_support.h"
#include "ui/text/font_renderer.h"
#include "ui/text/pcf_font.h"

using testing_support::GameScene;

namespace {

constexpr float kFarAway = 1000.0f;  // The label stands apart, so that its draws are told from the scene's.

struct LabelScene {
    explicit LabelScene(const char* text) {
        log = &testing_support::RecordFrameDraws();
        engine::SceneObject& o = scene.engine.CurrentScene().CreateObject("Label");
        o.SetLayer(0);
        o.SetPosition({kFarAway, 0.0f, 0.0f});
        label = &o.AddComponent<FontRenderer>();
        label->castShadows = false;
        Show(text);
    }
    void Show(const char* text) {
        label->SetActualText(text);
        for (int i = 0; i < 600 && (label->HasPendingLayout() || label->ShownGlyphs().empty()); ++i) scene.Frames(1);
        ASSERT_FALSE(label->HasPendingLayout()) << text;
    }
    /// The label's draws in the next frame.
    std::vector<engine::ImmediateDraw> Drawn() {
        scene.Frames(1);
        std::vector<engine::ImmediateDraw> mine;
        for (const engine::ImmediateDraw& d : log->draws)
            if (std::abs(d.matrix[3].x - kFarAway) < 50.0f) mine.push_back(d);
        return mine;
    }
    /// The triangles of the shown letters, each drawn on its own.
    size_t LetterTriangles() {
        size_t n = 0;
        for (const auto& g : label->ShownGlyphs())
            if (const engine::Mesh* m = PCFFont::Instance().ReferenceMesh(g.codepoint)) n += m->TriangleCount();
        return n;
    }

    GameScene scene;
    testing_support::FrameDraws* log = nullptr;
    FontRenderer* label = nullptr;
};

}  // namespace

TEST(FontRendererDraws, ALineAtRestIsOneDrawHoldingEveryLetterAndFollowsItsText) {
    LabelScene s("Hello");
    ASSERT_EQ(s.label->ShownGlyphs().size(), 5u);
    std::vector<engine::ImmediateDraw> drawn = s.Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].mesh->TriangleCount(), s.LetterTriangles());
    // Placed as the letters were: the draw stands where the label does, the letters inside its mesh.
    EXPECT_FLOAT_EQ(drawn[0].matrix[3].x, s.label->Owner().LocalToWorld()[3].x);

    s.Show("Hi");
    drawn = s.Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].mesh->TriangleCount(), s.LetterTriangles()) << "the new text, not the old";
}

TEST(FontRendererDraws, LettersGrowingInAreDrawnEachInItsOwnPose) {
    LabelScene s("Hello");
    s.label->xScaleAnimateIn = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    s.label->animateInTimePerLetter = 0.1f;
    s.label->animateInStartingAtUnscaledTime = FontRenderer::MenuTime();
    std::vector<engine::ImmediateDraw> drawn = s.Drawn();
    EXPECT_EQ(drawn.size(), 5u) << "one letter a draw while they move";
    for (int i = 0; i < 120; ++i) s.scene.Frames(1);
    EXPECT_EQ(s.Drawn().size(), 1u) << "and one draw again once they stand still";
}
