/*
 * Two one-triangle meshes, with or without colours and uvs, are joined to see which vertex lists
 * come out and how gaps are filled. The parts lie one after the other: vertices 0 to 2 are the
 * first triangle's, 3 to 5 the second's.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/mesh.h"

using namespace engine;

namespace {

MeshData Triangle(bool colored, bool withUvs) {
    MeshData m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.normals.assign(3, Vec3(0, 0, -1));
    if (colored) m.colors.assign(3, Color{0.5f, 0.25f, 1.0f, 1.0f});
    if (withUvs) m.uvs = {{0, 0}, {1, 0}, {0, 1}};
    m.indices = {0, 1, 2};
    return m;
}

}  // namespace

// A list that no part carries stays empty, which reads as its default (white, no uv); where one part carries it,
// every vertex gets one, the others' default.
TEST(CombineMeshes, KeepsAVertexListOnlyWhereSomePartHasIt) {
    const struct {
        bool firstColored, firstUvs, secondColored, secondUvs;
        size_t colors, uvs;
    } cases[] = {
        {true, false, true, false, 6, 0},
        {false, false, false, false, 0, 0},
        {false, true, true, false, 6, 6},
    };
    const Mat4 moved = math::TRS(Vec3(3, 0, 0), math::Identity(), Vec3(1));
    for (const auto& c : cases) {
        MeshData a = Triangle(c.firstColored, c.firstUvs), b = Triangle(c.secondColored, c.secondUvs);
        MeshData joined = CombineMeshes(std::vector<MeshInstance>{{&a, Mat4(1.0f)}, {&b, moved}}, true);
        ASSERT_EQ(joined.positions.size(), 6u);
        // The second part's vertex 1, (1, 0, 0), moved by 3 along x.
        EXPECT_EQ(joined.positions[4], Vec3(4, 0, 0));
        // The second part's indices are raised by the 3 vertices before it.
        EXPECT_EQ(joined.indices, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
        EXPECT_EQ(joined.colors.size(), c.colors);
        EXPECT_EQ(joined.uvs.size(), c.uvs);
        if (c.colors) {
            EXPECT_EQ(joined.colors[0], c.firstColored ? a.colors[0] : Color{});
            EXPECT_EQ(joined.colors[3], c.secondColored ? b.colors[0] : Color{});
        }
        if (c.uvs) {
            // Each part's second vertex is read because its own uv, (1, 0), differs from the
            // default; the first vertex's (0, 0) would look the same either way.
            EXPECT_EQ(joined.uvs[1], c.firstUvs ? Vec2(1, 0) : Vec2(0));
            EXPECT_EQ(joined.uvs[4], c.secondUvs ? Vec2(1, 0) : Vec2(0));
        }
        EXPECT_NO_THROW(Mesh{joined});
    }
}
