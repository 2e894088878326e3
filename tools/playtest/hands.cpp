/*
 * Turns gestures into input events fed through Hands, with frames run between them so that the
 * game sees each state. Events fed before the same Frame call belong to one step, and a gesture
 * that completes leaves nothing held down.
 */
#include "hands.h"

#include <algorithm>

namespace playtest {

namespace {

using Kind = engine::InputEvent::Kind;

// Scales fractions by the size at the time of the call, so a resize between gestures is followed:
// 0.5 across a 540 wide screen is 270.
engine::InputEvent Pointer(const Hands& hands, Kind kind, ScreenPoint at) {
    app::ScreenSize s = hands.Screen();
    return {kind, engine::Key::None, 0, at.x * static_cast<float>(s.width), at.y * static_cast<float>(s.height)};
}

// The one button of the desktop's keyboard.
constexpr engine::Key kButton = engine::Key::Space;

}  // namespace

void PressButton(Hands& hands) {
    hands.Feed({Kind::KeyDown, kButton});
    hands.Frame();
}

void ReleaseButton(Hands& hands) {
    hands.Feed({Kind::KeyUp, kButton});
    hands.Frame();
}

void TypeKey(Hands& hands, engine::Key key) {
    hands.Feed({Kind::KeyDown, key});
    hands.Frame();
    hands.Feed({Kind::KeyUp, key});
    hands.Frame();
}

void Click(Hands& hands, ScreenPoint at) {
    hands.Feed(Pointer(hands, Kind::PointerMove, at));
    hands.Feed(Pointer(hands, Kind::PointerDown, at));
    hands.Frame();
    hands.Feed(Pointer(hands, Kind::PointerUp, at));
    hands.Frame();
}

void Drag(Hands& hands, ScreenPoint from, ScreenPoint to, int64_t frames) {
    // At least one step, which also keeps the division below from being by zero.
    frames = std::max<int64_t>(frames, 1);
    hands.Feed(Pointer(hands, Kind::PointerMove, from));
    hands.Feed(Pointer(hands, Kind::PointerDown, from));
    hands.Frame();
    for (int64_t i = 1; i <= frames; ++i) {
        // With 4 frames t runs 0.25, 0.5, 0.75, 1, so the last move lands on the end point before
        // the release.
        float t = static_cast<float>(i) / static_cast<float>(frames);
        hands.Feed(Pointer(hands, Kind::PointerMove, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}));
        hands.Frame();
    }
    hands.Feed(Pointer(hands, Kind::PointerUp, to));
    hands.Frame();
}

void PauseApplication(Hands& hands, int64_t frames) {
    hands.Feed({Kind::FocusLost});
    for (int64_t i = 0; i < std::max<int64_t>(frames, 1); ++i) hands.Frame();
    hands.Feed({Kind::FocusGained});
    hands.Frame();
}

}  // namespace playtest
