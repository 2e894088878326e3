// The rolling counter's drawing: its small second copy in the world, and its fading through the cut-out.
#include "ui/numeric_counter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../game/game_test_support.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "presentation/main_camera.h"
#include "ui/pcf_font.h"

using testing_support::GameScene;

namespace {

/// Keeps what the frame asked to draw, as the main camera is about to cull it.
class DrawLog final : public engine::Component {
public:
    std::vector<engine::ImmediateDraw> draws;

private:
    void OnBeforeCull() override {
        auto queued = engine::Graphics::QueuedDraws();
        draws.assign(queued.begin(), queued.end());
    }
};

struct CounterScene {
    CounterScene() {
        engine::TypeRegistry::Instance().Register<DrawLog>("DrawLog");
        log = &MainCamera::InstanceTransform()->AddComponent<DrawLog>();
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
    DrawLog* log = nullptr;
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
