#pragma once

#include "engine/render/image.h"

namespace engine {

/// The last frame the renderer drew, as it appears on screen (top row first); empty before the first.
Image CaptureScreen();

}  // namespace engine
