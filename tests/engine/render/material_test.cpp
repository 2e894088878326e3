/*
 * Checks materials from JSON text to state, the property blocks that override them, and the PNG
 * and scaling code for images. ParseMaterial turns text into a material whose shader, keywords,
 * properties and render state are read back through getters, and bad text must end in an
 * AssetError. The tests that parse call Resources::SetRoot first, while the others build their
 * objects in code. Colours and image bytes are compared exactly, so the inputs are values whose
 * results can be worked out by hand.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/assets/resources.h"
#include "engine/render/image.h"

using namespace engine;

TEST(Material, ReadsShaderKeywordsValuesAndState) {
    Resources::SetRoot(WENDLE_ASSET_DIR);
    auto m = ParseMaterial(R"({
        // Comments are allowed.
        "shader": "Main",
        "keywords": ["_FOG_ON", "_CAN_FLYBACK_ON"],
        "colors": {"_Color": "#ff000080", "_OutlineColor": [0, 0.5, 1], "_Tint": "Leaf"},
        "floats": {"_Outline": 0.25},
        "vectors": {"_LightDirection": [0.5, -1, 0.25]},
        "queue": 3100, "blend": "alpha", "cull": "off", "depthWrite": false
    })",
                           "Materials/Test.material");
    EXPECT_EQ(m->VariantKey(), "Main|_CAN_FLYBACK_ON|_FOG_ON") << "keywords are sorted, so equal sets match";
    // Each pair of hex digits is one channel over 255, so the alpha 80 is 128 / 255, slightly more
    // than a half.
    EXPECT_EQ(m->GetColor("_Color"), (Color{1, 0, 0, 128 / 255.0f}));
    // An array of three numbers leaves alpha at 1; the vector of three below gets 0 as its fourth
    // part instead.
    EXPECT_EQ(m->GetColor("_OutlineColor"), (Color{0, 0.5f, 1, 1}));
    EXPECT_GT(m->GetColor("_Tint").g, m->GetColor("_Tint").r) << "a palette name";
    EXPECT_EQ(m->GetFloat("_Outline"), 0.25f);
    EXPECT_EQ(*m->Properties().FindVector("_LightDirection"), Vec4(0.5f, -1, 0.25f, 0));
    EXPECT_TRUE(m->IsTransparent());
    EXPECT_EQ(m->Blend(), BlendMode::Alpha);
    EXPECT_EQ(m->Cull(), CullMode::Off);
    EXPECT_FALSE(m->DepthWrite());
}

TEST(Material, CopiesAreIndependent) {
    auto made = MakeAsset<Material>("Main");
    Material& original = *made;
    original.EnableKeyword("_FOG_ON");
    original.SetColor("_Color", Color{1, 0, 0, 1});
    auto copy = original.Copy();
    copy->SetColor("_Color", Color{0, 0, 1, 1});
    copy->DisableKeyword("_FOG_ON");
    copy->EnableKeyword("_VERTEXCOLORS_FONT");
    EXPECT_EQ(original.GetColor("_Color"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(original.VariantKey(), "Main|_FOG_ON");
    EXPECT_EQ(copy->VariantKey(), "Main|_VERTEXCOLORS_FONT");
    // The addresses are compared, so both must return the very same type object, not merely an
    // equal one.
    EXPECT_EQ(&copy->GetTypeInfo(), &original.GetTypeInfo());
}

TEST(Material, BrokenFilesNameTheFileAndField) {
    Resources::SetRoot(WENDLE_ASSET_DIR);
    const struct {
        std::string text;
        std::string where;
    } cases[] = {
        {R"({"shader": "Main", "colour": {}})", "colour: unknown field"},
        {R"({"colors": {"_Color": "#12"}})", "colors._Color"},
        {R"({"colors": {"_Color": "Mauve"}})", "colors._Color: no colour 'Mauve'"},
        {R"({"colors": {"_Color": [1, 2]}})", "colors._Color"},
        {R"({"floats": {"_Outline": "thick"}})", "floats._Outline"},
        {R"({"vectors": {"_LightDirection": [1]}})", "vectors._LightDirection"},
        {R"({"blend": "multiply"})", "blend: expected one of opaque, alpha, additive"},
        {R"({"keywords": "_FOG_ON"})", "keywords"},
        {R"({"textures": {"_MainTex": "Fonts/Nowhere"}})", "textures._MainTex"},
        {R"({"shader": )", "Materials/Broken.material"},
    };
    // Each message must hold both the file name and the place. The last text breaks off before any
    // field has a value, so its place is the file name again.
    for (const auto& c : cases) {
        try {
            ParseMaterial(c.text, "Materials/Broken.material");
            // Reached only when no exception came. It does not stop the test, so the remaining
            // texts are still tried.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const AssetError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find("Materials/Broken.material"), std::string::npos) << message;
            EXPECT_NE(message.find(c.where), std::string::npos) << message;
        }
    }
}

TEST(MaterialPropertyBlock, OverridesOnlyWhatItSets) {
    MaterialPropertyBlock block;
    EXPECT_TRUE(block.Empty());
    block.SetFloat("_FlybackAmount", 0.5f);
    block.SetFloat("_FlybackAmount", 0.75f);
    block.SetColor("_Color", Color{0, 1, 0, 1});
    EXPECT_EQ(*block.FindFloat("_FlybackAmount"), 0.75f);
    // A colour is also found as a vector, with red, green, blue and alpha in that order.
    EXPECT_EQ(*block.FindVector("_Color"), Vec4(0, 1, 0, 1));
    EXPECT_EQ(block.FindVector("_OutlineColor"), nullptr);
    block.Clear();
    EXPECT_TRUE(block.Empty());
}

TEST(Image, PngRoundTripAndScaling) {
    Image image(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = image.Pixel(x, y);
            // Red grows with x (0, 60, 120, 180) and green with y (0, 200), so swapped axes or
            // channels would change the result.
            p[0] = static_cast<uint8_t>(x * 60), p[1] = static_cast<uint8_t>(y * 200), p[2] = 7, p[3] = 255;
        }
    std::string file = ::testing::TempDir() + "/round_trip.png";
    std::string error;
    ASSERT_TRUE(WritePng(file, image, &error)) << error;
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Image back = ReadPng(bytes, file);
    EXPECT_EQ(back.width, 4);
    EXPECT_EQ(back.rgba, image.rgba);

    // Halving averages each 2 x 2 block.
    Image half = ScaleImage(image, 2, 1);
    // The left block has reds 0 and 60 in both rows, which average 30; the right has 120 and 180,
    // giving 150. Green is 0 in one row and 200 in the other, hence 100.
    EXPECT_EQ(half.Pixel(0, 0)[0], 30);
    EXPECT_EQ(half.Pixel(1, 0)[0], 150);
    EXPECT_EQ(half.Pixel(0, 0)[1], 100);
    EXPECT_THROW(ReadPng("not a picture", "Broken.png"), AssetError);
    // Writing reports failure by its result and the error text, where reading throws.
    EXPECT_FALSE(WritePng("/nonexistent-folder/x.png", image, &error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
}
