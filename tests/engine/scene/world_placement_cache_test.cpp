// An object's turn and inverse placement in the world follow every change above it, however often they are read.

#include <gtest/gtest.h>

#include <functional>

#include "engine/engine.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

// A quaternion and its negative describe the same turn, hence the absolute value. The dot product
// is the cosine of half the angle between the turns, so this limit lets through a difference of
// about half a degree.
void ExpectSameTurn(const Quat& a, const Quat& b, const char* after) {
    EXPECT_GT(std::abs(glm::dot(a, b)), 1.0f - 1e-5f) << after;
}

}  // namespace

TEST(WorldPlacementCache, TurnAndInverseFollowEveryChangeAboveThem) {
    Engine engine;
    Scene& scene = engine.CurrentScene();
    SceneObject& top = scene.CreateObject("Top");
    SceneObject& middle = scene.CreateObject("Middle", &top);
    SceneObject& leaf = scene.CreateObject("Leaf", &middle);
    SceneObject& elsewhere = scene.CreateObject("Elsewhere");
    leaf.SetLocalPosition({0, 0, 2});
    leaf.SetLocalRotation(math::Euler(0, 0, 30));
    middle.SetLocalPosition({1, 0, 0});
    elsewhere.SetLocalRotation(math::Euler(90, 0, 0));
    elsewhere.SetLocalPosition({0, 5, 0});

    // The changes add up: each starts from what the ones before it left, so their order matters.
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"nothing yet", [] {}},
        {"the top turns", [&] { top.SetLocalRotation(math::Euler(0, 90, 0)); }},
        {"the top moves",
         [&] {
             // Moving an ancestor leaves the leaf's turn alone but must still renew its inverse
             // placement.
             top.SetLocalPosition({0, 3, -4});
         }},
        {"the top grows",
         [&] {
             // The scale must not leak into the turn, while the inverse has to shrink by the same
             // factor of two.
             top.SetLocalScale({2, 2, 2});
         }},
        {"the middle is placed in the world",
         [&] {
             // Given in world terms under a parent that is by now turned, moved and scaled, so the
             // local values have to be worked out from it.
             middle.SetPositionAndRotation({7, 0, 0}, math::Euler(0, 45, 0));
         }},
        {"the leaf turns in the world", [&] { leaf.SetRotation(math::Euler(10, 20, 0)); }},
        {"the leaf moves to another parent", [&] { leaf.SetParent(&elsewhere, false); }},
        {"its new parent turns", [&] { elsewhere.SetLocalRotation(math::Euler(0, 0, 60)); }},
    };
    for (const auto& [what, change] : changes) {
        // Read before the change, so that anything kept from then would show.
        (void)leaf.Rotation();
        (void)leaf.WorldToLocal();
        change();
        const SceneObject* parent = leaf.Parent();
        const SceneObject* grand = parent ? parent->Parent() : nullptr;
        // Built from local turns alone, outermost first, so no remembered world value enters the
        // expectation. Two ancestors are enough: the leaf sits under Middle and Top, and later
        // under Elsewhere only.
        Quat expected = leaf.LocalRotation();
        if (parent) expected = parent->LocalRotation() * expected;
        if (grand) expected = grand->LocalRotation() * expected;
        ExpectSameTurn(leaf.Rotation(), expected, what);
        // Gives the identity only if the inverse belongs to the current placement; one kept from
        // before the change would leave a remainder.
        const Mat4 back = leaf.WorldToLocal() * leaf.LocalToWorld();
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) EXPECT_NEAR(back[c][r], c == r ? 1.0f : 0.0f, 1e-4f) << what;
        EXPECT_NEAR(glm::distance(leaf.InverseTransformPoint(leaf.Position()), Vec3(0.0f)), 0.0f, 1e-4f) << what;
        // Asked of another object in between, and of the first again.
        for (const SceneObject* o : {&elsewhere, &leaf}) {
            const Mat4 round = o->WorldToLocal() * o->LocalToWorld();
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r) EXPECT_NEAR(round[c][r], c == r ? 1.0f : 0.0f, 1e-4f) << what;
        }
    }
}
