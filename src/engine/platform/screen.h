#pragma once

#include <functional>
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

    /// Asks the display for a screen of `width` by `height` pixels. A desktop window takes that size; a display
    /// that cannot change size, or none at all, ignores it. The new size reaches the game with the next frame.
    static void SetResolution(int width, int height) {
        if (resize) resize(width, height);
    }
    /// How the display that is open takes `SetResolution`; an empty function once it closes.
    static void SetResizer(std::function<void(int, int)> resizer) { resize = std::move(resizer); }

private:
    static inline ScreenOrientations orientations;
    static inline std::function<void(int, int)> resize;
};

}  // namespace engine
