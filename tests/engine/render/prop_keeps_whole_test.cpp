// A model loaded by its resource path is a prop: drawn whole, it keeps the whole alone, not its parts a second time.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/resources.h"
#include "engine/render/palette.h"
#include "engine/render/shape_model.h"

using namespace engine;

namespace {

// A figure's model, as a statue on a stand is: a root with shapes, two limbs and a hand on one of them.
const char* kStatue = R"({
    "shapes": [{"type": "box", "size": [1, 1, 1], "color": "Wood"}],
    "parts": [
        {"name": "ArmL", "position": [1, 0, 0], "shapes": [{"type": "box", "size": [1, 0.2, 0.2], "color": "Gold"}],
         "parts": [{"name": "HandL", "position": [1, 0, 0],
                    "shapes": [{"type": "sphere", "radius": 0.2, "color": "Lamp"}]}]},
        {"name": "ArmR", "position": [-1, 0, 0], "rotation": [0, 0, 30],
         "shapes": [{"type": "box", "size": [1, 0.2, 0.2], "color": "Gold"}]}
    ]
})";

}  // namespace

TEST(PropModel, LoadedByPathItKeepsTheWholeAndItsPartsPivotsButNoPartMeshes) {
    Resources::SetRoot(WENDLE_ASSET_DIR);
    std::unique_ptr<Asset> asset = LoadShapeModel({"Props/Statue", "Props/Statue.model", "Statue.model", kStatue});
    const auto& prop = static_cast<const ShapeModel&>(*asset);
    auto both = ParseShapeModel(kStatue, "Props/Statue.model", Palette::Shared(), ModelKeeps::WholeAndParts);

    // Drawn, it is every part at rest, just as the model that keeps both.
    EXPECT_EQ(prop.Path(), "Props/Statue");
    EXPECT_GT(prop.TriangleCount(), 0u);
    EXPECT_EQ(prop.Data().positions, both->Data().positions);
    EXPECT_EQ(prop.Data().colors, both->Data().colors);
    EXPECT_EQ(prop.Data().indices, both->Data().indices);

    ASSERT_EQ(prop.Parts().size(), 4u);
    ASSERT_EQ(prop.Parts().size(), both->Parts().size());
    for (size_t i = 0; i < prop.Parts().size(); ++i) {
        const ModelPart& part = prop.Parts()[i];
        EXPECT_EQ(part.name, both->Parts()[i].name);
        EXPECT_EQ(part.parent, both->Parts()[i].parent);
        EXPECT_EQ(part.restTransform, both->Parts()[i].restTransform) << part.name;
        EXPECT_EQ(part.mesh, nullptr) << part.name << ": its vertices are in the whole already";
    }
    EXPECT_NE(prop.FindPart("HandL"), nullptr);
}
