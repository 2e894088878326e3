#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/math.h"

namespace engine {

/// The keys the game knows. Only Space, Escape and the navigation keys reach the game unless started with --dev.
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
    };
    Kind kind = Kind::KeyDown;
    Key key = Key::None;
    int finger = 0;
    float x = 0.0f;  ///< Pixels from the left.
    float y = 0.0f;  ///< Pixels from the top.
};

/// Keys, pointer and touches as the game sees them this frame.
class Input {
public:
    Input();
    ~Input();

    /// Queues an event for the next frame.
    void Feed(const InputEvent& event);
    /// Takes the queued events into this frame's state.
    void BeginFrame();
};

}  // namespace engine
