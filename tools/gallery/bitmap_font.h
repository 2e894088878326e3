#pragma once

#include <string_view>

#include "engine/render/image.h"

namespace gallery {

/// Writes `text` in a 5 x 7 pixel font, each font pixel `scale` pixels wide, with its top left at (x, y).
/// Letters are shown in capitals; characters the font lacks are left as gaps.
void DrawText(engine::Image& image, std::string_view text, int x, int y, int scale, const engine::Color& color);
/// Width in pixels that `DrawText` would take.
int TextWidth(std::string_view text, int scale);

}  // namespace gallery
