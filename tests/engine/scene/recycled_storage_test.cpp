// Storage for objects and components that play makes and unmakes: a freed block serves the next of about its size,
// without asking the heap.
#include "engine/scene/recycled_storage.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "playtest/allocation_counter.h"

namespace {

using engine::RecycledStorage;
/// Calls of the global operator new made by this thread so far.
uint64_t HeapAllocations() { return playtest::ThreadAllocationCount(); }

const bool kRecycles = engine::RecycledStorage::Recycles();

class RecycledStorageTest : public testing::Test {
protected:
    RecycledStorageTest() { RecycledStorage::Release(); }
    ~RecycledStorageTest() override { RecycledStorage::Release(); }
    void SetUp() override {
        if (!kRecycles) GTEST_SKIP() << "the sanitizer's build recycles nothing";
    }
};

TEST_F(RecycledStorageTest, AFreedBlockServesTheNextOfItsSizeWithoutTheHeap) {
    // Each pair: the size freed, and a size within the same block that takes it again.
    const struct {
        size_t freed, taken;
    } cases[] = {{1, 16}, {24, 32}, {100, 112}, {129, 160}, {300, 320}, {1500, 1536}, {2048, 2000}};
    for (const auto& [freed, taken] : cases) {
        void* block = RecycledStorage::Take(freed);
        RecycledStorage::Give(block, freed);
        const uint64_t before = HeapAllocations();
        void* again = RecycledStorage::Take(taken);
        EXPECT_EQ(HeapAllocations(), before) << freed << " then " << taken;
        EXPECT_EQ(again, block) << freed << " then " << taken;
        RecycledStorage::Give(again, taken);
    }
}

TEST_F(RecycledStorageTest, BlocksOfOtherSizesAndLargeOnesComeFromTheHeap) {
    void* small = RecycledStorage::Take(16);
    RecycledStorage::Give(small, 16);
    uint64_t before = HeapAllocations();
    void* larger = RecycledStorage::Take(64);
    EXPECT_EQ(HeapAllocations(), before + 1) << "a block too small for the size is not handed out";
    RecycledStorage::Give(larger, 64);

    const size_t large = RecycledStorage::kLargestBlock + 1;
    void* big = RecycledStorage::Take(large);
    const size_t kept = RecycledStorage::BytesKept();
    RecycledStorage::Give(big, large);
    EXPECT_EQ(RecycledStorage::BytesKept(), kept) << "a block larger than the largest goes back to the heap";
    before = HeapAllocations();
    RecycledStorage::Give(RecycledStorage::Take(large), large);
    EXPECT_EQ(HeapAllocations(), before + 1);
}

TEST_F(RecycledStorageTest, KeepsNoMoreThanItsLimitAndGivesAllBack) {
    const size_t size = RecycledStorage::kLargestBlock;
    const size_t count = RecycledStorage::kMostBytesKept / size + 10;
    std::vector<void*> blocks;
    for (size_t i = 0; i < count; ++i) blocks.push_back(RecycledStorage::Take(size));
    for (void* b : blocks) RecycledStorage::Give(b, size);
    EXPECT_EQ(RecycledStorage::BytesKept(), RecycledStorage::kMostBytesKept);
    RecycledStorage::Release();
    EXPECT_EQ(RecycledStorage::BytesKept(), 0u);
}

/// A street piece of a few objects, each part with a renderer and a box, under a body. Gives the bytes its objects
/// and components take.
size_t BuildPiece(engine::Scene& scene, engine::SceneObject*& outRoot) {
    engine::SceneObject& root = scene.CreateObject("Piece");
    root.AddComponent<engine::RigidBody>();
    for (int i = 0; i < 6; ++i) {
        engine::SceneObject& part = scene.CreateObject("Part", &root);
        part.AddComponent<engine::MeshRenderer>();
        part.AddComponent<engine::BoxCollider>();
    }
    outRoot = &root;
    return 7 * sizeof(engine::SceneObject) + sizeof(engine::RigidBody) +
           6 * (sizeof(engine::MeshRenderer) + sizeof(engine::BoxCollider));
}

// What a piece taken down leaves behind is kept, and the next piece is built in it.
TEST_F(RecycledStorageTest, APieceBuiltAfterOneIsTakenDownLivesInItsStorage) {
    engine::Engine engine;
    engine::Scene& scene = engine.CurrentScene();
    engine::SceneObject* piece = nullptr;
    const size_t bytes = BuildPiece(scene, piece);
    const size_t keptBefore = RecycledStorage::BytesKept();
    scene.Destroy(*piece);
    engine.RunFrame({1.0f / 60.0f, false});
    const size_t keptAfterTakingDown = RecycledStorage::BytesKept();
    EXPECT_GE(keptAfterTakingDown, keptBefore + bytes) << "the storage of its objects and components is kept";
    BuildPiece(scene, piece);
    EXPECT_LE(RecycledStorage::BytesKept() + bytes, keptAfterTakingDown) << "the next piece took it";
}

}  // namespace
