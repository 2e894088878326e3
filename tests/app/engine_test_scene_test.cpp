#include <gtest/gtest.h>

#include <vector>

#include "app/engine_test_scene.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/engine.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene.h"

TEST(EngineTestScene, TheChainHangsTogetherSwingsAndKnocksOnTheGround) {
    engine::Engine engine;
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    engine::LoadSceneInto(engine.CurrentScene(), "Scenes/EngineTest");
    engine::Scene& scene = engine.CurrentScene();
    std::vector<engine::Joint*> joints;
    std::vector<app::ImpactSound*> knockers;
    scene.FindComponents(joints);
    scene.FindComponents(knockers);
    ASSERT_EQ(joints.size(), 6u);
    engine::SceneObject* anchor = scene.Find("Anchor");
    ASSERT_NE(anchor, nullptr);

    float worstGap = 0.0f, lowest = 1e9f, leftmost = 1e9f, rightmost = -1e9f;
    constexpr int kSeconds = 10;
    for (int frame = 0; frame < kSeconds * 60; ++frame) {
        engine.RunFrame({1.0f / 60.0f, false});
        for (engine::Joint* j : joints) worstGap = std::max(worstGap, j->AnchorGap());
        for (app::ImpactSound* k : knockers) lowest = std::min(lowest, k->Owner().Position().y);
        leftmost = std::min(leftmost, anchor->Position().x);
        rightmost = std::max(rightmost, anchor->Position().x);
    }
    int knocks = 0;
    for (app::ImpactSound* k : knockers) knocks += k->Knocks();
    // Pressed into the pavement by the falling block the joints give a little; a link's end ball (0.1 across)
    // still covers the gap, so the chain looks whole.
    EXPECT_LT(worstGap, 0.1f) << "the chain stays in one piece";
    EXPECT_GT(lowest, -0.05f) << "no link sinks into the pavement";
    EXPECT_LT(leftmost, -2.0f);
    EXPECT_GT(rightmost, 2.0f);
    EXPECT_GE(knocks, kSeconds) << "the chain strikes the ground again and again";
}
