/*
 * Checks searches and name lookups over a small object tree. The tree holds two objects called D
 * at different depths, so comparing addresses shows which one a search reached first. Null, a
 * missing name and a root without siblings are answered with null.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/utils_hierarchy.h"

using engine::SceneObject;

namespace {

/// A
///   B
///     D
///   C
///   D
struct Tree {
    // Declaration order matters twice: the references need their parent to exist already, and the
    // order of appending sets the child order B, C, D that the searches follow.
    std::unique_ptr<SceneObject> a = std::make_unique<SceneObject>("A");
    SceneObject& b = a->AppendDetachedChild(std::make_unique<SceneObject>("B"));
    SceneObject& d = b.AppendDetachedChild(std::make_unique<SceneObject>("D"));
    SceneObject& c = a->AppendDetachedChild(std::make_unique<SceneObject>("C"));
    SceneObject& d2 = a->AppendDetachedChild(std::make_unique<SceneObject>("D"));
};

}  // namespace

TEST(UtilsHierarchy, SearchesDepthFirstInChildOrder) {
    Tree t;
    EXPECT_EQ(Utils::FindDescendant(t.a.get(), "D"), &t.d) << "the grandchild comes before the later child";
    // The starting object itself is a candidate, not just what lies below it.
    EXPECT_EQ(Utils::FindDescendant(t.a.get(), "A"), t.a.get());
    EXPECT_EQ(Utils::FindDescendant(t.a.get(), "Z"), nullptr);
    EXPECT_EQ(Utils::FindDescendant(nullptr, "A"), nullptr);
    // Only direct children count, so the D under B is skipped.
    EXPECT_EQ(Utils::FindDirectChildWithNameStartingWith(t.a.get(), "D"), &t.d2);
    EXPECT_EQ(Utils::GetNextSibling(&t.b), &t.c);
    EXPECT_EQ(Utils::GetNextSibling(&t.d2), nullptr);
    EXPECT_EQ(Utils::GetNextSibling(t.a.get()), nullptr);
    EXPECT_EQ(Utils::GetPath(&t.d), "/A/B/D");
    EXPECT_EQ(Utils::GetPath(t.a.get()), "/A");
}

TEST(UtilsHierarchy, ACachedNameIsTheFirstOneSeen) {
    auto object = std::make_unique<SceneObject>("Before");
    engine::Ref<engine::Object> ref(object.get());
    // The first call fixes the name, so the rename below is not seen.
    EXPECT_EQ(Utils::GetCachedName(ref), "Before");
    object->SetName("After");
    EXPECT_EQ(Utils::GetCachedName(ref), "Before");
    object.reset();
    // The lookup depends on the object being alive: the name cached earlier is not returned after
    // destruction.
    EXPECT_EQ(Utils::GetCachedName(ref), "") << "a destroyed object has no name";
    EXPECT_EQ(Utils::GetCachedName(nullptr), "");
}
