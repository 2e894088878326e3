/*
 * SetData is given vertex and index lists of several sizes and has to throw std::invalid_argument
 * just where an index is not below the vertex count.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/render/mesh.h"

using namespace engine;

// A mesh refuses triangles that name a vertex it does not have, wherever in the list that index stands.
TEST(MeshIndexCheck, RefusesAnIndexPastTheLastVertexAndKeepsWhatItHad) {
    // With 4 vertices the highest index allowed is 3, so a leading 4 is refused. With no vertices
    // even index 0 is refused, while two empty lists pass as zero triangles.
    const struct {
        size_t vertices;
        std::vector<uint32_t> indices;
        bool refused;
    } cases[] = {
        {3, {0, 1, 2}, false},
        {4, {0, 1, 2, 0, 2, 3}, false},
        {3, {0, 1, 3}, true},
        {4, {4, 1, 2, 0, 2, 3}, true},
        {4, {0, 1, 2, 0, 2, 0xffffffffu}, true},
        {0, {0, 0, 0}, true},
        {0, {}, false},
    };
    for (const auto& [vertices, indices, refused] : cases) {
        // A new mesh each round, so what a refused one had is zero triangles.
        Mesh mesh;
        MeshData data;
        data.positions.assign(vertices, Vec3(1.0f));
        data.indices = indices;
        if (refused) {
            EXPECT_THROW(mesh.SetData(data), std::invalid_argument) << vertices << " vertices";
            EXPECT_EQ(mesh.TriangleCount(), 0u) << "a refused mesh keeps what it had";
        } else {
            EXPECT_NO_THROW(mesh.SetData(data)) << vertices << " vertices";
            EXPECT_EQ(mesh.TriangleCount(), indices.size() / 3);
        }
    }
}
