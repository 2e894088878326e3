/*
 * Feeds hand-made events to Input and checks what a game reads after each frame: keys, touches,
 * the pointer, screen size, quit and pause. Most of the tests that span frames hold them in
 * tables, where RunFrame feeds a row's events and the getters are then compared with the row. Each
 * table case starts with a new Input, so state carries over between the frames of a case but not
 * between cases. The last test uses an Engine's own Input, to see pauses reach a component in the
 * scene.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/scene.h"

using namespace engine;
using Kind = InputEvent::Kind;

namespace {

InputEvent KeyDown(Key k) { return {Kind::KeyDown, k}; }
InputEvent KeyUp(Key k) { return {Kind::KeyUp, k}; }
InputEvent Finger(Kind kind, float x, float y, int finger = 0) { return {kind, Key::None, finger, x, y}; }
InputEvent Event(Kind kind) { return {kind}; }

// The getters are only compared after BeginFrame, which turns the fed events into the state of the
// frame. An empty list is still a frame of its own: it lets a change held back earlier come
// through, and ends the one-frame down and up flags.
void RunFrame(Input& input, const std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) input.Feed(e);
    input.BeginFrame();
}

}  // namespace

// A key shows one change per frame, and the changes that do not fit wait in order for later
// frames. Down, up, down, up fed at once therefore takes four frames to play out: pressed,
// released, pressed, released. Losing focus counts as a release, so the real key-up that arrives
// afterwards reports nothing more.
TEST(Input, KeysChangeAtMostOnceAFrameSoQuickTapsAreNotLost) {
    struct Frame {
        std::vector<InputEvent> events;
        // Expected after BeginFrame: down and up last for the single frame of the change, while
        // held stays set until the release is shown.
        bool held, down, up;
    };
    const InputEvent d = KeyDown(Key::Space), u = KeyUp(Key::Space);
    const struct {
        const char* name;
        std::vector<Frame> frames;
    } cases[] = {
        {"held over frames", {{{d}, 1, 1, 0}, {{}, 1, 0, 0}, {{u}, 0, 0, 1}, {{}, 0, 0, 0}}},
        {"pressed and released in one frame", {{{d, u}, 1, 1, 0}, {{}, 0, 0, 1}, {{}, 0, 0, 0}}},
        {"released and pressed again in one frame", {{{d}, 1, 1, 0}, {{u, d}, 0, 0, 1}, {{}, 1, 1, 0}}},
        {"two taps in one frame", {{{d, u, d, u}, 1, 1, 0}, {{}, 0, 0, 1}, {{}, 1, 1, 0}, {{}, 0, 0, 1}}},
        {"a tap waits behind a tap", {{{d, u}, 1, 1, 0}, {{d, u}, 0, 0, 1}, {{}, 1, 1, 0}, {{}, 0, 0, 1}}},
        {"repeats are no new press", {{{d}, 1, 1, 0}, {{d, d}, 1, 0, 0}}},
        {"a release without a press", {{{u}, 0, 0, 0}}},
        {"losing focus lets go", {{{d}, 1, 1, 0}, {{Event(Kind::FocusLost)}, 0, 0, 1}, {{u}, 0, 0, 0}}},
        {"losing focus right after a press", {{{d, Event(Kind::FocusLost)}, 1, 1, 0}, {{}, 0, 0, 1}}},
    };
    for (const auto& [name, frames] : cases) {
        Input input;
        for (size_t i = 0; i < frames.size(); ++i) {
            RunFrame(input, frames[i].events);
            EXPECT_EQ(input.GetKey(Key::Space), frames[i].held) << name << ", frame " << i;
            EXPECT_EQ(input.GetKeyDown(Key::Space), frames[i].down) << name << ", frame " << i;
            EXPECT_EQ(input.GetKeyUp(Key::Space), frames[i].up) << name << ", frame " << i;
        }
    }
}

// The waiting is per key: the release of Space is held back by its own press, yet Escape, fed
// after it, still goes down in the same frame.
TEST(Input, AKeyWaitingForTheNextFrameHoldsUpNoOtherKey) {
    Input input;
    RunFrame(input, {KeyDown(Key::Space), KeyUp(Key::Space), KeyDown(Key::Escape)});
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
    // Only Escape gets an event here; Space comes up because of the release left over from the
    // frame before.
    RunFrame(input, {KeyUp(Key::Escape)});
    EXPECT_TRUE(input.GetKeyUp(Key::Space));
    EXPECT_TRUE(input.GetKeyUp(Key::Escape));
}

TEST(Input, OnlyThePlayersKeysGetThroughWithoutDeveloperKeys) {
    const struct {
        Key key;
        bool player;
    } cases[] = {
        {Key::Space, true},   {Key::Escape, true},     {Key::Enter, true}, {Key::Up, true}, {Key::Down, true},
        {Key::Left, true},    {Key::Right, true},      {Key::Tab, false},  {Key::A, false}, {Key::Z, false},
        {Key::Digit0, false}, {Key::Backspace, false}, {Key::None, false},
    };
    for (const auto& [key, player] : cases) {
        for (bool dev : {false, true}) {
            Input input;
            input.SetDeveloperKeys(dev);
            RunFrame(input, {KeyDown(key)});
            // Key::None never reads as pressed, even with developer keys on. Tab, which is not a
            // player's key, expects false in the first pass and true in the second.
            bool expected = key != Key::None && (player || dev);
            EXPECT_EQ(input.GetKeyDown(key), expected) << KeyName(key) << (dev ? " with" : " without") << " --dev";
        }
    }
}

TEST(Input, KeyNamesReadBackInAnyCase) {
    const struct {
        const char* name;
        std::optional<Key> key;
    } cases[] = {
        {"Space", Key::Space}, {"space", Key::Space},  {"ESCAPE", Key::Escape}, {"digit7", Key::Digit7},
        {"q", Key::Q},         {"None", std::nullopt}, {"", std::nullopt},      {"Spacebar", std::nullopt},
    };
    for (const auto& [name, key] : cases) EXPECT_EQ(KeyFromName(name), key) << name;
    // Each number is cast straight to a Key, so this needs the values from 1 up to kKeyCount to
    // run without gaps, each with a name of its own.
    for (size_t i = 1; i < kKeyCount; ++i) EXPECT_EQ(KeyFromName(KeyName(static_cast<Key>(i))), static_cast<Key>(i));
}

// The position is the latest one fed, and the delta is the whole way moved in the frame: from (10,
// 20) through (15, 20) to (16, 22) reads as (6, 2). A finger that has just touched reads Began
// with no delta even if it moved in that frame. An ended touch stays listed for one frame before
// FindTouch returns null.
TEST(Input, TheMouseIsTheFirstFingerThroughItsPhases) {
    struct Frame {
        std::vector<InputEvent> events;
        std::optional<TouchPhase> phase;  ///< Of finger 0; nothing when it is not on the screen.
        Vec2 position, delta;
        bool held, down, up;
    };
    using P = TouchPhase;
    const struct {
        const char* name;
        std::vector<Frame> frames;
    } cases[] = {
        {"a drag",
         {{{Finger(Kind::PointerDown, 10, 20)}, P::Began, {10, 20}, {0, 0}, 1, 1, 0},
          {{}, P::Stationary, {10, 20}, {0, 0}, 1, 0, 0},
          {{Finger(Kind::PointerMove, 15, 20), Finger(Kind::PointerMove, 16, 22)}, P::Moved, {16, 22}, {6, 2}, 1, 0, 0},
          {{Finger(Kind::PointerMove, 16, 22)}, P::Stationary, {16, 22}, {0, 0}, 1, 0, 0},
          {{Finger(Kind::PointerUp, 17, 22)}, P::Ended, {17, 22}, {1, 0}, 0, 0, 1},
          {{}, std::nullopt, {17, 22}, {0, 0}, 0, 0, 0}}},
        {"a click inside one frame",
         {{{Finger(Kind::PointerDown, 5, 5), Finger(Kind::PointerUp, 5, 5)}, P::Began, {5, 5}, {0, 0}, 1, 1, 0},
          {{}, P::Ended, {5, 5}, {0, 0}, 0, 0, 1},
          {{}, std::nullopt, {5, 5}, {0, 0}, 0, 0, 0}}},
        {"moving while it touches down",
         {{{Finger(Kind::PointerDown, 5, 5), Finger(Kind::PointerMove, 8, 9)}, P::Began, {8, 9}, {0, 0}, 1, 1, 0},
          {{Finger(Kind::PointerMove, 9, 9)}, P::Moved, {9, 9}, {1, 0}, 1, 0, 0}}},
        {"the mouse hovering",
         {{{Finger(Kind::PointerMove, 30, 40)}, std::nullopt, {30, 40}, {0, 0}, 0, 0, 0},
          {{Finger(Kind::PointerUp, 31, 40)}, std::nullopt, {31, 40}, {0, 0}, 0, 0, 0}}},
        {"a second finger is not the mouse",
         {{{Finger(Kind::PointerDown, 50, 60, 1)}, std::nullopt, {0, 0}, {0, 0}, 0, 0, 0}}},
        {"losing focus lifts the finger",
         {{{Finger(Kind::PointerDown, 10, 20)}, P::Began, {10, 20}, {0, 0}, 1, 1, 0},
          {{Event(Kind::FocusLost)}, P::Ended, {10, 20}, {0, 0}, 0, 0, 1}}},
    };
    for (const auto& [name, frames] : cases) {
        Input input;
        for (size_t i = 0; i < frames.size(); ++i) {
            const Frame& f = frames[i];
            RunFrame(input, f.events);
            const Touch* t = input.FindTouch(0);
            // Stops the test on a mismatch, because the phase below is read from the optional
            // without another check.
            ASSERT_EQ(t != nullptr, f.phase.has_value()) << name << ", frame " << i;
            if (t) {
                EXPECT_EQ(t->phase, *f.phase) << name << ", frame " << i;
                EXPECT_EQ(t->delta, f.delta) << name << ", frame " << i;
            }
            // Compared even when there is no touch: the position stays where the finger lifted,
            // and a hovering mouse moves it without ever touching.
            EXPECT_EQ(input.PointerPosition(), f.position) << name << ", frame " << i;
            EXPECT_EQ(input.GetPointer(), f.held) << name << ", frame " << i;
            EXPECT_EQ(input.GetPointerDown(), f.down) << name << ", frame " << i;
            EXPECT_EQ(input.GetPointerUp(), f.up) << name << ", frame " << i;
        }
    }
}

// Touches are listed by when they began and not by id, so finger 3 stays ahead of finger 0, and
// finger 1 joins at the end.
TEST(Input, FingersKeepTheirIdsAndTheOrderTheyTouched) {
    Input input;
    RunFrame(input, {Finger(Kind::PointerDown, 1, 1, 3), Finger(Kind::PointerDown, 2, 2, 0)});
    RunFrame(input, {Finger(Kind::PointerUp, 1, 1, 3), Finger(Kind::PointerDown, 4, 4, 1)});
    // The lifted finger still counts in the frame it ends, which makes three; the empty frame
    // below drops it and finger 0 moves to the front.
    ASSERT_EQ(input.Touches().size(), 3u);
    EXPECT_EQ(input.Touches()[0].id, 3);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(input.Touches()[1].id, 0);
    EXPECT_EQ(input.Touches()[2].id, 1);
    RunFrame(input, {});
    ASSERT_EQ(input.Touches().size(), 2u);
    EXPECT_EQ(input.Touches()[0].id, 0);
}

TEST(Input, ScreenSizeQuitAndTheInterfaceComeFromTheirEvents) {
    Input input;
    EXPECT_FALSE(input.IsPointerOverInterface());
    // A Resize carries width and height in the x and y fields. The second one, of zero size, must
    // leave the 540 by 960 in place.
    RunFrame(input, {{Kind::Resize, Key::None, 0, 540, 960}, {Kind::Resize, Key::None, 0, 0, 0}});
    EXPECT_EQ(input.ScreenWidth(), 540);
    EXPECT_EQ(input.ScreenHeight(), 960);
    EXPECT_FALSE(input.QuitRequested());
    // Before a hit test is set, nothing counts as interface; from here on, any point with y above
    // 900 does.
    input.SetInterfaceHitTest([](Vec2 p) { return p.y > 900.0f; });
    RunFrame(input, {Finger(Kind::PointerMove, 100, 950), Event(Kind::Quit)});
    EXPECT_TRUE(input.IsPointerOverInterface());
    // This asks about the point it is given, whereas the check above uses the pointer, now at y
    // 950.
    EXPECT_FALSE(input.IsOverInterface({100, 100}));
    EXPECT_TRUE(input.QuitRequested());
}

namespace {

// Global, so that the test can read it without keeping hold of the component. It outlives a single
// run of the test, which therefore clears it first.
std::vector<bool> pausesHeard;

class PauseRecorder : public Component {
public:
    static void Describe(Type<PauseRecorder>&) {}

protected:
    void OnApplicationPause(bool paused) override { pausesHeard.push_back(paused); }
};

}  // namespace

TEST(Input, LosingFocusPausesTheSceneOncePerChange) {
    TypeRegistry::Instance().Register<PauseRecorder>("TestPauseRecorder");
    pausesHeard.clear();
    Engine engine;
    engine.CurrentScene().CreateObject("Listener").AddComponent<PauseRecorder>();
    // Run by hand, as this test never runs a whole engine frame.
    engine.CurrentScene().RunPendingStarts();
    // The engine's frame begins with this; running whole frames would move the shared clocks for later tests.
    auto frame = [&](const std::vector<InputEvent>& events) { RunFrame(engine.GetInput(), events); };
    // Focus that was never lost cannot be regained, so nothing is heard.
    frame({Event(Kind::FocusGained)});
    EXPECT_EQ(pausesHeard, std::vector<bool>{});
    // Two losses in one frame still make a single pause.
    frame({Event(Kind::FocusLost), Event(Kind::FocusLost)});
    EXPECT_EQ(pausesHeard, std::vector<bool>{true});
    EXPECT_TRUE(engine.GetInput().IsPaused());
    frame({Event(Kind::FocusGained)});
    EXPECT_EQ(pausesHeard, (std::vector<bool>{true, false}));
    EXPECT_FALSE(engine.GetInput().IsPaused());
}
