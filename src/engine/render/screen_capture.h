#pragma once

#include "engine/render/image.h"

namespace engine {

/// The last frame the renderer drew, as it appears on screen (top row first); empty before the first.
Image CaptureScreen();

class RenderTexture;

/// What has been drawn into `texture`, its rows bottom first as the graphics side holds them. Without a GL context
/// nothing was ever drawn, so it reads as transparent black.
Image ReadRenderTexture(const RenderTexture& texture);

}  // namespace engine
