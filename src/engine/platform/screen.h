#pragma once

#include <utility>

namespace engine {

/// The ways up the screen may turn to. A phone follows them as it is turned; the desktop window keeps to them by
/// its shape, so with both landscape ways off it stays taller than wide.
struct ScreenOrientations {
    bool portrait = true;
    bool portraitUpsideDown = true;
    bool landscapeLeft = true;
    bool landscapeRight = true;
    bool operator==(const ScreenOrientations&) const = default;
};

class Screen {
public:
    static void SetAutorotation(const ScreenOrientations& allowed) { orientations = allowed; }
    static const ScreenOrientations& Autorotation() { return orientations; }
    /// The size a window of `width` by `height` should have to keep to the allowed ways up: turned a quarter when
    /// its shape is one they rule out, else as it is.
    static std::pair<int, int> FittingSize(int width, int height);

private:
    static inline ScreenOrientations orientations;
};

}  // namespace engine
