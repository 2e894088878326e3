// Small pictures written by hand, pixel by pixel.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/texture.h"

using namespace engine;

TEST(AuthoredTexture, ReadsRowsTopFirstInGreysAndColours) {
    auto t = ParseTexture(R"({
        // A grey ramp over a red and a see-through blue.
        "smooth": false,
        "pixels": [[0, 0.5, 1], ["#ff0000", "#0000ff80", 0.25]]
    })",
                          "Textures/Test.texture");
    // Fatal, because the pixel reads below rely on these dimensions.
    ASSERT_EQ(t->Width(), 3);
    ASSERT_EQ(t->Height(), 2);
    EXPECT_FALSE(t->Smooth());
    const Image& image = t->GetImage();
    // Row 0 is the first row of the text. Greys scale to bytes and round to the nearest: 0.5 * 255
    // = 127.5 becomes 128, and 0.25 * 255 = 63.75 becomes 64. Alpha is 255 unless a colour has a
    // fourth pair of digits, as in the see-through blue.
    const struct {
        int x, y;
        uint8_t rgba[4];
    } cases[] = {
        {0, 0, {0, 0, 0, 255}},   {1, 0, {128, 128, 128, 255}}, {2, 0, {255, 255, 255, 255}},
        {0, 1, {255, 0, 0, 255}}, {1, 1, {0, 0, 255, 128}},     {2, 1, {64, 64, 64, 255}},
    };
    for (const auto& c : cases)
        for (int i = 0; i < 4; ++i) EXPECT_EQ(image.Pixel(c.x, c.y)[i], c.rgba[i]) << c.x << "," << c.y << " " << i;
    EXPECT_TRUE(ParseTexture(R"({"pixels": [[1]]})", "Textures/White.texture")->Smooth()) << "smooth by default";
}

TEST(AuthoredTexture, BrokenFilesNameTheFileAndTheField) {
    // The first row sets the width, so a shorter second row is the one blamed. Places are given as
    // row, then column, both counted from 0.
    const struct {
        const char* text;
        const char* where;
    } cases[] = {
        {R"({"smooth": true})", "expected 'pixels'"},
        {R"({"pixels": []})", "pixels: expected a list of rows"},
        {R"({"pixels": [[0, 1], [1]]})", "pixels[1]: expected 2 pixels"},
        {R"({"pixels": [[1.5]]})", "pixels[0][0]: expected a grey from 0 to 1"},
        {R"({"pixels": [["white"]]})", "pixels[0][0]: expected a grey"},
        {R"({"pixels": [[1]], "wrap": "repeat"})", "wrap: unknown field"},
    };
    for (const auto& c : cases) {
        // Only AssetError counts as a proper refusal; any other exception escapes the handler and
        // fails the test.
        try {
            ParseTexture(c.text, "Textures/Broken.texture");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const AssetError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find("Textures/Broken.texture"), std::string::npos) << message;
            EXPECT_NE(message.find(c.where), std::string::npos) << message;
        }
    }
}
