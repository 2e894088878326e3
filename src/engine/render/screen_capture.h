#pragma once

#include "engine/render/image.h"

namespace engine {

/// The frame just drawn, as it appears on screen (top row first). Call it before the window presents the frame.
Image CaptureScreen();

}  // namespace engine
