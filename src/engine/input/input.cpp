/*
 * Turns a stream of window events into key, touch, text and focus state that holds still for a
 * whole frame. Feed filters and queues; BeginFrame clears the last frame's one-frame flags, then
 * passes each queued event to Take, which applies it or puts it back in the queue. An event is put
 * back when its key or finger has already changed this frame, so quick taps are not lost between
 * two frames.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

// Indexed by the Key value, so the order must match the enum: "A" is entry 10 and "Digit0" entry
// 36.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "None",   "Space",  "Escape", "Enter",  "Up",     "Down",   "Left",   "Right",  "Tab",    "Backspace", "A", "B",
    "C",      "D",      "E",      "F",      "G",      "H",      "I",      "J",      "K",      "L",         "M", "N",
    "O",      "P",      "Q",      "R",      "S",      "T",      "U",      "V",      "W",      "X",         "Y", "Z",
    "Digit0", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // The casts matter because tolower is undefined for a negative char. Names of different
    // lengths compare unequal.
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

bool IsKeyEvent(const InputEvent& e) {
    return e.kind == InputEvent::Kind::KeyDown || e.kind == InputEvent::Kind::KeyUp;
}

bool IsPointerEvent(const InputEvent& e) {
    return e.kind == InputEvent::Kind::PointerDown || e.kind == InputEvent::Kind::PointerUp ||
           e.kind == InputEvent::Kind::PointerMove;
}

}  // namespace

std::string_view KeyName(Key key) {
    size_t i = static_cast<size_t>(key);
    return i < kKeyCount ? kKeyNames[i] : kKeyNames[0];
}

std::optional<Key> KeyFromName(std::string_view name) {
    // Starts at 1 so that "None" is not found as a key.
    for (size_t i = 1; i < kKeyCount; ++i)
        if (SameIgnoringCase(kKeyNames[i], name)) return static_cast<Key>(i);
    return std::nullopt;
}

bool IsPlayerKey(Key key) {
    switch (key) {
        case Key::Space:
        case Key::Escape:
        case Key::Enter:
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right: return true;
        default: return false;
    }
}

Input::Input() = default;
Input::~Input() = default;

void Input::Feed(const InputEvent& event) {
    if (IsKeyEvent(event)) {
        // Index would turn an out-of-range key into entry 0, so such events stop here.
        if (event.key == Key::None || static_cast<size_t>(event.key) >= kKeyCount) return;
        if (!developerKeys && !IsPlayerKey(event.key)) return;
    }
    if (IsPointerEvent(event) && event.finger < 0) return;
    queue.push_back(event);
}

void Input::BeginFrame() {
    EndLastFrame();
    // Take adds postponed events to the queue while the loop reads the other vector, so the loop's
    // iterators stay valid. Postponed events also end up ahead of anything fed later.
    std::swap(queue, taking);
    queue.clear();
    for (const InputEvent& e : taking) Take(e);
    taking.clear();
}

void Input::EndLastFrame() {
    keyDown.fill(false);
    keyUp.fill(false);
    keyChanged.fill(false);
    typed.clear();
    fingersChanged.clear();
    fingersWaiting.clear();
    // Lifted touches were visible for one frame. They must go before the loop below, which would
    // turn them into Stationary and make the finger look held.
    std::erase_if(touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.delta = Vec2(0.0f);
    }
}

// Example for one finger with down, move, up and move in one batch: the down and first move apply,
// the up waits because the finger has changed, and the last move waits behind the up. Both waiting
// events apply next frame.
bool Input::MustWait(const InputEvent& e) const {
    if (IsKeyEvent(e)) return keyChanged[Index(e.key)];
    if (!IsPointerEvent(e)) return false;
    // A move may follow its own touch-down; it waits only behind an event that is already waiting.
    const std::vector<int>& blocking = e.kind == InputEvent::Kind::PointerMove ? fingersWaiting : fingersChanged;
    return std::ranges::find(blocking, e.finger) != blocking.end();
}

void Input::Take(const InputEvent& e) {
    if (MustWait(e)) {
        // Everything after it for the same key or finger waits too, so their order holds.
        if (IsPointerEvent(e) && std::ranges::find(fingersWaiting, e.finger) == fingersWaiting.end())
            fingersWaiting.push_back(e.finger);
        queue.push_back(e);
        return;
    }
    switch (e.kind) {
        case InputEvent::Kind::KeyDown: ApplyKey(e.key, true); break;
        case InputEvent::Kind::KeyUp: ApplyKey(e.key, false); break;
        case InputEvent::Kind::PointerDown:
        case InputEvent::Kind::PointerUp:
        case InputEvent::Kind::PointerMove: ApplyPointer(e); break;
        case InputEvent::Kind::Resize:
            // A size below one pixel is ignored, and the last usable size stays.
            if (e.x >= 1.0f && e.y >= 1.0f) {
                screenWidth = static_cast<int>(e.x);
                screenHeight = static_cast<int>(e.y);
            }
            break;
        case InputEvent::Kind::FocusLost: ApplyFocus(true); break;
        case InputEvent::Kind::FocusGained: ApplyFocus(false); break;
        case InputEvent::Kind::Quit: quitRequested = true; break;
        // Characters never wait and skip the player-key filter in Feed, so letters can be typed
        // while letter keys are dropped.
        case InputEvent::Kind::Character: typed.push_back(e.character); break;
    }
}

void Input::ApplyKey(Key key, bool down) {
    size_t i = Index(key);
    // Held keys repeat their KeyDown; that is no new press.
    if (keyHeld[i] == down) return;
    keyHeld[i] = down;
    (down ? keyDown : keyUp)[i] = true;
    // Reached only on a real change, so a repeated KeyDown does not hold back a release in the
    // same batch.
    keyChanged[i] = true;
}

void Input::ApplyPointer(const InputEvent& e) {
    Vec2 at(e.x, e.y);
    // Set before looking for a touch, so the position follows a mouse with no button pressed.
    if (e.finger == 0) pointerPosition = at;
    Touch* touch = FindTouchMutable(e.finger);
    switch (e.kind) {
        case InputEvent::Kind::PointerDown:
            if (touch) return;
            touches.push_back({e.finger, TouchPhase::Began, at, Vec2(0.0f)});
            fingersChanged.push_back(e.finger);
            break;
        case InputEvent::Kind::PointerUp:
            if (!touch || touch->phase == TouchPhase::Ended) return;
            if (touch->phase != TouchPhase::Began) touch->delta += at - touch->position;
            touch->position = at;
            touch->phase = TouchPhase::Ended;
            fingersChanged.push_back(e.finger);
            break;
        default:
            if (!touch || touch->phase == TouchPhase::Ended || at == touch->position) return;
            // Moves add up: from x 10 to 13 to 18 in one frame gives a delta of 8. A touch that
            // began this frame takes the new position but stays Began with zero delta, so the
            // press is still seen.
            if (touch->phase != TouchPhase::Began) {
                touch->delta += at - touch->position;
                touch->phase = TouchPhase::Moved;
            }
            touch->position = at;
            break;
    }
}

void Input::ApplyFocus(bool lost) {
    if (lost) {
        // The system keeps the key and button releases that happen while we are away: let go of everything now,
        // or the figure would walk on by itself when the player comes back.
        for (size_t i = 1; i < kKeyCount; ++i)
            if (keyHeld[i]) Take({InputEvent::Kind::KeyUp, static_cast<Key>(i)});
        for (size_t i = 0; i < touches.size(); ++i) {
            const Touch t = touches[i];
            if (t.phase != TouchPhase::Ended)
                Take({InputEvent::Kind::PointerUp, Key::None, t.id, t.position.x, t.position.y});
        }
    }
    // Repeated focus events reach the listener once. The flag is set first, so IsPaused already
    // agrees when the listener runs.
    if (paused == lost) return;
    paused = lost;
    if (pauseListener) pauseListener(paused);
}

// The pointer leads into the touches vector and may dangle once a touch is added or removed, so do
// not keep it across BeginFrame.
Touch* Input::FindTouchMutable(int id) {
    auto it = std::ranges::find(touches, id, &Touch::id);
    return it == touches.end() ? nullptr : &*it;
}

const Touch* Input::FindTouch(int id) const { return const_cast<Input*>(this)->FindTouchMutable(id); }

// False already in the frame of the lift, when the touch is still listed as Ended and GetPointerUp
// is true.
bool Input::GetPointer() const {
    const Touch* t = FindTouch(0);
    return t && t->phase != TouchPhase::Ended;
}

bool Input::GetPointerDown() const {
    const Touch* t = FindTouch(0);
    return t && t->phase == TouchPhase::Began;
}

bool Input::GetPointerUp() const {
    const Touch* t = FindTouch(0);
    return t && t->phase == TouchPhase::Ended;
}

}  // namespace engine
