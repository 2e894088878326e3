/*
 * Draws text straight into an image's pixels with a built-in font of five by seven cells, and
 * measures how wide that text will be. The glyph table is constant and nothing is kept between
 * calls, so measuring and drawing may come in either order. Both work from the same fixed advance
 * per byte of text, which is what keeps a measured width in step with the drawn one. Drawing looks
 * each byte up in the table and turns each inked cell into a square block of pixels.
 */
#include "bitmap_font.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace gallery {

namespace {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
// Five cells of glyph and one blank cell, so neighbouring letters don't touch.
constexpr int kAdvance = kGlyphWidth + 1;

// Every row string must hold five characters, because DrawText indexes the columns without
// checking the length.
struct Glyph {
    char c;
    const char* rows[kGlyphHeight];
};

// Each row is five cells, '#' for ink.
constexpr Glyph kGlyphs[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'/', {"    #", "    #", "   # ", "  #  ", " #   ", "#    ", "#    "}},
    {'_', {"     ", "     ", "     ", "     ", "     ", "     ", "#####"}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    {'!', {"  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "}},
};

// Scans the table in order, folding lower case to upper since only capitals are stored. The cast
// to unsigned char matters: toupper is undefined for negative values, which a plain char above 127
// can have.
const Glyph* Find(char c) {
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : kGlyphs)
        if (g.c == upper) return &g;
    // A space ends here too, as it has no entry in the table.
    return nullptr;
}

}  // namespace

// The blank cell after the last character is not counted: two characters at scale 2 give (2 * 6 -
// 1) * 2 = 22 pixels. Characters without a glyph count in full, as DrawText leaves room for them.
int TextWidth(std::string_view text, int scale) {
    return text.empty() ? 0 : (static_cast<int>(text.size()) * kAdvance - 1) * scale;
}

// The point (x, y) is the corner of the first glyph's cell with the smallest coordinates. A scale
// of zero or less draws nothing.
void DrawText(engine::Image& image, std::string_view text, int x, int y, int scale, const engine::Color& color) {
    // Clamping first keeps an out-of-range colour from wrapping round in the byte; 0.5 becomes
    // 127.5 and rounds to 128.
    auto channel = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    // The colour's own alpha is ignored: ink is written opaque.
    const uint8_t ink[4] = {channel(color.r), channel(color.g), channel(color.b), 255};
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph* g = Find(text[i]);
        // Skipping still leaves a gap, because the position comes from the index and not from a
        // running cursor.
        if (!g) continue;
        // With x = 10 and scale 2, the third character starts at 10 + 2 * 6 * 2 = 34.
        int left = x + static_cast<int>(i) * kAdvance * scale;
        for (int row = 0; row < kGlyphHeight; ++row)
            for (int col = 0; col < kGlyphWidth; ++col) {
                if (g->rows[row][col] != '#') continue;
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx) {
                        int px = left + col * scale + dx, py = y + row * scale + dy;
                        // Clipping is per pixel, so a label hanging over an edge is cut there and
                        // the rest still appears.
                        if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
                        // Overwrites all four channels without blending; cells without ink keep
                        // the picture beneath.
                        std::copy(ink, ink + 4, image.Pixel(px, py));
                    }
            }
    }
}

}  // namespace gallery
