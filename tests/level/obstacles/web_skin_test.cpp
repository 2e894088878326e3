// A web's mesh follows its bones, and is left as it is while they hang still.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/render/mesh.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "level/obstacles/web_builder.h"

namespace {

// Checks that skinning a web moves its vertices by their bone weights and raises the mesh version
// only when a bone has moved. The web is built under a bare joint object, one foot bone is pulled
// and later put back, and Skin is called by hand after each change. The version number shows
// whether the mesh was rebuilt, the vertex data whether it was rebuilt rightly.
TEST(WebSkin, TheMeshFollowsAMovedBoneAndIsNotRebuiltWhileTheBonesStandStill) {
    engine::Engine engine;
    engine::SceneObject& parent = engine.CurrentScene().CreateObject("Joint");
    engine::SceneObject& web = WebBuilder::CreateWeb(parent);
    WebSkin& skin = *web.GetComponent<WebSkin>();
    engine::SceneObject& foot = *web.Find("FootR");
    const engine::Vec3 rest = foot.LocalPosition();

    // The first call settles the mesh in its rest pose, so the version read next is a fair
    // baseline.
    skin.Skin();
    const uint32_t still = skin.mesh->Version();
    skin.Skin();
    EXPECT_EQ(skin.mesh->Version(), still) << "nothing moved";

    // Each vertex goes the bone's way by the share of it that the bone carries.
    const engine::Vec3 pull{0.0f, 0.3f, 0.1f};
    foot.SetLocalPosition(rest + pull);
    skin.Skin();
    EXPECT_NE(skin.mesh->Version(), still);
    const engine::MeshData& moved = skin.mesh->Data();
    ASSERT_EQ(moved.positions.size(), skin.restPositions.size());
    int followers = 0;
    for (size_t v = 0; v < moved.positions.size(); ++v) {
        // Weight 2 belongs to FootR. A vertex with a weight of 0.5 moves by half the pull, 0.15 up
        // and 0.05 along z; one with 0 stays at rest.
        const engine::Vec3 want = skin.restPositions[v] + pull * skin.weights[v].weight[2];
        EXPECT_LT(glm::distance(moved.positions[v], want), 1e-5f) << v;
        if (skin.weights[v].weight[2] > 0.5f) ++followers;
    }
    EXPECT_GT(followers, 0) << "the strand has vertices of its own";
    // The bounds have to be renewed with the vertices: a box left from the rest pose would miss
    // those lifted by up to 0.3.
    const engine::Bounds box = skin.mesh->GetBounds();
    for (const engine::Vec3& p : moved.positions)
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_LE(box.min[axis], p[axis]);
            EXPECT_GE(box.max[axis], p[axis]);
        }

    const uint32_t pulled = skin.mesh->Version();
    skin.Skin();
    EXPECT_EQ(skin.mesh->Version(), pulled) << "held where it was pulled";
    foot.SetLocalPosition(rest);
    skin.Skin();
    for (size_t v = 0; v < skin.restPositions.size(); ++v)
        EXPECT_LT(glm::distance(skin.mesh->Data().positions[v], skin.restPositions[v]), 1e-5f) << "back at rest " << v;
}

}  // namespace
