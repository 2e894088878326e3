#include "engine/platform/window.h"

#include <SDL2/SDL.h>

#include <fmt/format.h>

#include <algorithm>

#include "engine/platform/log.h"
#include "engine/platform/utf8.h"
#include "engine/render/gl_internal.h"

namespace engine {

namespace {

Key ToKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (k - SDLK_0));
    switch (k) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // A phone's back button.
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        default: return Key::None;
    }
}

/// SDL falls back to its off-screen driver when no window system answers. Asked for, that is how pictures are
/// taken without a desktop; not asked for, a player would be left with a game that runs where nobody can see it.
bool FellBackToNoDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcasecmp(driver, "offscreen") != 0) return false;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return !asked || SDL_strcasestr(asked, "offscreen") == nullptr;
}

}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool ownsVideo = false;
    int samples = 0;
    int fingers[16] = {};  ///< SDL finger id by our finger number; 0 for a free slot.

    ~Impl() {
        if (context) {
            SDL_GL_DeleteContext(context);
            gl::ContextDestroyed();
        }
        if (window) SDL_DestroyWindow(window);
        if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    /// Pixels per desktop unit, for turning mouse positions into drawable pixels.
    std::pair<float, float> PixelScale() const {
        int w = 0, h = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        return {w > 0 ? static_cast<float>(dw) / static_cast<float>(w) : 1.0f,
                h > 0 ? static_cast<float>(dh) / static_cast<float>(h) : 1.0f};
    }

    int FingerSlot(SDL_FingerID id, bool claim) {
        // The mouse is finger 0, so touches start at 1.
        for (int i = 1; i < 16; ++i)
            if (fingers[i] == static_cast<int>(id) + 1) return i;
        if (!claim) return -1;
        for (int i = 1; i < 16; ++i)
            if (fingers[i] == 0) {
                fingers[i] = static_cast<int>(id) + 1;
                return i;
            }
        return -1;
    }

    bool Translate(const SDL_Event& e, InputEvent& out);
};

bool Window::Impl::Translate(const SDL_Event& e, InputEvent& out) {
    auto [sx, sy] = PixelScale();
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    switch (e.type) {
        case SDL_QUIT: out.kind = InputEvent::Kind::Quit; return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) return false;
            out.key = ToKey(e.key.keysym.sym);
            out.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            return out.key != Key::None;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also turns touches into mouse clicks; the touch events below already carry them.
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) return false;
            out.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
            out.x = static_cast<float>(e.button.x) * sx;
            out.y = static_cast<float>(e.button.y) * sy;
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            out.kind = InputEvent::Kind::PointerMove;
            out.x = static_cast<float>(e.motion.x) * sx;
            out.y = static_cast<float>(e.motion.y) * sy;
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) return false;
            if (e.type == SDL_FINGERUP) fingers[slot] = 0;
            out.kind = e.type == SDL_FINGERDOWN ? InputEvent::Kind::PointerDown
                       : e.type == SDL_FINGERUP ? InputEvent::Kind::PointerUp
                                                : InputEvent::Kind::PointerMove;
            out.finger = slot;
            out.x = e.tfinger.x * static_cast<float>(dw);
            out.y = e.tfinger.y * static_cast<float>(dh);
            return true;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    out.kind = InputEvent::Kind::Resize;
                    out.x = static_cast<float>(dw);
                    out.y = static_cast<float>(dh);
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST: out.kind = InputEvent::Kind::FocusLost; return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED: out.kind = InputEvent::Kind::FocusGained; return true;
                default: return false;
            }
        default: return false;
    }
}

Window::Window() : impl(std::make_unique<Impl>()) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    std::unique_ptr<Window> w(new Window());
    Impl& impl = *w->impl;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        QuietLibraries quiet;  // The window systems it tries first complain when they are not there.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = fmt::format("no video: {}", SDL_GetError());
            return nullptr;
        }
        impl.ownsVideo = true;
    }
    if (FellBackToNoDisplay()) {
        error =
            "there is no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); to run unseen "
            "without one, ask for it with SDL_VIDEODRIVER=offscreen";
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws multisampled into a picture of its own and copies it here, so the window needs no samples:
    // that way a picture can be read back the same with or without a display. The picture has its own depth too
    // and only its colours are copied, so the window asks for no depth or stencil: a buffer the size of the screen
    // that nothing would ever read.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
    impl.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, flags);
    if (!impl.window) {
        error = fmt::format("no window: {}", SDL_GetError());
        return nullptr;
    }
    {
        QuietLibraries quiet;
        impl.context = SDL_GL_CreateContext(impl.window);
    }
    if (!impl.context) {
        error = fmt::format("no OpenGL ES 3.0: {}", SDL_GetError());
        return nullptr;
    }
    gl::ContextCreated();
    impl.samples = std::max(0, options.samples);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    Log::Info("window {}x{} on {}, {} ({} samples)", options.width, options.height, SDL_GetCurrentVideoDriver(),
              w->Renderer(), w->Samples());
    return w;
}

namespace {

/// Hands on each character of typed text, and the rub-out and Return keys as characters too.
void TypedCharacters(const SDL_Event& e, const std::function<void(const InputEvent&)>& handle) {
    InputEvent out;
    out.kind = InputEvent::Kind::Character;
    if (e.type == SDL_KEYDOWN) {
        if (e.key.keysym.sym == SDLK_BACKSPACE) out.character = U'\b';
        if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) out.character = U'\n';
        if (out.character) handle(out);
        return;
    }
    if (e.type != SDL_TEXTINPUT) return;
    for (char32_t c : DecodeUtf8(e.text.text)) {
        out.character = c;
        handle(out);
    }
}

}  // namespace

void Window::PollEvents(const std::function<void(const InputEvent&)>& handle) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        TypedCharacters(e, handle);
        InputEvent out;
        if (impl->Translate(e, out)) handle(out);
    }
}

void Window::Present() { SDL_GL_SwapWindow(impl->window); }

std::pair<int, int> Window::Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl->window, &w, &h);
    return {w, h};
}

std::pair<int, int> Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl->window, &w, &h);
    return {w, h};
}

void Window::SetSize(int width, int height) { SDL_SetWindowSize(impl->window, width, height); }
void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(impl->window, title.c_str()); }

int Window::Samples() const { return impl->samples; }

std::string Window::Renderer() const {
    const GLubyte* name = glGetString(GL_RENDERER);
    return name ? reinterpret_cast<const char*>(name) : "unknown";
}

}  // namespace engine
