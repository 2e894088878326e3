// Pools of live level objects: a released object comes back as the next one taken, and the move home that waits
// for the end of the frame leaves alone an object taken again in the meantime.
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/template.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "foundation/utils.h"
#include "game/game_test_support.h"
#include "level/asset_pool.h"
#include "level/pooled_asset_spawner.h"

using level::AssetPool;

namespace {

// The scale of 2 differs from the usual 1, so a test can tell an object put back to its template's
// values from one merely reset to defaults.
std::unique_ptr<engine::Template> PropTemplate() {
    auto root = std::make_unique<engine::SceneObject>("Prop");
    root->SetLocalScale(engine::Vec3(2.0f));
    return std::make_unique<engine::Template>(std::move(root));
}

}  // namespace

// Follows one object through a whole round: taken, placed, released, taken again. The second
// taking must give the same pointer with the template's scale back.
TEST(AssetPool, AReleasedObjectIsTheNextTakenAsTheTemplateMadeIt) {
    testing_support::GameScene scene;
    auto prop = PropTemplate();
    AssetPool* pool = AssetPool::GetOrCreateAssetPoolForAsset(prop.get());
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(AssetPool::GetOrCreateAssetPoolForAsset(prop.get()), pool) << "one pool per template";
    EXPECT_EQ(AssetPool::GetOrCreateAssetPoolForAsset(nullptr), nullptr);
    engine::SceneObject& street = scene.game->GetScene()->CreateObject("Street");
    engine::SceneObject* first = pool->InstantiateNewPoolableAsset();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->ActiveSelf()) << "the caller switches it on once placed";
    first->SetParent(&street, false);
    // Spoils the template's scale of 2 on purpose; without this the scale check after the second
    // taking would pass even if nothing were restored.
    first->SetLocalScale(engine::Vec3(5.0f));
    first->SetActive(true);
    // The flag says that moving the object is safe now, so it is already switched off and back
    // under the pool's owner when the call returns, with no frame run in between.
    Utils::DestroyObject(first, true);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(first->Parent(), &pool->Owner()) << "home at once when that is safe";
    engine::SceneObject* again = pool->InstantiateNewPoolableAsset();
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->LocalScale(), engine::Vec3(2.0f));
    // The only released object is in use again, so the pool has to make a new one.
    engine::SceneObject* second = pool->InstantiateNewPoolableAsset();
    EXPECT_NE(second, first) << "one in use is never handed out twice";
}

// The order matters: release with the move put off, take again, place under another parent, and
// only then run the frame in which the waiting move comes due.
TEST(AssetPool, AnObjectTakenAgainBeforeTheMoveHomeStaysWhereItIsNowUsed) {
    testing_support::GameScene scene;
    auto prop = PropTemplate();
    AssetPool* pool = AssetPool::GetOrCreateAssetPoolForAsset(prop.get());
    engine::SceneObject& street = scene.game->GetScene()->CreateObject("Street");
    engine::SceneObject* o = pool->InstantiateNewPoolableAsset();
    o->SetParent(&street, false);
    o->SetActive(true);
    Utils::DestroyObject(o, false);  // Not safe now: the move waits for the end of the frame.
    EXPECT_EQ(o->Parent(), &street);
    EXPECT_FALSE(o->ActiveSelf());
    engine::SceneObject& corner = scene.game->GetScene()->CreateObject("Corner");
    // The object is free to take as soon as it is released, even though it still hangs under
    // Street and its move home is pending.
    engine::SceneObject* taken = pool->InstantiateNewPoolableAsset();
    ASSERT_EQ(taken, o);
    taken->SetParent(&corner, false);
    taken->SetActive(true);
    // The end of this frame is when the pending move would pull the object home. It must see that
    // the object is in use again and leave both its parent and its active state alone.
    scene.Frames(1);
    EXPECT_EQ(taken->Parent(), &corner);
    EXPECT_TRUE(taken->ActiveSelf());
}

TEST(PooledAssetSpawner, StopsAtItsCountAndWaitsReady) {
    testing_support::GameScene scene;
    auto prop = PropTemplate();
    engine::SceneObject& o = scene.game->GetScene()->CreateObject("Spawner");
    auto& spawner = o.AddComponent<level::PooledAssetSpawner>();
    spawner.asset = prop.get();
    spawner.spawnRate = 60.0f;  // Due every frame.
    spawner.maxSpawnCount = 3;
    // At one spawn due per frame, 30 frames would give far more than three children, so it is the
    // limit that holds the count at 3.
    scene.Frames(30);
    EXPECT_EQ(o.ChildCount(), 3u);
    // Released with the safe flag, the child leaves the spawner at once, so the count drops to 2
    // before another frame runs.
    Utils::DestroyObject(&o.Child(0), true);
    EXPECT_EQ(o.ChildCount(), 2u);
    // One frame is enough for the replacement: time spent at the limit does not have to be waited
    // through again.
    scene.Frames(1);
    EXPECT_EQ(o.ChildCount(), 3u) << "ready to spawn again as soon as there is room";
}
