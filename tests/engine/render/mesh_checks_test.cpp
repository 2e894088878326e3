// A mesh refuses data whose triangles point at vertices it does not have, and takes the rest whole.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/render/mesh.h"

using namespace engine;

TEST(MeshChecks, AnIndexPastTheLastVertexIsRefusedAndTheMeshKeepsWhatItHad) {
    const struct {
        std::vector<uint32_t> indices;
        bool taken;
    } cases[] = {
        {{}, true},
        {{0, 1, 2}, true},
        {{2, 1, 0, 0, 2, 1}, true},
        {{0, 1, 3}, false},            // the vertex after the last
        {{0, 1, 2, 0, 2, 99}, false},  // far past it, in a later triangle
        {{0xFFFFFFFFu, 0, 1}, false},
        {{0, 1, 2, 2, 7, 1}, false},  // in the middle of its triangle
    };
    for (const auto& [indices, taken] : cases) {
        Mesh mesh;
        MeshData before;
        before.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
        before.indices = {0, 1, 3};
        mesh.SwapData(before);
        MeshData d;
        d.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        d.indices = indices;
        if (taken) {
            EXPECT_NO_THROW(mesh.SwapData(d)) << indices.size();
            EXPECT_EQ(mesh.TriangleCount(), indices.size() / 3);
        } else {
            EXPECT_THROW(mesh.SwapData(d), std::invalid_argument) << indices.back();
            EXPECT_EQ(mesh.Data().positions.size(), 4u) << "the mesh it was keeps its vertices";
        }
    }
}
