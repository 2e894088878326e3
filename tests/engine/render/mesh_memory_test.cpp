// What meshes keep of their vertices: colours in the bytes they are drawn with, no uvs on a model, and a figure's
// model without a second copy of its parts.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/palette.h"
#include "engine/render/shape_model.h"

using namespace engine;

namespace {

const Palette& TestPalette() {
    static const Palette palette = Palette::Parse(R"({"Brick": "#c04030", "Leaf": "#40a040"})", "Test.json");
    return palette;
}

// A body with two limbs, one of them with a hand, and a root that has shapes of its own.
const char* kFigure = R"({
    "shapes": [{"type": "box", "size": [1, 1, 1], "color": "Brick"}],
    "parts": [
        {"name": "ArmL", "position": [1, 0, 0], "shapes": [{"type": "box", "size": [1, 0.2, 0.2], "color": "Leaf"}],
         "parts": [{"name": "HandL", "position": [1, 0, 0],
                    "shapes": [{"type": "sphere", "radius": 0.2, "color": "Brick"}]}]},
        {"name": "ArmR", "position": [-1, 0, 0], "rotation": [0, 0, 30],
         "shapes": [{"type": "cylinder", "radius": 0.1, "height": 1, "color": "Leaf"}]}
    ]
})";

}  // namespace

TEST(VertexColor, IsTheColourRoundedToTheByteItIsDrawnWith) {
    const struct {
        float channel;
        uint8_t byte;
    } cases[] = {{0.0f, 0}, {1.0f, 255}, {0.5f, 128}, {0.25f, 64}, {0.499f, 127}, {-0.3f, 0}, {1.7f, 255}};
    for (const auto& [channel, byte] : cases) {
        VertexColor c = Color{channel, 1.0f - std::min(channel, 1.0f), 0.0f, channel};
        EXPECT_EQ(c.r, byte) << channel;
        EXPECT_EQ(c.a, byte) << channel;
        EXPECT_EQ(c.b, 0) << channel;
        EXPECT_NEAR(c.ToColor().r, std::clamp(channel, 0.0f, 1.0f), 0.51f / 255.0f) << channel;
    }
    EXPECT_EQ(VertexColor{}, VertexColor(Color{})) << "both white";

    // A joined mesh gives the parts that had no colours the same white.
    MeshData plain, painted;
    plain.AddFlatTriangle(Vec3(0), Vec3(0, 1, 0), Vec3(1, 0, 0), Color{});
    plain.colors.clear();
    painted.AddFlatTriangle(Vec3(0), Vec3(0, 1, 0), Vec3(1, 0, 0), Color{0.2f, 0.4f, 0.6f, 1.0f});
    MeshData joined = CombineMeshes(std::vector<MeshInstance>{{&plain, Mat4(1.0f)}, {&painted, Mat4(1.0f)}}, true);
    ASSERT_EQ(joined.colors.size(), 6u);
    EXPECT_EQ(joined.colors[0], VertexColor(255, 255, 255, 255));
    EXPECT_EQ(joined.colors[3], VertexColor(51, 102, 153, 255));
}

TEST(ShapeModelMemory, AModelCarriesNoUvsAndAFiguresModelKeepsItsPartsOnce) {
    auto whole = ParseShapeModel(kFigure, "Figures/Test.model", TestPalette());
    auto partsOnly = ParseShapeModel(kFigure, "Figures/Test.model", TestPalette(), ModelKeeps::PartsOnly);

    // Drawn whole, a prop has every part's vertices, coloured, and nothing else to carry.
    EXPECT_GT(whole->TriangleCount(), 0u);
    EXPECT_TRUE(whole->Data().uvs.empty());
    EXPECT_EQ(whole->Data().colors.size(), whole->Data().positions.size());
    EXPECT_FALSE(whole->GetBounds().empty);

    // Kept as parts alone, the model itself holds nothing, and each part is just as it is in the whole model.
    EXPECT_EQ(partsOnly->TriangleCount(), 0u);
    EXPECT_TRUE(partsOnly->Data().positions.empty());
    ASSERT_EQ(partsOnly->Parts().size(), whole->Parts().size());
    ASSERT_EQ(partsOnly->Parts().size(), 4u);
    size_t partTriangles = 0;
    for (size_t i = 0; i < whole->Parts().size(); ++i) {
        const ModelPart& a = whole->Parts()[i];
        const ModelPart& b = partsOnly->Parts()[i];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.parent, b.parent);
        EXPECT_EQ(a.restTransform, b.restTransform) << a.name;
        ASSERT_TRUE(a.mesh && b.mesh) << a.name;
        EXPECT_EQ(a.mesh->Data().positions, b.mesh->Data().positions) << a.name;
        EXPECT_EQ(a.mesh->Data().colors, b.mesh->Data().colors) << a.name;
        EXPECT_TRUE(b.mesh->Data().uvs.empty()) << a.name;
        EXPECT_FALSE(b.mesh->GetBounds().empty) << a.name;
        EXPECT_EQ(a.mesh->GetBounds().Center(), b.mesh->GetBounds().Center()) << a.name;
        EXPECT_EQ(a.mesh->GetBounds().Size(), b.mesh->GetBounds().Size()) << a.name;
        partTriangles += b.mesh->TriangleCount();
    }
    EXPECT_EQ(partTriangles, whole->TriangleCount()) << "the parts together are the whole";
}
