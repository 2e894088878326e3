#pragma once

#include "app/setup.h"

namespace app {

/// Opens the window and plays until it is closed: window events into the input, one engine frame per screen
/// refresh. Returns the exit status: 0 on a clean quit, 1 when there is no GL.
int RunGame(const Setup& setup);

/// Frames a second the loop sleeps to for the game's target rate (0 for none), or 0 to leave the pace to vsync. A
/// rate above the screen's cannot be had, so it is the screen's.
int PacedFrameRate(int target, bool vsync);

}  // namespace app
