/*
 * Asks the physics world for rays and overlaps, and colliders for their bounds and volume, against
 * answers worked out by hand. The tests run no frames: what they have just placed, scaled or
 * switched to a trigger must already count when the question is asked. Several share the row of
 * boxes built by Lane, and they set whether queries see triggers before relying on it, because
 * that setting stays with the world.
 */
#include <array>
#include <string>

#include "physics_fixture.h"

namespace physics_test {
namespace {

class QueryTest : public PhysicsTest {
protected:
    /// Along +z from the origin: a trigger at 3 (layer 1), boxes at 5 (layer 1) and 10 (layer 2).
    void Lane() {
        // Each box is 1 deep, so the faces towards the origin are at z = 2.5, 4.5 and 9.5. These
        // are the distances the ray cases expect.
        SceneObject& gate = StaticBox("Gate", {0, 0, 3}, {1, 1, 1});
        gate.GetComponent<BoxCollider>()->SetIsTrigger(true);
        gate.SetLayer(1);
        StaticBox("Near", {0, 0, 5}, {1, 1, 1}).SetLayer(1);
        StaticBox("Far", {0, 0, 10}, {1, 1, 1}).SetLayer(2);
    }
};

TEST_F(QueryTest, RaycastMeetsTheFirstColliderOnTheLayersAsked) {
    Lane();
    const struct {
        Vec3 direction;
        float maxDistance;
        uint32_t mask;
        bool triggers;
        // Null when the ray should meet nothing. This is so for the ray cut off at 4, short of the
        // near box at 4.5, for the one pointing away, and for a direction of zero length.
        const char* hit;
        float distance;
    } cases[] = {
        {{0, 0, 1}, PhysicsWorld::kInfinity, PhysicsWorld::kAllLayers, true, "Gate", 2.5f},
        {{0, 0, 1}, PhysicsWorld::kInfinity, PhysicsWorld::kAllLayers, false, "Near", 4.5f},
        {{0, 0, 7}, PhysicsWorld::kInfinity, PhysicsWorld::kAllLayers, false, "Near", 4.5f},
        {{0, 0, 1}, PhysicsWorld::kInfinity, 1u << 2, true, "Far", 9.5f},
        {{0, 0, 1}, 4.0f, PhysicsWorld::kAllLayers, false, nullptr, 0.0f},
        {{0, 0, -1}, PhysicsWorld::kInfinity, PhysicsWorld::kAllLayers, true, nullptr, 0.0f},
        {{0, 0, 0}, PhysicsWorld::kInfinity, PhysicsWorld::kAllLayers, true, nullptr, 0.0f},
    };
    for (const auto& [direction, maxDistance, mask, triggers, hit, distance] : cases) {
        world.SetQueriesHitTriggers(triggers);
        // The direction need not be of unit length: {0, 0, 7} must still report 4.5 in world
        // units, not a seventh of it.
        std::optional<RaycastHit> found = world.Raycast({0, 0, 0}, direction, maxDistance, mask);
        ASSERT_EQ(found.has_value(), hit != nullptr) << (hit ? hit : "nothing");
        if (!found) continue;
        EXPECT_EQ(found->collider->Owner().Name(), hit);
        EXPECT_NEAR(found->distance, distance, 1e-4f) << hit;
        EXPECT_LT(glm::length(found->point - Vec3(0, 0, distance)), 1e-4f) << hit;
        // The normal points back along the ray, out of the face that was struck.
        EXPECT_LT(glm::length(found->normal - Vec3(0, 0, -1)), 1e-4f) << hit;
        EXPECT_EQ(found->body, nullptr);
    }
}

TEST_F(QueryTest, RaycastNamesTheChildColliderOfABody) {
    RigidBody& body = BodyBox("Body", {3, 0, 0}, {1, 1, 1});
    body.SetUseGravity(false);
    SceneObject& hand = scene.CreateObject("Hand", &body.Owner());
    hand.SetLocalPosition({0, 2, 0});
    hand.AddComponent<SphereCollider>().SetRadius(0.25f);
    std::optional<RaycastHit> found = world.Raycast({3, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->collider->Owner().Name(), "Hand");
    EXPECT_TRUE(found->body == &body);
    // The sphere's top is at 2 + 0.25 = 2.25, so a ray from height 5 travels 2.75. The body's own
    // box lies lower, at 0.5, and is hidden behind it.
    EXPECT_NEAR(found->distance, 2.75f, 1e-4f);
}

TEST_F(QueryTest, OverlapsFillTheCallersBufferUpToItsSize) {
    Lane();
    world.SetQueriesHitTriggers(true);
    std::array<Collider*, 4> out{};
    const struct {
        float halfDepth;
        uint32_t mask;
        // The returned count is what was written, not what would have matched: with room for 2 and
        // three colliders in reach it is 2.
        size_t room, found;
    } cases[] = {
        {4.0f, PhysicsWorld::kAllLayers, 4, 3},
        {4.0f, PhysicsWorld::kAllLayers, 2, 2},
        {4.0f, 1u << 2, 4, 1},
        {1.0f, PhysicsWorld::kAllLayers, 4, 0},
    };
    for (const auto& [halfDepth, mask, room, found] : cases) {
        out.fill(nullptr);
        // A half depth of 4 around z = 7 spans 3 to 11 and reaches all three colliders. A half
        // depth of 1 spans 6 to 8, the empty stretch between the near and the far box.
        size_t n = world.OverlapBox({0, 0, 7}, {0.2f, 0.2f, halfDepth}, math::Identity(), mask, {out.data(), room});
        EXPECT_EQ(n, found) << halfDepth << " " << mask << " " << room;
        for (size_t i = 0; i < n; ++i) EXPECT_NE(out[i], nullptr);
        for (size_t i = n; i < out.size(); ++i) EXPECT_EQ(out[i], nullptr) << "written past the count";
    }
    // A long thin box across the lane meets only the near box; turned a quarter about y it lies along the lane.
    EXPECT_EQ(world.OverlapBox({0, 0, 5}, {3, 0.2f, 0.2f}, math::Identity(), PhysicsWorld::kAllLayers, out), 1u);
    // Turned, the box spans z = 2 to 8, which takes in the gate and the near box but stops short
    // of the far one at 9.5.
    EXPECT_EQ(
        world.OverlapBox({0, 0, 5}, {3, 0.2f, 0.2f}, math::AngleAxis(90, math::kUp), PhysicsWorld::kAllLayers, out),
        2u);
    // The sphere spans z = 3.4 to 4.6 and so dips 0.1 into the gate, which ends at 3.5, and 0.1
    // into the near box, which starts at 4.5.
    EXPECT_EQ(world.OverlapSphere({0, 0, 4}, 0.6f, PhysicsWorld::kAllLayers, out), 2u) << "the gate and the near box";
    world.SetQueriesHitTriggers(false);
    EXPECT_EQ(world.OverlapSphere({0, 0, 4}, 0.6f, PhysicsWorld::kAllLayers, out), 1u);
    EXPECT_EQ(out[0]->Owner().Name(), "Near");
}

TEST_F(QueryTest, ColliderBoundsFollowScaleAndRotation) {
    SceneObject& slab = scene.CreateObject("Slab");
    slab.SetPosition({5, 0, 0});
    // Scale applies before rotation: the size 1, 2, 3 becomes 2, 2, 3, and the quarter turn then
    // swaps x and z. The bounds are 3 wide and 2 deep around x = 5, and the volume is 12.
    slab.SetRotation(math::AngleAxis(90, math::kUp));
    slab.SetLocalScale({2, 1, 1});
    BoxCollider& box = slab.AddComponent<BoxCollider>();
    box.SetSize({1, 2, 3});
    box.SetCenter({0, 1, 0});

    SceneObject& pipe = scene.CreateObject("Pipe");
    CapsuleCollider& capsule = pipe.AddComponent<CapsuleCollider>();
    capsule.SetDirection(CapsuleCollider::Direction::X);
    // The height includes both round ends. The expected values take a radius of 0.5, which leaves
    // a cylinder 2 long and two half spheres that make up one whole sphere.
    capsule.SetHeight(3.0f);

    SceneObject& crate = scene.CreateObject("Crate");
    crate.SetPosition({0, 0, -5});
    MeshCollider& hull = crate.AddComponent<MeshCollider>();
    // The last point lies inside the cube of the other eight and must change neither bounds nor
    // volume.
    hull.SetPoints({{-1, -1, -1},
                    {1, -1, -1},
                    {-1, 1, -1},
                    {1, 1, -1},
                    {-1, -1, 1},
                    {1, -1, 1},
                    {-1, 1, 1},
                    {1, 1, 1},
                    {0, 0, 0}});
    // Scaled after the points are set, so the collider has to follow: the side shrinks from 2 to 1
    // and the volume from 8 to 1.
    crate.SetLocalScale({0.5f, 0.5f, 0.5f});

    const struct {
        Collider* collider;
        Bounds expected;
        float volume;
    } cases[] = {
        {&box, {{3.5f, 0, -1}, {6.5f, 2, 1}}, 12.0f},
        {&capsule, {{-1.5f, -0.5f, -0.5f}, {1.5f, 0.5f, 0.5f}}, math::kPi * 0.25f * 2.0f + math::kPi / 6.0f},
        {&hull, {{-0.5f, -0.5f, -5.5f}, {0.5f, 0.5f, -4.5f}}, 1.0f},
    };
    for (const auto& [collider, expected, volume] : cases) {
        Bounds b = collider->WorldBounds();
        EXPECT_LT(glm::length(b.min - expected.min), 1e-3f) << collider->Owner().Name();
        EXPECT_LT(glm::length(b.max - expected.max), 1e-3f) << collider->Owner().Name();
        EXPECT_NEAR(collider->Volume(), volume, 1e-4f) << collider->Owner().Name();
    }
}

}  // namespace
}  // namespace physics_test
