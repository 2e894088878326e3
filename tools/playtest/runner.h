#pragma once

#include <memory>
#include <string>

#include "app/display.h"
#include "capture.h"
#include "engine/engine.h"
#include "hands.h"
#include "monkey.h"
#include "options.h"
#include "profiler.h"
#include "script.h"
#include "state_report.h"

namespace playtest {

/// The game on a virtual clock, driven by script commands through real input events only.
class Runner final : public Hands {
public:
    explicit Runner(const Options& options);
    ~Runner() override;

    /// Runs the command; false, with a message on standard error, when it failed.
    bool Execute(const Command& command);
    /// Saves a capture that is still recording; false, with a message, when it could not be written.
    bool FinishCapture();

    // Hands.
    void Feed(const engine::InputEvent& event) override;
    void Frame() override;
    app::ScreenSize Screen() const override { return screen; }
    void Resize(app::ScreenSize size) override;

private:
    /// A frame run with `draw`, and what it cost; only frames that drew nothing count in the timings.
    FrameCost RunFrame(bool draw);
    nlohmann::ordered_json State();
    bool Until(const Command& c);
    bool Shot(const Command& c);
    bool Film(const Command& c);
    bool Capture(const Command& c);
    /// The careful player: walks `c.steps` steps, or with `stumble` a few and then onto a joint.
    bool Walk(const Command& c, bool stumble, bool racing = false);
    bool Restart(const Command& c);
    /// From wherever the game was left: out of a pause, the run in play ended on a joint, any offer declined, and
    /// on to a new run ready to walk.
    bool NewRun(const Command& c);
    /// Clicks the first of `names` that a press would reach now; false when none would.
    bool ClickFirstOf(std::initializer_list<std::string_view> names);
    /// The monkey's spell of careful walking: `frames` frames of it whenever the figure can walk, idling otherwise.
    /// Walks for `frames` frames, each one passed through `through` so that whoever lent the hands counts them.
    void WalkCarefully(int64_t frames, Hands& through);
    /// Clicks the middle of the button of that name; fails unless a press there would reach it.
    bool Tap(const Command& c);
    /// Lets frames pass until a press would walk; fails after 30 s.
    bool WaitUntilReady(const Command& c);
    /// Presses or lets go of the one button, as a key event, when it is not already so.
    void SetButton(bool held);
    void Print(const nlohmann::ordered_json& line);
    bool Fail(const Command& c, const std::string& why);

    engine::Engine engine;
    std::unique_ptr<app::Display> display;
    std::string displayError;
    app::ScreenSize screen;
    Profiler profiler;
    GameProbe probe;
    Monkey monkey;
    bool buttonHeld = false;  ///< As the script's own presses and the walker left it.
    /// While filming, every `filmEvery`-th frame is drawn and written as the next numbered picture in `filmFolder`.
    std::filesystem::path filmFolder;
    int64_t filmEvery = 0;
    int64_t filmFrame = 0;
    int filmTaken = 0;
    /// While capturing, every frame is drawn and goes to the recorder.
    CaptureSession capture;
};

}  // namespace playtest
