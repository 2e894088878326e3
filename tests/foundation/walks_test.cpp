/*
 * Checks the order in which the scene tree walks yield objects, and the scope that lends out
 * pooled collections. The walks are compared through the joined names of what they visit. One test
 * changes the tree during a walk, and the pool test follows one vector through being lent,
 * returned and lent again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "foundation/collection_pool.h"
#include "foundation/walks.h"

using engine::SceneObject;

namespace {

template <class Walk>
std::string Names(Walk walk) {
    // One joined string checks order, count and duplicates in a single comparison.
    std::string names;
    for (SceneObject* o : walk) names += o->Name();
    return names;
}

}  // namespace

TEST(For, TheSubtreeWalkYieldsChildrenBeforeParentsAndTheRootLast) {
    SceneObject a("A");
    SceneObject& b = a.AppendDetachedChild(std::make_unique<SceneObject>("B"));
    b.AppendDetachedChild(std::make_unique<SceneObject>("D"));
    b.AppendDetachedChild(std::make_unique<SceneObject>("E"));
    SceneObject& c = a.AppendDetachedChild(std::make_unique<SceneObject>("C"));
    EXPECT_EQ(Names(For::AllChildrenTransformsRecursive(&a)), "DEBCA");
    EXPECT_EQ(Names(For::AllChildrenTransformsRecursive(&b)), "DEB") << "the root's siblings are not visited";
    EXPECT_EQ(Names(For::AllChildrenTransformsRecursive(&c)), "C");
    EXPECT_EQ(Names(For::AllChildrenTransformsRecursive(nullptr)), "");
    EXPECT_EQ(Names(For::EachChildTransform(&a)), "BC");
    EXPECT_EQ(Names(For::EachChildTransform(&c)), "");
    EXPECT_EQ(Names(For::EachChildTransform(nullptr)), "");

    // The enumerator is driven by hand here, since a range-based for loop could not reset it once
    // it has run out.
    auto walk = For::AllChildrenTransformsRecursive(&b).GetEnumerator();
    while (walk.MoveNext()) {
    }
    walk.Reset();
    ASSERT_TRUE(walk.MoveNext());
    EXPECT_EQ(walk.Current()->Name(), "D") << "a reset walk starts again";
}

TEST(For, TheChildWalkFollowsTheLiveChildList) {
    engine::Engine engine;
    SceneObject& parent = engine.CurrentScene().CreateObject("Parent");
    SceneObject& elsewhere = engine.CurrentScene().CreateObject("Elsewhere");
    for (const char* name : {"1", "2", "3", "4"}) engine.CurrentScene().CreateObject(name, &parent);
    std::string seen;
    // The walk keeps a position, not a copy of the list. After "1" leaves, position 1 holds "3";
    // after "3" leaves, only "2" and "4" remain and position 2 is past the end. Code that must
    // move every child has to collect them first.
    for (SceneObject* child : For::EachChildTransform(&parent)) {
        seen += child->Name();
        child->SetParent(&elsewhere);
    }
    EXPECT_EQ(seen, "13") << "moving a child away shifts the next one into its place";
}

TEST(CollectionPoolScope, LendsAnEmptyCollectionAndTakesItBack) {
    size_t before = CollectionPool<std::vector<int>>::FreeCount();
    const int* storage = nullptr;
    {
        auto scope = ListPoolScope<int>::Create();
        ASSERT_NE(scope.Collection(), nullptr);
        scope.Collection()->assign({1, 2, 3});
        // Kept only to compare addresses; it is not read through after the scope ends.
        storage = scope.Collection()->data();
    }
    EXPECT_EQ(CollectionPool<std::vector<int>>::FreeCount(), before + 1);
    // Clearing a vector keeps its buffer, so the lent one is empty yet has the same data pointer.
    auto again = ListPoolScope<int>::Create();
    EXPECT_TRUE(again.Collection()->empty());
    EXPECT_EQ(again.Collection()->data(), storage) << "the same storage, lent again";
    again.Dispose();
    EXPECT_EQ(again.Collection(), nullptr);
}
