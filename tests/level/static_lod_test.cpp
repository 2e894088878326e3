// Plainer meshes for pieces far to the side of the street.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh.h"
#include "level/static_lod.h"

TEST(StaticLOD, PicksALevelPerTwentyUnitsToTheLeft) {
    engine::MeshData unit;
    unit.positions = {{-0.5f, 0.0f, -0.5f}, {0.5f, 1.0f, 0.5f}};  // Centred on x 0.
    engine::Mesh own(unit), near(unit), middle(unit), far(unit);
    level::StaticLOD lod;
    lod.lods = {&near, &middle, &far};
    const struct {
        float x;
        const engine::Mesh* mesh;
    } cases[] = {
        {5.0f, &near},     {-10.0f, &near},  // 0.5 rounds to the even 0.
        {-25.0f, &middle}, {-35.0f, &far},  {-70.0f, &far},
    };
    for (const auto& [x, mesh] : cases)
        EXPECT_EQ(lod.MeshFor(own, glm::translate(engine::Mat4(1.0f), engine::Vec3(x, 0.0f, 3.0f))), mesh) << x;
    level::StaticLOD none;
    EXPECT_EQ(none.MeshFor(own, engine::Mat4(1.0f)), &own) << "no levels: the mesh itself";
}
