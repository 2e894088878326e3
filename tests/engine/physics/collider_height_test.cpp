// The quick test of whether a collider is wholly above a height, against its exact bounds.

#include <functional>
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// Every kind of shape, turned, off its object's centre, on a child of the body and with the body's centre of
// mass moved: the quick answer may say "not sure" for a collider that is above, never "above" for one that dips
// below, and it is sure once the collider is well clear.
TEST_F(PhysicsTest, AColliderIsClearlyAboveAHeightOnlyWhenAllOfItIs) {
    const std::vector<Vec3> wedge = {
        {-0.4f, -0.3f, -0.2f}, {0.5f, -0.3f, -0.2f}, {0.0f, 0.6f, -0.2f}, {0.0f, 0.0f, 0.7f}, {0.2f, -0.5f, 0.3f}};
    const struct {
        const char* name;
        std::function<Collider&(SceneObject&)> add;
    } shapes[] = {
        {"box",
         [](SceneObject& o) -> Collider& {
             auto& c = o.AddComponent<BoxCollider>();
             c.SetSize({0.4f, 1.6f, 0.3f});
             return c;
         }},
        {"sphere",
         [](SceneObject& o) -> Collider& {
             auto& c = o.AddComponent<SphereCollider>();
             c.SetRadius(0.35f);
             return c;
         }},
        {"capsule",
         [](SceneObject& o) -> Collider& {
             auto& c = o.AddComponent<CapsuleCollider>();
             c.SetRadius(0.2f);
             c.SetHeight(1.4f);
             c.SetDirection(CapsuleCollider::Direction::Z);
             return c;
         }},
        {"hull",
         [&wedge](SceneObject& o) -> Collider& {
             auto& c = o.AddComponent<MeshCollider>();
             c.SetPoints(wedge);
             return c;
         }},
    };
    const Quat turns[] = {math::Identity(), math::Euler(35.0f, 70.0f, 10.0f), math::Euler(90.0f, 0.0f, 45.0f)};
    for (const auto& shape : shapes)
        for (const Quat& turn : turns) {
            SceneObject& root = scene.CreateObject("Body");
            root.SetPosition({0.5f, 3.0f, -2.0f});
            root.SetRotation(turn);
            RigidBody& body = root.AddComponent<RigidBody>();
            body.SetUseGravity(false);
            body.SetCenterOfMass({0.1f, -0.2f, 0.0f});
            SceneObject& part = scene.CreateObject("Part");
            part.SetParent(&root);
            part.SetLocalPosition({0.0f, -0.6f, 0.3f});
            part.SetLocalRotation(math::Euler(0.0f, 0.0f, 60.0f));
            Collider& collider = shape.add(part);
            collider.SetCenter({0.1f, 0.2f, 0.0f});
            Frames(2);

            const std::string what = std::string(shape.name) + " turned " + std::to_string(&turn - turns);
            const float bottom = collider.WorldBoundsAsLastStepped().min.y;
            ASSERT_LT(bottom, 3.0f) << what;
            for (float below = -0.5f; below <= 3.0f; below += 0.005f) {
                const float height = bottom - below;
                if (collider.ClearlyAboveAsLastStepped(height)) {
                    EXPECT_GT(bottom, height + 0.009f) << what << " at " << height;
                }
            }
            EXPECT_TRUE(collider.ClearlyAboveAsLastStepped(bottom - 3.0f)) << what << ": well clear";
            EXPECT_FALSE(collider.ClearlyAboveAsLastStepped(bottom)) << what << ": level with its lowest point";
            scene.Destroy(root);
            Frames(1);
        }
}

}  // namespace
}  // namespace physics_test
