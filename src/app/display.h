#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/setup_values.h"

namespace engine {
class Engine;
struct InputEvent;
}  // namespace engine

namespace app {

/// Where frames go: the game's window, or playtest's off-screen surface, with its GL ES context.
class Display {
public:
    virtual ~Display() = default;

    /// Hands every window event since the last call to `sink`, in order.
    virtual void PollEvents(const std::function<void(const engine::InputEvent&)>& sink) = 0;
    /// Shows what the frame drew.
    virtual void Present() = 0;
    /// Whether Present waits for the screen's refresh; if not, the main loop paces itself.
    virtual bool HasVSync() const = 0;
    /// Gives the drawing surface a new size in pixels; playtest's windowless resize.
    virtual void Resize(ScreenSize size) = 0;
    /// Writes the frame drawn last as a PNG; false with the reason in `error` when it cannot.
    virtual bool WriteScreenshot(const std::filesystem::path& file, std::string& error) = 0;
};

struct DisplayRequest {
    ScreenSize size;
    bool offScreen = false;  ///< No window on the desktop: playtest's pictures.
};

/// Opens the window or surface and its GL context and gives the engine its renderer. Nothing, with the reason in
/// `error`, where there is no GL.
std::unique_ptr<Display> OpenDisplay(engine::Engine& engine, const DisplayRequest& request, std::string& error);

}  // namespace app
