/*
 * Swaps a window's sides when only the other shape is allowed.
 */
#include "engine/platform/screen.h"

namespace engine {

std::pair<int, int> Screen::FittingSize(int width, int height) {
    const bool portraitOk = orientations.portrait || orientations.portraitUpsideDown;
    const bool landscapeOk = orientations.landscapeLeft || orientations.landscapeRight;
    // With only portrait ways on, 1280 by 720 becomes 720 by 1280.
    if (width > height && !landscapeOk && portraitOk) return {height, width};
    if (height > width && !portraitOk && landscapeOk) return {height, width};
    return {width, height};
}

}  // namespace engine
