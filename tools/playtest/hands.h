#pragma once

#include "app/setup_values.h"
#include "engine/input/input.h"
#include "script.h"

namespace playtest {

/// What a scripted player can do: send real input events and let frames pass. Nothing else reaches the game.
class Hands {
public:
    virtual ~Hands() = default;
    virtual void Feed(const engine::InputEvent& event) = 0;
    /// Runs one frame of the virtual clock.
    virtual void Frame() = 0;
    virtual app::ScreenSize Screen() const = 0;
    /// The window changes size: the event, and the surface that shots are taken from. No frame passes.
    virtual void Resize(app::ScreenSize size) = 0;
};

// Gestures, each a few frames long. Points are fractions of the screen from its top left.

/// The one button goes down, and a frame passes.
void PressButton(Hands& hands);
/// The one button comes up, and a frame passes.
void ReleaseButton(Hands& hands);
/// Down for a frame, up for a frame.
void TypeKey(Hands& hands, engine::Key key);
/// The pointer goes there, down for a frame, up for a frame.
void Click(Hands& hands, ScreenPoint at);
/// Down at `from`, moving on each of `frames` frames to `to`, then up.
void Drag(Hands& hands, ScreenPoint from, ScreenPoint to, int64_t frames);
/// Focus goes for `frames` frames, then comes back.
void PauseApplication(Hands& hands, int64_t frames);

}  // namespace playtest
