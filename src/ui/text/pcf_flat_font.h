#pragma once

#include <unordered_map>

#include "engine/ui/flat_canvas.h"

class PCFFont;

/// The game's bitmap font as the flat canvases' glyph source, so that screen text looks like the rest of the game.
class PCFFlatFont final : public engine::FlatFont {
public:
    explicit PCFFlatFont(PCFFont& font) : font(font) {}
    int LineHeight() const override;
    bool Glyph(char32_t codepoint, engine::FlatGlyph& out) const override;

private:
    PCFFont& font;
    /// Glyphs already unpacked; screen text asks for the same few every frame.
    mutable std::unordered_map<char32_t, engine::FlatGlyph> cache;
};
