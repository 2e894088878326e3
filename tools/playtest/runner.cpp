#include "runner.h"

#include <fmt/format.h>
#include <chrono>
#include <cstdio>

#include "allocation_counter.h"
#include "app/first_scene.h"
#include "engine/audio/audio_system.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"

namespace playtest {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr float kUntilSeconds = 30.0f;

}  // namespace

Runner::Runner(const Options& options) : screen(options.setup.size), monkey(options.setup.seed.value_or(0)) {
    app::StartEngine(engine, options.setup);
    display = app::OpenDisplay(engine, {screen, true}, displayError);
    if (options.wav && !engine.Audio().StartWavCapture(*options.wav))
        engine::Log::Error("--wav: cannot write {}", options.wav->string());
    // The first scene arrives at the end of a frame; a script starts in it.
    Frame();
}

Runner::~Runner() = default;

void Runner::Feed(const engine::InputEvent& event) { engine.GetInput().Feed(event); }

void Runner::Frame() { RunFrame(false); }

void Runner::RunFrame(bool draw) {
    using Clock = std::chrono::steady_clock;
    uint64_t allocationsBefore = AllocationCount();
    Clock::time_point started = Clock::now();
    engine.RunFrame({kFrameSeconds, draw});
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    uint64_t allocations = AllocationCount() - allocationsBefore;
    if (draw)
        profiler.CountDrawnFrame();
    else
        profiler.RecordFrame(ms - engine.Stats().audioMs, engine.Stats(), allocations);
    probe.ObserveFrame(engine);
}

void Runner::Resize(app::ScreenSize size) {
    screen = size;
    Feed({engine::InputEvent::Kind::Resize, engine::Key::None, 0, static_cast<float>(size.width),
          static_cast<float>(size.height)});
    if (display) display->Resize(size);
}

nlohmann::ordered_json Runner::State() {
    return StateJson(app::CurrentSceneName(), probe.Read(engine), HashScenePoses(engine.CurrentScene()));
}

void Runner::Print(const nlohmann::ordered_json& line) {
    std::string text = line.dump();
    std::fputs(text.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

bool Runner::Fail(const Command& c, const std::string& why) {
    std::fprintf(stderr, "playtest: line %d: %s: %s\n", c.line, c.name.c_str(), why.c_str());
    return false;
}

bool Runner::Until(const Command& c) {
    const int64_t limit = FramesIn(kUntilSeconds);
    for (int64_t frame = 0;; ++frame) {
        nlohmann::ordered_json state = State();
        if (FieldMatches(state, c.field, c.value)) return true;
        if (frame == limit)
            return Fail(c, fmt::format("{} was still {} after {} s, not {}", c.field, state[c.field].dump(),
                                       kUntilSeconds, c.value));
        Frame();
    }
}

bool Runner::Shot(const Command& c) {
    if (!display) return Fail(c, "cannot draw: " + displayError);
    RunFrame(true);
    std::string error;
    if (!display->WriteScreenshot(c.file, error)) return Fail(c, error);
    return true;
}

bool Runner::Execute(const Command& c) {
    switch (c.kind) {
        case CommandKind::Wait:
            for (int64_t i = 0; i < FramesIn(c.seconds); ++i) Frame();
            return true;
        case CommandKind::Until: return Until(c);
        case CommandKind::Press: PressButton(*this); return true;
        case CommandKind::Release: ReleaseButton(*this); return true;
        case CommandKind::Key: TypeKey(*this, c.key); return true;
        case CommandKind::Click: Click(*this, c.from); return true;
        case CommandKind::Drag: Drag(*this, c.from, c.to, FramesIn(c.seconds)); return true;
        case CommandKind::Monkey: monkey.Play(*this, FramesIn(c.seconds)); return true;
        case CommandKind::Resize:
            Resize(c.size);
            Frame();
            return true;
        case CommandKind::Shot: return Shot(c);
        case CommandKind::State: Print(State()); return true;
        case CommandKind::Profile: Print(profiler.Report(engine.CurrentScene().ObjectCount())); return true;
        case CommandKind::Tap:
        case CommandKind::Walk:
        case CommandKind::Stumble:
        case CommandKind::Restart:
            // Not built yet: the game, whose buttons, figure and menus these commands read.
            return Fail(c, "needs the game, which this build does not have yet");
    }
    return Fail(c, "unknown command");
}

}  // namespace playtest
