#pragma once

#include "app/setup.h"

namespace app {

/// Opens the window and plays until it is closed: window events into the input, one engine frame per screen
/// refresh. Returns the exit status: 0 on a clean quit, 1 when there is no GL.
int RunGame(const Setup& setup);

}  // namespace app
