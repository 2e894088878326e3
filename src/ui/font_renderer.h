#pragma once

#include <string>

#include "engine/scene/component.h"

// Not built yet: 3D text. Only what the game controller sets so far: a literal text, kept until it can be drawn.
class FontRenderer final : public engine::Component {
public:
    static void Describe(engine::Type<FontRenderer>& type) { type.Field("text", &FontRenderer::text); }

    /// Shows a literal text in place of a translation; an empty text shows nothing.
    void SetActualText(const std::string& value) { text = value; }

    std::string text;
};
