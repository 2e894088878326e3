// A lane is drawn against the world as it stands when the lane is drawn, not as it stood at an earlier frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/graphics.h"
#include "engine/render/mesh.h"
#include "engine/scene/scene.h"
#include "game/game_test_support.h"
#include "game/world/world.h"
#include "gameplay/crack.h"
#include "gameplay/crack_drawing.h"
#include "gameplay/ground.h"

namespace {

constexpr float kOutlineHeight = 1.0f / 128.0f;  // The bars of a combo outline are this thin.

// The bars of combo outlines one frame of the lane draws.
int OutlineBarsDrawn(gameplay::CrackDrawing& drawing, gameplay::Ground& lane, float now) {
    engine::Graphics::ClearQueuedDraws();
    drawing.DrawLane(lane, now);
    int bars = 0;
    for (const engine::ImmediateDraw& q : engine::Graphics::QueuedDraws())
        if (q.mesh && q.mesh->Path() == "Models/Paving/Slab" && std::abs(q.matrix[1].y - kOutlineHeight) < 1e-6f)
            ++bars;
    engine::Graphics::ClearQueuedDraws();
    return bars;
}

TEST(CrackDrawingWorld, TheSameDrawingFollowsAChangeOfScoringBetweenFrames) {
    testing_support::GameScene scene;
    World* world = World::Instance();
    ASSERT_NE(world, nullptr);
    // Three slabs landed on in turn, a second apart: the third's outline is fully shown a fifth of a second later.
    auto lane = gameplay::Ground::MakeLane(0.0f, std::vector<float>(5, 1.0f), 0.1f);
    for (size_t i = 1; i <= 3; ++i) {
        gameplay::Crack& slab = lane->CrackAt(i);
        slab.stepCount = 1;
        slab.comboCountOnStep = static_cast<int32_t>(i);
        slab.comboIndexOnStep = 7;
        slab.firstSteppedOnAtTime = static_cast<float>(i);
    }
    auto& drawing = scene.engine.CurrentScene().CreateObject("Drawing").AddComponent<gameplay::CrackDrawing>();
    const World::ScoreType stepped = world->scoreType;

    EXPECT_GT(OutlineBarsDrawn(drawing, *lane, 3.2f), 0) << "a world scored by steps frames the landed slabs";
    // Where presents are scored, only slabs whose present was taken are framed, and none was.
    world->scoreType = World::ScoreType::COLLECTED;
    EXPECT_EQ(OutlineBarsDrawn(drawing, *lane, 3.2f), 0);
    world->scoreType = stepped;
    EXPECT_GT(OutlineBarsDrawn(drawing, *lane, 3.2f), 0) << "and back again";
}

}  // namespace
