/*
 * Turns JSON model text into ShapeModel objects and checks the geometry, parts, colours and error
 * messages that result. The texts are written inside the tests and go through Parse, which
 * supplies one shared palette and a made-up file name that errors must repeat. Expected volumes
 * and bounds are worked out by hand from the sizes in the text. The last test instead reads sample
 * files from disk through LoadShapeModel, after setting the resource root they are found under.
 */
#include "engine/render/shape_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "engine/assets/resources.h"
#include "engine/render/palette.h"
#include "mesh_checks.h"

using namespace engine;

namespace {

// Parsed on the first call and kept for the whole run, so the returned reference stays good.
// Colours named in the tests' models must be listed here, except where a failure is wanted.
const Palette& TestPalette() {
    static const Palette palette =
        Palette::Parse(R"({"Brick": "#c04030", "Leaf": "#40a040", "Glass": "#80c0ff80"})", "Test.json");
    return palette;
}

std::unique_ptr<ShapeModel> Parse(const std::string& text) {
    return ParseShapeModel(text, "Props/Test.model", TestPalette());
}

}  // namespace

TEST(ShapeModel, MirrorAndRepeatPlaceClosedCopies) {
    // The comment inside the text is part of the input, so this also covers the parser's
    // acceptance of comments.
    auto model = Parse(R"({
        // One brick at x = 2, mirrored to x = -2, repeated three times along the street.
        "shapes": [{"type": "box", "size": [1, 1, 1], "position": [2, 0.5, 0], "color": "Brick",
                    "mirror": true, "repeat": {"count": 3, "offset": [0, 0, 2]}}]
    })");
    const MeshData& m = model->Data();
    // Three repeats, each with its mirror image, make 6 boxes of 6 faces and 2 triangles a face.
    // Mirroring reverses winding, so the copies at negative x must have their triangles turned
    // round to stay outward.
    EXPECT_EQ(m.TriangleCount(), 6u * 12u);
    mesh_checks::ExpectSolid(m, 6.0);
    // In z the centres are 0, 2 and 4, and half a brick either side gives -0.5 to 4.5. These
    // values are exact in a float, so plain equality will do.
    EXPECT_EQ(model->GetBounds().min, Vec3(-2.5f, 0, -0.5f));
    EXPECT_EQ(model->GetBounds().max, Vec3(2.5f, 1, 4.5f));
    for (const VertexColor& c : m.colors) EXPECT_EQ(c, VertexColor(*TestPalette().Find("Brick")));
}

TEST(ShapeModel, PlacedShapesKeepTheirVolume) {
    // Turning leaves volume alone and scaling multiplies it: 1 * 2 * 3 / 2 = 3, doubled along x,
    // is 6. The post stands 5 along x, clear of the wedge, so the two volumes simply add up.
    auto model = Parse(R"({"shapes": [
        {"type": "wedge", "size": [1, 2, 3], "rotation": [30, 45, 10], "scale": [2, 1, 1], "color": "Brick"},
        {"type": "cylinder", "height": 1, "radius": 1, "segments": 4, "position": [5, 0, 0], "scale": [-1, 1, 1],
         "color": "Leaf"}
    ]})");
    // A wedge is half its box; the mirrored square post is 2 x 1 x 1 whatever its sign of scale.
    mesh_checks::ExpectSolid(model->Data(), 6.0 + 2.0);
}

TEST(ShapeModel, NamedPartsHaveTheirOwnPivotAndMesh) {
    auto model = Parse(R"({
        "shapes": [{"type": "box", "size": [1, 1, 1], "color": "Brick"}],
        "parts": [
            {"name": "Body", "position": [0, 2, 0], "shapes": [{"type": "box", "size": [1, 2, 1], "color": "Leaf"}],
             "parts": [{"name": "Head", "position": [0, 1.5, 0],
                        "shapes": [{"type": "sphere", "radius": 0.5, "color": "Leaf"}]}]}
        ]
    })");
    // Only two parts are named, but the top level of the file takes an entry too.
    ASSERT_EQ(model->Parts().size(), 3u);
    const ModelPart* head = model->FindPart("Head");
    ASSERT_NE(head, nullptr);
    // The parent is an index into Parts(), not a pointer.
    EXPECT_EQ(model->Parts()[static_cast<size_t>(head->parent)].name, "Body");
    // The fourth column of the matrix is the translation. It is measured from the model's origin,
    // with the parent's included: 2 + 1.5 = 3.5. The sphere's radius of 0.5 then puts the model's
    // top at 4.
    EXPECT_EQ(Vec3(head->restTransform[3]), Vec3(0, 3.5f, 0));
    // The part's mesh sits round its own pivot; the whole model has it in place.
    EXPECT_NEAR(head->mesh->GetBounds().Center().y, 0.0f, 1e-5);
    EXPECT_NEAR(model->GetBounds().max.y, 4.0f, 1e-5);
    EXPECT_EQ(model->FindPart("Tail"), nullptr);
}

TEST(ShapeModel, TopColourPaintsUpwardFaces) {
    auto model = Parse(R"({"shapes": [{"type": "box", "size": [1, 1, 1], "color": "Leaf", "topColor": "Brick"}]})");
    const MeshData& m = model->Data();
    for (size_t v = 0; v < m.positions.size(); ++v)
        EXPECT_EQ(m.colors[v], *TestPalette().Find(m.normals[v].ToVec3().y > 0.5f ? "Brick" : "Leaf"));
}

TEST(ShapeModel, BrokenFilesNameTheFileAndField) {
    // Each text is refused for one reason, and the second string must appear in the message. Some
    // are well formed but describe no solid, such as a two-point outline, a cylinder of two
    // segments or a scale of 0 on one axis. The last breaks off in mid-list, so it has no field to
    // name and only the file is expected.
    const struct {
        std::string text;
        std::string where;
    } cases[] = {
        {R"({"shapes": [{"type": "box", "size": [1, 1], "color": "Brick"}]})", "shapes[0].size"},
        {R"({"shapes": [{"type": "box", "size": [1, 1, 1], "color": "Mauve"}]})", "shapes[0].color: no colour 'Mauve'"},
        {R"({"shapes": [{"type": "torus", "color": "Brick"}]})", "shapes[0].type: unknown shape 'torus'"},
        {R"({"shapes": [{"type": "box", "size": [1, 1, 1], "colour": "Brick"}]})", "shapes[0].colour: unknown field"},
        {R"({"shapes": [{"type": "sphere", "radius": 1, "bevel": 2, "color": "Brick"}]})", "shapes[0].bevel"},
        {R"({"shapes": [{"type": "cylinder", "height": 1, "color": "Brick"}]})", "shapes[0]: needs 'radius'"},
        {R"({"shapes": [{"type": "cylinder", "height": 1, "radius": 1, "segments": 2, "color": "Brick"}]})",
         "shapes[0].segments"},
        {R"({"shapes": [{"type": "lathe", "profile": [[0, 0], [-1, 1]], "color": "Brick"}]})", "shapes[0].profile[1]"},
        {R"({"shapes": [{"type": "extrude", "outline": [[0, 0], [1, 0]], "depth": 1, "color": "Brick"}]})",
         "shapes[0].outline"},
        {R"({"shapes": [{"type": "box", "size": [1, 1, 1], "color": "Brick", "repeat": {"count": 0, "offset": [1, 0, 0]}}]})",
         "shapes[0].repeat.count"},
        {R"({"shapes": [{"type": "box", "size": [1, 1, 1], "color": "Brick", "scale": [1, 0, 1]}]})",
         "shapes[0].scale"},
        {R"({"parts": [{"name": "Arm"}, {"name": "Arm"}]})", "parts[1].name: a second part named 'Arm'"},
        {R"({"parts": [{"name": "Arm", "pivot": [0, 1, 0]}]})", "parts[0].pivot: unknown field"},
        {R"({"shape": []})", "shape: unknown field"},
        {R"({"shapes": [ )", "Props/Test.model: "},
    };
    for (const auto& c : cases) {
        try {
            Parse(c.text);
            // Reached only when nothing was thrown. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const AssetError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find("Props/Test.model"), std::string::npos) << message;
            EXPECT_NE(message.find(c.where), std::string::npos) << message;
        }
    }
}

TEST(Palette, ReadsHexColoursAndRejectsOthers) {
    Color glass = *TestPalette().Find("Glass");
    EXPECT_NEAR(glass.b, 1.0f, 1e-6);
    // The fourth pair of digits is alpha: hex 80 is 128, so about 0.502.
    EXPECT_NEAR(glass.a, 128.0f / 255.0f, 1e-6);
    // Five digits, then digits that are not hex, then a value that is not a string.
    EXPECT_THROW(Palette::Parse(R"({"Bad": "#12345"})", "P.json"), AssetError);
    EXPECT_THROW(Palette::Parse(R"({"Bad": "#gg0000"})", "P.json"), AssetError);
    EXPECT_THROW(Palette::Parse(R"({"Bad": 3})", "P.json"), AssetError);
}

TEST(ShapeModel, SampleModelsLoadWithTheSharedPalette) {
    // The root is set through a static call, so it stays in force after this test ends.
    Resources::SetRoot(WENDLE_ASSET_DIR);
    const struct {
        std::string path;
        float minHeight, maxHeight;
    } cases[] = {
        {"Models/Samples/Bench", 0.8f, 1.2f},
        {"Models/Samples/LampPost", 3.5f, 4.0f},
        {"Models/Samples/Tree", 3.5f, 4.6f},
        {"Models/Samples/HouseFront", 6.5f, 8.0f},
    };
    for (const auto& c : cases) {
        std::filesystem::path file = Resources::Root() / (c.path + ".model");
        // An unreadable file becomes empty text here and goes on into the loader.
        std::string bytes = engine::ReadWholeFile(file).value_or("");
        std::unique_ptr<Asset> asset = LoadShapeModel({c.path, file, file.string(), bytes, nullptr});
        // The cast throws if the loader returns some other kind of asset. The reference points
        // into what asset owns, so asset must outlive it.
        auto& model = dynamic_cast<ShapeModel&>(*asset);
        EXPECT_EQ(model.Path(), c.path);
        EXPECT_TRUE(model.GetTypeInfo().IsA(TypeOf<Mesh>())) << "a model can stand wherever a mesh is asked for";
        // Props stand on the ground at their origin.
        EXPECT_NEAR(model.GetBounds().min.y, 0.0f, 1e-4f) << c.path;
        // With the base at 0, the top of the bounds is the height.
        EXPECT_GE(model.GetBounds().max.y, c.minHeight) << c.path;
        EXPECT_LE(model.GetBounds().max.y, c.maxHeight) << c.path;
    }
}
