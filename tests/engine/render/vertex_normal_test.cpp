// Normals held in four bytes: how far a direction may move on the way in and out, and that a joined mesh turns them
// with its parts.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/mesh.h"

using namespace engine;

namespace {

// Half a degree, in the cosine of the angle between the stored and the read direction.
const float kLeastCosine = std::cos(glm::radians(0.5f));

float CosineBetween(const Vec3& a, const Vec3& b) { return glm::dot(glm::normalize(a), glm::normalize(b)); }

}  // namespace

TEST(VertexNormal, ComesBackWithinHalfADegreeForEveryKindOfDirection) {
    const Vec3 directions[] = {
        {1, 0, 0},
        {-1, 0, 0},
        {0, 1, 0},
        {0, -1, 0},
        {0, 0, 1},
        {0, 0, -1},
        {1, 1, 1},
        {-1, 1, -1},
        {1, -1, 0.3f},
        {0.01f, 1, 0},
        {0.003f, -1, 0.004f},
        {0.6f, 0.8f, 0},
        {-0.28f, 0.96f, 0},
        {0.5f, -0.1f, -0.86f},
        {0.123f, 0.456f, 0.789f},
        {-0.7f, -0.7f, 0.14f},
    };
    for (const Vec3& direction : directions) {
        Vec3 unit = glm::normalize(direction);
        Vec3 read = VertexNormal(unit).ToVec3();
        EXPECT_GT(CosineBetween(read, unit), kLeastCosine) << direction.x << " " << direction.y << " " << direction.z;
        // The shader makes it unit length again; before that it is off by well under one percent.
        EXPECT_NEAR(glm::length(read), 1.0f, 0.007f) << direction.x << " " << direction.y << " " << direction.z;
    }
    // The axes come back exactly, so flat ground and upright walls shade precisely as before.
    EXPECT_EQ(VertexNormal(Vec3(0, -1, 0)).ToVec3(), Vec3(0, -1, 0));
    EXPECT_EQ(VertexNormal(Vec3(0, 0, 1)).ToVec3(), Vec3(0, 0, 1));
    EXPECT_EQ(VertexNormal{}.ToVec3(), Vec3(0, 1, 0)) << "an unset normal points up";
    EXPECT_EQ(sizeof(VertexNormal), 4u);
}

TEST(VertexNormal, AJoinedMeshTurnsItsPartsNormalsAndKeepsThemClose) {
    // A sloping triangle, and the same turned a quarter round the vertical and mirrored across x.
    MeshData slope;
    slope.AddFlatTriangle(Vec3(0, 0, 0), Vec3(0, 1, 1), Vec3(1, 0, 0), Color{});
    const Vec3 face = glm::normalize(glm::cross(Vec3(0, 1, 1), Vec3(1, 0, 0)));
    const Mat4 turned = glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(0, 1, 0));
    const Mat4 mirrored = glm::scale(Mat4(1.0f), Vec3(-2, 1, 1));
    MeshData joined =
        CombineMeshes(std::vector<MeshInstance>{{&slope, Mat4(1.0f)}, {&slope, turned}, {&slope, mirrored}}, false);
    ASSERT_EQ(joined.normals.size(), 9u);

    const Vec3 expected[] = {face, Vec3(turned * Vec4(face, 0.0f)),
                             glm::normalize(glm::transpose(glm::inverse(Mat3(mirrored))) * face)};
    for (int part = 0; part < 3; ++part) {
        for (int k = 0; k < 3; ++k) {
            Vec3 read = joined.normals[part * 3 + k].ToVec3();
            // Stored twice over (the part's own, then the joined one), so allowed twice the error.
            EXPECT_GT(CosineBetween(read, expected[part]), std::cos(glm::radians(1.0f))) << "part " << part;
        }
    }
    // The mirrored part's triangle is turned round and still faces the way its normal says.
    const Vec3& a = joined.positions[joined.indices[6]];
    const Vec3& b = joined.positions[joined.indices[7]];
    const Vec3& c = joined.positions[joined.indices[8]];
    EXPECT_GT(CosineBetween(glm::cross(b - a, c - a), joined.normals[6].ToVec3()), kLeastCosine);
}
