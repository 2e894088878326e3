// The level's pooled collision boxes: sized by their matrices, never flat or far off to the side, made in batches.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/game_test_support.h"
#include "level/box_manager.h"

using level::BoxManager;

// Tries six boxes, of which three are placed and three refused with a null result.
TEST(BoxManager, PlacesBoxesSizedByTheirMatricesAndRefusesFlatOrFarOnes) {
    testing_support::GameScene scene;
    BoxManager* boxes = BoxManager::Instance();
    ASSERT_NE(boxes, nullptr);
    engine::SceneObject& chunk = scene.game->GetScene()->CreateObject("Chunk");
    // Stretches x only, so the first case shows matrix and size multiplied: 2 x 1.5 gives a box 3
    // wide, with the other axes left at 1.
    const engine::Mat4 wide = glm::scale(engine::Mat4(1.0f), engine::Vec3(2.0f, 1.0f, 1.0f));
    const struct {
        engine::Mat4 matrix;
        engine::Vec3 center, size;
        // The limit on the centre's distance to either side. With 8, centres at 8 and -8 are
        // refused and 7.9 passes, so the limit itself is already too far. Zero means no limit: -30
        // is placed.
        float maxXPos;
        bool placed;
        engine::Vec3 scale;
    } cases[] = {
        {wide, {0, 0, 0}, {1.5f, 1, 1}, 8.0f, true, {3.0f, 1, 1}},
        {engine::Mat4(1.0f), {0, 0, 0}, {1, 0, 1}, 8.0f, false, {}},
        {engine::Mat4(1.0f), {8, 0, 0}, {1, 1, 1}, 8.0f, false, {}},
        {engine::Mat4(1.0f), {-8, 0, 0}, {1, 1, 1}, 8.0f, false, {}},
        {engine::Mat4(1.0f), {7.9f, 0, 0}, {1, 1, 1}, 8.0f, true, {1, 1, 1}},
        {engine::Mat4(1.0f), {-30, 0, 0}, {1, 2, 3}, 0.0f, true, {1, 2, 3}},
    };
    for (const auto& [matrix, center, size, maxXPos, placed, scale] : cases) {
        engine::SceneObject* box = boxes->AddBox(chunk, 0, "Tag", matrix, center, size, maxXPos);
        ASSERT_EQ(box != nullptr, placed) << center.x << " " << size.y;
        if (!box) continue;
        EXPECT_EQ(box->Parent(), &chunk);
        EXPECT_TRUE(box->ActiveSelf());
        EXPECT_EQ(box->Tag(), "Tag");
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(box->LocalScale()[axis], scale[axis], 1e-5f) << axis;
    }
    EXPECT_EQ(boxes->boxesCreated, BoxManager::kFirstBatch);
    // Refused boxes are not counted as in use, so six calls leave three.
    EXPECT_EQ(boxes->boxesInUse, 3);
}

TEST(BoxManager, RefillsInSmallBatchesAndHandsOutTheLongestFreeBoxFirst) {
    testing_support::GameScene scene;
    BoxManager* boxes = BoxManager::Instance();
    engine::SceneObject& chunk = scene.game->GetScene()->CreateObject("Chunk");
    // Passes a side limit of 0, which turns the limit off, so each call here should give a box.
    auto add = [&] { return boxes->AddBox(chunk, 0, "", engine::Mat4(1.0f), {0, 0, 0}, {1, 1, 1}, 0.0f); };
    engine::SceneObject* first = add();
    // Starts at 1 because `first` is already out. The loop then takes exactly the rest of the
    // first batch, leaving none free and nothing new made.
    for (int i = 1; i < BoxManager::kFirstBatch; ++i) add();
    EXPECT_EQ(boxes->boxesCreated, BoxManager::kFirstBatch);
    // The pool is empty now, so this call sets off the refill: it makes a whole later batch and
    // uses one box of it.
    ASSERT_NE(add(), nullptr);
    EXPECT_EQ(boxes->boxesCreated, BoxManager::kFirstBatch + BoxManager::kLaterBatch);
    boxes->ReleaseBox(first);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(first->Parent(), &boxes->Owner());
    // The rest of the later batch was free before `first` came back, so `first` waits behind them.
    // A pool that reused the latest release would return it here.
    EXPECT_NE(add(), first) << "fifteen boxes have waited longer";
}
