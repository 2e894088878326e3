#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace engine {

/// The keys the game knows. Only Space, Escape, Enter and the arrow keys reach the game unless started with --dev.
enum class Key : uint8_t {
    None,
    Space,
    Escape,
    Enter,
    Up,
    Down,
    Left,
    Right,
    Tab,
    Backspace,
    // Developer keys, letters and digits.
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
};

/// One thing that happened at the window: from SDL in the game, from the script in playtest.
struct InputEvent {
    enum class Kind : uint8_t {
        KeyDown,
        KeyUp,
        PointerDown,  ///< Left mouse button or a finger; `finger` 0 is the mouse or first finger.
        PointerUp,
        PointerMove,
        Resize,     ///< `x`, `y` are the new size in pixels.
        FocusLost,  ///< The application's pause.
        FocusGained,
        Quit,
        Character,  ///< One character typed, `character`: "\b" for a rub-out, "\n" for Return.
    };
    Kind kind = Kind::KeyDown;
    Key key = Key::None;
    int finger = 0;
    float x = 0.0f;  ///< Pixels from the left.
    float y = 0.0f;  ///< Pixels from the top.
    char32_t character = 0;
};

inline constexpr size_t kKeyCount = static_cast<size_t>(Key::Digit9) + 1;

/// "Space", "Escape", "A", "Digit7"...; "None" for anything else.
std::string_view KeyName(Key key);
/// The key of that name, any case; nothing for an unknown name or "None".
std::optional<Key> KeyFromName(std::string_view name);
/// Space, Escape, Enter and the arrows: what a player's keyboard may send without --dev.
bool IsPlayerKey(Key key);

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended };

/// A finger on the screen this frame. The left mouse button is finger 0.
struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0.0f};  ///< Pixels from the top left.
    Vec2 delta{0.0f};     ///< Pixels moved since the last frame; zero as it touches down.
};

/// Keys, pointer and touches as the game sees them this frame. Events are queued by `Feed` and take effect at the
/// next `BeginFrame`. Each key and each finger changes at most once a frame, so a press and release that arrive
/// together still read as a press this frame and a release the next.
class Input {
public:
    /// Whether the pointer's pixel lies on the interface; the canvas sets it.
    using InterfaceHitTest = std::function<bool(Vec2 pixel)>;
    using PauseListener = std::function<void(bool paused)>;

    Input();
    ~Input();

    /// Queues an event for the next frame. Key events other than the player's keys are dropped unless developer
    /// keys are on.
    void Feed(const InputEvent& event);
    /// Takes the queued events into this frame's state.
    void BeginFrame();

    /// Lets every key through, as with --dev.
    void SetDeveloperKeys(bool enabled) { developerKeys = enabled; }
    bool DeveloperKeys() const { return developerKeys; }

    bool GetKey(Key key) const { return !KeyboardTaken() && keyHeld[Index(key)]; }
    bool GetKeyDown(Key key) const { return !KeyboardTaken() && keyDown[Index(key)]; }
    bool GetKeyUp(Key key) const { return !KeyboardTaken() && keyUp[Index(key)]; }

    /// A full-screen overlay that is not the game's own (an advert) takes the keyboard while it is up: every key
    /// reads as up until each taker has given it back. Pointers still reach the interface, which the overlay covers.
    void TakeKeyboard() { ++keyboardTakers; }
    void ReturnKeyboard() {
        if (keyboardTakers > 0) --keyboardTakers;
    }
    bool KeyboardTaken() const { return keyboardTakers > 0; }

    /// Finger 0: the left mouse button or the first finger. Its position follows the mouse even when not pressed.
    Vec2 PointerPosition() const { return pointerPosition; }
    bool GetPointer() const;
    bool GetPointerDown() const;
    bool GetPointerUp() const;

    /// Fingers down this frame, and those lifted this frame with the phase Ended, in the order they touched.
    const std::vector<Touch>& Touches() const { return touches; }
    const Touch* FindTouch(int id) const;

    void SetInterfaceHitTest(InterfaceHitTest test) { interfaceHitTest = std::move(test); }
    bool IsOverInterface(Vec2 pixel) const { return interfaceHitTest && interfaceHitTest(pixel); }
    bool IsPointerOverInterface() const { return IsOverInterface(pointerPosition); }

    /// Pixels, from the last Resize event; zero until there is one.
    int ScreenWidth() const { return screenWidth; }
    int ScreenHeight() const { return screenHeight; }

    /// The application's pause: focus lost. The listener hears each change, in the frame it takes effect.
    bool IsPaused() const { return paused; }
    void SetPauseListener(PauseListener listener) { pauseListener = std::move(listener); }

    /// The characters typed this frame, for a text field; they reach no key.
    std::u32string_view Typed() const { return typed; }

    /// The window was closed or the system asked the program to end.
    bool QuitRequested() const { return quitRequested; }

private:
    static size_t Index(Key key) { return static_cast<size_t>(key) < kKeyCount ? static_cast<size_t>(key) : 0; }
    void EndLastFrame();
    /// Applies the event now, or keeps it for the next frame when its key or finger already changed this frame.
    void Take(const InputEvent& event);
    bool MustWait(const InputEvent& event) const;
    void ApplyKey(Key key, bool down);
    void ApplyPointer(const InputEvent& event);
    void ApplyFocus(bool lost);
    Touch* FindTouchMutable(int id);

    std::vector<InputEvent> queue;
    std::vector<InputEvent> taking;  ///< The queue being applied; kept to reuse its buffer.
    std::array<bool, kKeyCount> keyHeld{};
    std::array<bool, kKeyCount> keyDown{};
    std::array<bool, kKeyCount> keyUp{};
    std::array<bool, kKeyCount> keyChanged{};  ///< Pressed or released this frame; later events wait.
    std::vector<int> fingersChanged;           ///< Touched down or lifted this frame.
    std::vector<int> fingersWaiting;           ///< Have an event kept for the next frame.
    std::vector<Touch> touches;
    Vec2 pointerPosition{0.0f};
    int screenWidth = 0;
    int screenHeight = 0;
    bool developerKeys = false;
    int keyboardTakers = 0;
    bool paused = false;
    bool quitRequested = false;
    std::u32string typed;
    InterfaceHitTest interfaceHitTest;
    PauseListener pauseListener;
};

}  // namespace engine
