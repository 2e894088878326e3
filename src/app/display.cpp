/*
 * Joins the engine's window to the Display interface that the main loop uses. OpenDisplay opens
 * the window, wraps it in a WindowDisplay that owns it from then on, and gives the engine a
 * renderer pointing at the same window. While the display lives, the engine's Screen also resizes
 * the window through it.
 */
#include "app/display.h"

#include <cstdlib>

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/platform/screen.h"
#include "engine/platform/window.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/image.h"
#include "engine/render/screen_capture.h"

namespace app {

namespace {

/// The engine's window as the app's display.
class WindowDisplay final : public Display {
public:
    explicit WindowDisplay(std::unique_ptr<engine::Window> w, bool vsync) : window(std::move(w)), vsync(vsync) {
        // The lambda keeps `this`, so the destructor has to take it back, and the object must stay
        // at one address, as it does on the heap.
        engine::Screen::SetResizer([this](int width, int height) { window->SetSize(width, height); });
    }
    ~WindowDisplay() override { engine::Screen::SetResizer({}); }

    void PollEvents(const std::function<void(const engine::InputEvent&)>& sink) override { window->PollEvents(sink); }
    void Present() override { window->Present(); }
    bool HasVSync() const override { return vsync; }
    void Resize(ScreenSize size) override { window->SetSize(size.width, size.height); }
    bool WriteScreenshot(const std::filesystem::path& file, std::string& error) override {
        engine::Image shot = engine::CaptureScreen();
        // Zero width marks a capture without a picture, caught here so that WritePng is not asked
        // to write it.
        if (shot.width == 0) {
            error = "nothing has been drawn yet";
            return false;
        }
        return engine::WritePng(file, shot, &error);
    }

    engine::Window& Window() { return *window; }

private:
    std::unique_ptr<engine::Window> window;
    bool vsync;
};

}  // namespace

std::unique_ptr<Display> OpenDisplay(engine::Engine& engine, const DisplayRequest& request, std::string& error) {
    // Pictures without a desktop: the off-screen driver draws with the same GL, into no window.
    if (request.offScreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::WindowOptions options;
    options.width = request.size.width;
    options.height = request.size.height;
    // HasVSync later repeats this choice, so off-screen it answers false and the loop that draws
    // must pace itself.
    options.vsync = !request.offScreen;
    std::unique_ptr<engine::Window> window = engine::Window::Open(options, error);
    if (!window) return nullptr;
    engine::Log::Info("drawing with {}", window->Renderer());
    auto display = std::make_unique<WindowDisplay>(std::move(window), options.vsync);
    engine.SetRenderer(std::make_unique<engine::GLRenderer>(&display->Window()));
    return display;
}

}  // namespace app
