#pragma once

#include <cstdint>

#include "engine/render/image.h"

namespace engine {

/// The last frame the renderer drew, as it appears on screen (top row first); empty before the first.
Image CaptureScreen();

class RenderTexture;

/// What has been drawn into `texture`, its rows bottom first as the graphics side holds them. Without a GL context
/// nothing was ever drawn, so it reads as transparent black.
Image ReadRenderTexture(const RenderTexture& texture);
/// The same into `rgba`, which holds the texture's width x height x 4 bytes: nothing is allocated, so a reader that
/// keeps its buffers can read a frame at a time in play.
void ReadRenderTextureInto(const RenderTexture& texture, uint8_t* rgba);

}  // namespace engine
