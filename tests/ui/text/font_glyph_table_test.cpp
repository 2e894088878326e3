#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/assets/resources.h"
#include "ui/text/font_test_support.h"
#include "ui/text/pcf_font.h"

namespace {

/// One glyph as the file's text spells it, read the plain way: its lines after `ENCODING cp`.
struct FileGlyph {
    int advance = 0;
    PCFFont::Rect box;
    std::vector<std::string> rows;  ///< Hexadecimal, top row first.
};

FileGlyph FindInText(const std::string& text, int codepoint) {
    FileGlyph g;
    size_t at = text.find("\nENCODING " + std::to_string(codepoint) + "\n");
    if (at == std::string::npos) return g;
    std::istringstream lines(text.substr(at + 1, text.find("ENDCHAR", at) - at - 1));
    std::string word;
    while (lines >> word) {
        if (word == "DWIDTH") lines >> g.advance;
        if (word == "BBX") lines >> g.box.width >> g.box.height >> g.box.x >> g.box.y;
        if (word == "BITMAP")
            while (lines >> word) g.rows.push_back(word);
    }
    return g;
}

bool FilledInText(const FileGlyph& g, int x, int y) {
    const std::string& row = g.rows[static_cast<size_t>(g.box.height - 1 - y)];
    int digit = std::stoi(row.substr(static_cast<size_t>(x / 4), 1), nullptr, 16);
    return (digit >> (3 - x % 4) & 1) != 0;
}

}  // namespace

// The font keeps its glyphs packed a bit a pixel; every answer must still be the file's, in every script the game
// writes in, for glyphs of every width.
TEST(FontGlyphTable, AnswersAsTheFileSpellsIt) {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    std::ifstream in(std::string(WENDLE_ASSET_DIR) + "/Fonts/PCFFontFile.bdf", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    PCFFont font;
    font.Update();

    const int codepoints[] = {'0', '9', 'A', 'g', 'W', '@', 0xE9, 0x416, 0x3B1, 0x3042, 0x4E2D, 0xAC00, 0x2192, 0xFF01};
    for (int cp : codepoints) {
        FileGlyph expected = FindInText(text, cp);
        ASSERT_FALSE(expected.rows.empty()) << "the file defines " << cp;
        EXPECT_EQ(font.GetDWidthForGlyph(cp), expected.advance) << cp;
        ASSERT_EQ(font.GetBBXForGlyph(cp), expected.box) << cp;
        for (int y = -1; y <= expected.box.height; ++y)
            for (int x = -1; x <= expected.box.width; ++x) {
                bool inside = x >= 0 && y >= 0 && x < expected.box.width && y < expected.box.height;
                ASSERT_EQ(font.IsPointFilledForGlyph(cp, x, y), inside && FilledInText(expected, x, y))
                    << cp << " at " << x << ", " << y;
            }
    }

    // Every glyph the file starts is defined, in ascending order, since the file has no damaged one.
    std::vector<int> defined = font.DefinedGlyphs();
    size_t started = 0;
    for (size_t at = text.find("STARTCHAR"); at != std::string::npos; at = text.find("STARTCHAR", at + 1)) ++started;
    EXPECT_EQ(defined.size(), started);
    EXPECT_TRUE(std::is_sorted(defined.begin(), defined.end()));
}

TEST(FontGlyphTable, TheLaterOfTwoGlyphsWithOneCodePointCounts) {
    PCFFont font;
    font.ReadFile(font_test::MakeBdf({{'A', {"#......."}, 5}, {'B', {"##......"}, 6}, {'A', {".#......"}, 7}}));
    EXPECT_EQ(font.GetDWidthForGlyph('A'), 7);
    EXPECT_FALSE(font.IsPointFilledForGlyph('A', 0, 0));
    EXPECT_TRUE(font.IsPointFilledForGlyph('A', 1, 0));
    EXPECT_TRUE(font.IsPointFilledForGlyph('B', 1, 0));
    EXPECT_EQ(font.DefinedGlyphs(), (std::vector<int>{'A', 'B'}));
}

// A damaged glyph between two good ones must not shift the pixels of the one after it.
TEST(FontGlyphTable, ADamagedGlyphLeavesItsNeighboursWhole) {
    std::string file = font_test::MakeBdf({{'A', {"#......."}, 5}, {'B', {"##......"}, 6}, {'C', {"###....."}, 7}});
    file.replace(file.find("DWIDTH 6"), 8, "DWIDTH x");
    PCFFont font;
    font.ReadFile(file);
    EXPECT_EQ(font.DefinedGlyphs(), (std::vector<int>{'A', 'C'}));
    EXPECT_EQ(font.GetBBXForGlyph('B'), PCFFont::Rect{});
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(font.IsPointFilledForGlyph('A', x, 0), x < 1) << x;
        EXPECT_EQ(font.IsPointFilledForGlyph('C', x, 0), x < 3) << x;
    }
}
