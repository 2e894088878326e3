#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/input/input.h"

namespace engine {

struct WindowOptions {
    std::string title = "Wendle Jinks";
    int width = 540;  ///< Portrait, as on a phone; any size works.
    int height = 960;
    bool resizable = true;
    int samples = 4;  ///< Multisampling of what the renderer draws; 0 for none.
    bool vsync = true;
};

/// The desktop window and its OpenGL ES 3.0 context. It runs on a display or, under SDL_VIDEODRIVER=offscreen,
/// with none at all.
class Window {
public:
    /// A window with a current GL context, or nullptr with `error` saying why (no video, no GL ES 3.0).
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Hands every waiting event, as the game sees events, to `handle`.
    void PollEvents(const std::function<void(const InputEvent&)>& handle);
    /// Shows the frame just drawn. Read pixels back before this, not after.
    void Present();

    /// In the desktop's units, which on a high-density screen are fewer than pixels.
    std::pair<int, int> Size() const;
    /// In pixels: what GL draws into.
    std::pair<int, int> DrawableSize() const;
    void SetSize(int width, int height);
    void SetTitle(const std::string& title);
    /// Samples per pixel asked of the renderer; it uses as many of them as GL offers.
    int Samples() const;
    /// The GL driver's own name for itself, for the log.
    std::string Renderer() const;

private:
    Window();
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
