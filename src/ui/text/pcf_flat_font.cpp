#include "ui/text/pcf_flat_font.h"

#include "ui/text/pcf_font.h"

namespace {
// What the font's rows hold: 16 pixels from one line to the next.
constexpr int kLineHeight = 16;
}  // namespace

int PCFFlatFont::LineHeight() const { return kLineHeight; }

bool PCFFlatFont::Glyph(char32_t codepoint, engine::FlatGlyph& out) const {
    if (auto it = cache.find(codepoint); it != cache.end()) {
        out = it->second;
        return out.advance > 0;
    }
    int cp = static_cast<int>(codepoint);
    // A screen can come up before the game's first frame has read the font.
    if (cp > 0 && cp < PCFFont::kGlyphCount && !font.HasProcessedGlyph(cp)) font.Update();
    int advance = font.GetDWidthForGlyph(cp);
    if (advance <= 0) {
        // Only a font fully read can say a glyph is missing for good.
        if (font.HasProcessedGlyph(cp)) cache[codepoint] = engine::FlatGlyph{};
        return false;
    }
    PCFFont::Rect box = font.GetBBXForGlyph(cp);
    out.width = box.width;
    out.height = box.height;
    out.advance = advance;
    // The box's lower left sits `y` above the baseline, which is `Ascent` below the top of the line.
    out.top = font.Ascent() - (box.y + box.height);
    out.bits.assign(static_cast<size_t>(box.width) * static_cast<size_t>(box.height), 0);
    for (int row = 0; row < box.height; ++row)
        for (int x = 0; x < box.width; ++x)
            out.bits[static_cast<size_t>(row) * static_cast<size_t>(box.width) + static_cast<size_t>(x)] =
                font.IsPointFilledForGlyph(cp, x, box.height - 1 - row);
    cache[codepoint] = out;
    return true;
}
