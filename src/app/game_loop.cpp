#include "app/game_loop.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "app/command_line.h"
#include "app/display.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/platform/screen.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;
// Taken while the program's statics are made, before main: as near to the launch as the program itself can see.
const Clock::time_point launched = Clock::now();
// Without vsync, and until the game asks for a rate, the loop sleeps to what the phone's screen would give.
constexpr int kScreenRate = 60;

Clock::duration FramePeriod(int framesPerSecond) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
}

// A window turned to a shape the game rules out turns back, as a phone's screen would refuse to rotate.
void KeepToAllowedOrientations(Display& display, const engine::Input& input) {
    int width = input.ScreenWidth(), height = input.ScreenHeight();
    if (width <= 0 || height <= 0) return;
    auto [w, h] = engine::Screen::FittingSize(width, height);
    if (w != width || h != height) display.Resize({w, h});
}

}  // namespace

int PacedFrameRate(int target, bool vsync) {
    if (target > 0 && target < kScreenRate) return target;
    return vsync ? 0 : kScreenRate;
}

int RunGame(const Setup& setup) {
    // A player's console shows what needs their attention; the rest is for whoever asks for it.
    engine::Log::SetMinimumLevel(setup.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
    engine::Log::SetLibraryChatter(setup.verbose);
    engine::Engine engine;
    StartEngine(engine, setup);
    std::string error;
    std::unique_ptr<Display> display = OpenDisplay(engine, {setup.size, false}, error);
    if (!display) {
        std::cerr << "wendle: cannot draw: " << error << "\n";
        return kExitFailed;
    }
    engine::Input& input = engine.GetInput();
    Clock::time_point last = Clock::now();
    Clock::time_point nextFrame = last;
    bool shownFirstFrame = false;
    while (!input.QuitRequested() && !engine.HasEndedAsFailed()) {
        display->PollEvents([&input](const engine::InputEvent& e) { input.Feed(e); });
        if (auto asked = engine::Graphics::TakeRequestedScreenSize()) display->Resize({asked->first, asked->second});
        KeepToAllowedOrientations(*display, input);
        Clock::time_point now = Clock::now();
        engine.RunFrame({std::chrono::duration<float>(now - last).count(), true});
        last = now;
        display->Present();
        if (!shownFirstFrame) {
            shownFirstFrame = true;
            engine::Log::Info("the first frame is on screen {:.0f} ms after launch",
                              std::chrono::duration<double, std::milli>(Clock::now() - launched).count());
        }
        if (int rate = PacedFrameRate(engine.TargetFrameRate(), display->HasVSync()); rate > 0) {
            nextFrame += FramePeriod(rate);
            std::this_thread::sleep_until(nextFrame);
            // After a long stall, start afresh rather than racing to catch up.
            nextFrame = std::max(nextFrame, Clock::now());
        } else {
            nextFrame = Clock::now();
        }
    }
    engine.CurrentScene().SendQuit();
    return engine.HasEndedAsFailed() ? kExitFailed : kExitOk;
}

}  // namespace app
