#pragma once

// Checks that a built mesh is a closed solid facing outwards, shared by the shape and model tests.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/mesh.h"

namespace mesh_checks {

using Key = std::tuple<long, long, long>;

inline Key Quantise(const engine::Vec3& p) {
    return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
}

/// Every edge is used once in each direction: no holes, no flipped triangle, no fin.
inline void ExpectClosed(const engine::MeshData& m) {
    std::map<std::pair<Key, Key>, int> edges;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
        for (int k = 0; k < 3; ++k)
            ++edges[{Quantise(m.positions[m.indices[i + k]]), Quantise(m.positions[m.indices[i + (k + 1) % 3]])}];
    int bad = 0;
    for (const auto& [edge, count] : edges) {
        auto reverse = edges.find({edge.second, edge.first});
        if (count != 1 || reverse == edges.end() || reverse->second != 1) ++bad;
    }
    EXPECT_EQ(bad, 0) << "edges not matched by exactly one reverse edge";
}

/// The volume enclosed, positive when the triangles are clockwise seen from outside.
inline double SignedVolume(const engine::MeshData& m) {
    double sum = 0.0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        glm::dvec3 a(m.positions[m.indices[i]]), b(m.positions[m.indices[i + 1]]), c(m.positions[m.indices[i + 2]]);
        sum += glm::dot(a, glm::cross(b, c));
    }
    return sum / 6.0;
}

/// Each vertex normal is its face's normal, which the winding says, and no triangle is a sliver of nothing.
inline void ExpectFlatNormalsMatchWinding(const engine::MeshData& m) {
    int bad = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        engine::Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                     c = m.positions[m.indices[i + 2]];
        engine::Vec3 n = glm::cross(b - a, c - a);
        if (glm::length(n) < 1e-7f) {
            ++bad;
            continue;
        }
        n = glm::normalize(n);
        for (int k = 0; k < 3; ++k)
            if (glm::dot(n, glm::normalize(m.normals[m.indices[i + k]].ToVec3())) < 0.999f) ++bad;
    }
    EXPECT_EQ(bad, 0) << "vertex normals that disagree with their triangle, or empty triangles";
}

inline void ExpectSolid(const engine::MeshData& m, double volume, double tolerance = 1e-4) {
    ExpectClosed(m);
    ExpectFlatNormalsMatchWinding(m);
    EXPECT_NEAR(SignedVolume(m), volume, tolerance * std::max(1.0, volume));
}

}  // namespace mesh_checks
