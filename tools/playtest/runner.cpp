#include "runner.h"

#include <fmt/format.h>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "allocation_counter.h"
#include "app/first_scene.h"
#include "buttons.h"
#include "engine/audio/audio_system.h"
#include "engine/platform/links.h"
#include "engine/platform/log.h"
#include "engine/platform/native_bridge.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene.h"
#include "engine/ui/flat_canvas.h"
#include "engine/ui/flat_widgets.h"
#include "game/game.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "level/careful_walker.h"
#include "publisher/bridges/publisher_settings.h"
#include "standins/deep_link_receiver.h"
#include "ui/mesh_button.h"

namespace playtest {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr float kUntilSeconds = 30.0f;
// A careful step takes well under a second; a walk that goes slower than this is stuck.
constexpr float kSecondsPerStepAtMost = 2.0f;
// A stumble walks a couple of honest steps first, then aims at joints for at most this many.
constexpr int64_t kStepsBeforeStumble = 2;
constexpr int64_t kStumbleAttempts = 6;
// A button pressed by a click has run at most the click's two frames since.
constexpr const char* kDeclineButton = "SkipRevive";
constexpr const char* kContinueButton = "Continue";
constexpr float kPressedJustNow = 2.5f / 60.0f;
constexpr const char* kUnpauseButton = "Unpause";
// The world carousel is left by its own button: Escape there is a phone's back key, which leaves the game.
constexpr const char* kWorldBackButton = "WorldBack";
constexpr float kRacingStride = 1.25f;
// Walking onto a joint, the fall and the menu after it take a few seconds each; a minute means something is stuck.
constexpr float kNewRunSeconds = 60.0f;
constexpr int64_t kMenuPatienceFrames = 30;  // Half a second between tries at leaving a menu.

/// One native call as a line of the log, with every configured key replaced, so traces are safe to keep.
std::string TraceLine(std::string_view className, std::string_view method, const engine::NativeArgs& args) {
    std::string line = fmt::format("native: {}.{}(", className, method);
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) line += ", ";
        std::visit(
            [&line](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string>)
                    line += v;
                else if constexpr (std::is_same_v<V, bool>)
                    line += v ? "true" : "false";
                else
                    line += std::to_string(v);
            },
            args[i]);
    }
    line += ")";
    for (const std::string& secret : PublisherSettings::Secrets()) {
        for (size_t at = line.find(secret); !secret.empty() && at != std::string::npos; at = line.find(secret, at))
            line.replace(at, secret.size(), "***");
    }
    return line;
}

/// The screen's buttons a press in their middle would reach now, by the name of their object.
std::vector<std::pair<std::string, engine::Vec2>> ScreenButtons(engine::Scene& scene) {
    std::vector<engine::FlatButton*> all;
    scene.FindComponents(all);
    std::vector<std::pair<std::string, engine::Vec2>> found;
    for (engine::FlatButton* b : all) {
        const engine::FlatRect& r = b->Rect();
        engine::Vec2 middle(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        if (b->interactable && engine::FlatCanvas::TopmostWidgetAt(middle) == b)
            found.emplace_back(b->Owner().Name(), middle);
    }
    return found;
}

}  // namespace

Runner::Runner(const Options& options) : screen(options.setup.size), monkey(options.setup.seed.value_or(0)) {
    // A tool must never start the player's browser.
    engine::Links::SetOpener([](const std::string& url) { engine::Log::Info("playtest: would open {}", url); });
    if (options.traceNative)
        engine.Bridge().SetCallObserver([](std::string_view c, std::string_view m, const engine::NativeArgs& a) {
            engine::Log::Info("{}", TraceLine(c, m, a));
        });
    monkey.SetWalker([this](Hands& hands, int64_t frames) { WalkCarefully(frames, hands); });
    app::StartEngine(engine, options.setup);
    for (const std::string& name : options.lockedWorlds) {
        if (World* world = World::GetWorldByName(name))
            world->SetLockedForPreview(true);
        else
            engine::Log::Error("--locked-world: no world is called {}", name);
    }
    display = app::OpenDisplay(engine, {screen, true}, displayError);
    if (options.wav && !engine.Audio().StartWavCapture(*options.wav))
        engine::Log::Error("--wav: cannot write {}", options.wav->string());
    // The first scene arrives at the end of a frame; a script starts in it.
    Frame();
}

Runner::~Runner() = default;

void Runner::Feed(const engine::InputEvent& event) { engine.GetInput().Feed(event); }

void Runner::Frame() {
    // The game may ask for another screen size (the developer's store pictures): the surface takes it at once.
    if (auto asked = engine::Graphics::TakeRequestedScreenSize()) Resize({asked->first, asked->second});
    const bool asked = engine::Graphics::TakeDrawnFrameRequest();
    if (!display) {
        RunFrame(false);
        return;
    }
    const bool take = filmEvery > 0 && filmFrame++ % filmEvery == 0;
    const bool drawn = take || capture.NeedsDrawnFrame() || asked;
    const FrameCost cost = RunFrame(drawn);
    if (std::string error; !capture.AfterFrame(kFrameSeconds, drawn, cost, error))
        engine::Log::Error("capture: {}", error);
    if (!take) return;
    std::string error;
    std::filesystem::path file = filmFolder / fmt::format("frame{:05d}.png", filmTaken++);
    if (!display->WriteScreenshot(file, error)) {
        engine::Log::Error("film: {}", error);
        filmEvery = 0;
    }
}

FrameCost Runner::RunFrame(bool draw) {
    using Clock = std::chrono::steady_clock;
    uint64_t allocationsBefore = AllocationCount();
    double threadStarted = ThreadCpuMs();
    Clock::time_point started = Clock::now();
    engine.RunFrame({kFrameSeconds, draw});
    // As the game's own loop does, stop at once rather than play a script on into nothing.
    if (engine.HasEndedAsFailed()) throw std::runtime_error("the game ended, missing what it cannot run without");
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    double threadMs = ThreadCpuMs() - threadStarted;
    uint64_t allocations = AllocationCount() - allocationsBefore;
    const FrameCost cost{ms - engine.Stats().audioMs, threadMs - engine.Stats().audioMs, allocations};
    if (draw)
        profiler.CountDrawnFrame();
    else
        profiler.RecordFrame(cost.ms, cost.threadMs, engine.Stats(), allocations);
    probe.ObserveFrame(engine);
    return cost;
}

void Runner::Resize(app::ScreenSize size) {
    screen = size;
    Feed({engine::InputEvent::Kind::Resize, engine::Key::None, 0, static_cast<float>(size.width),
          static_cast<float>(size.height)});
    if (display) display->Resize(size);
}

nlohmann::ordered_json Runner::State() {
    std::string scene = app::CurrentSceneName();
    std::transform(scene.begin(), scene.end(), scene.begin(), [](unsigned char c) { return std::tolower(c); });
    GameFields fields = probe.Read(engine);
    for (const auto& [name, at] : ScreenButtons(engine.CurrentScene())) fields.buttons.push_back(name);
    nlohmann::ordered_json state = StateJson(scene, fields, HashScenePoses(engine.CurrentScene()));
    state["capture"] = capture.Phase();
    state["sticker"] = fields.sticker;
    return state;
}

void Runner::SetButton(bool held) {
    if (held == buttonHeld) return;
    Feed({held ? engine::InputEvent::Kind::KeyDown : engine::InputEvent::Kind::KeyUp, engine::Key::Space});
    buttonHeld = held;
}

bool Runner::WaitUntilReady(const Command& c) {
    SetButton(false);
    for (int64_t frame = 0; frame <= FramesIn(kUntilSeconds); ++frame) {
        Game* game = Game::Instance();
        if (game && IsReady(*game, gameplay::BiPed::Instance())) return true;
        Frame();
    }
    return Fail(c, fmt::format("the figure was not ready to walk after {} s", kUntilSeconds));
}

// A racer is the careful player in a hurry: longer strides, and the end of the race is where it stops.
bool Runner::Walk(const Command& c, bool stumble, bool racing) {
    if (!WaitUntilReady(c)) return false;
    gameplay::BiPed& biPed = *gameplay::BiPed::Instance();
    gameplay::Ground* lane = Game::Instance()->mainPlayerGround();
    if (!lane) return Fail(c, "the figure has no lane to walk on");
    level::CarefulWalker walker(biPed, *lane, racing ? kRacingStride : level::CarefulWalker::kComfortableStride);
    int64_t start = StepsTaken(biPed);
    int64_t goal = start + (stumble ? kStepsBeforeStumble + kStumbleAttempts : c.steps);
    int64_t limit = FramesIn(kSecondsPerStepAtMost * static_cast<float>(goal - start) + kUntilSeconds);
    for (int64_t frame = 0;; ++frame) {
        int64_t taken = StepsTaken(biPed) - start;
        if (biPed.hasFallenOver()) {
            SetButton(false);
            if (stumble) return true;
            if (racing && biPed.deathType() == gameplay::BiPed::DeathType::ReachedCheckpoint) return true;
            return Fail(c, fmt::format("the figure fell ({}) after {} of {} steps", DeathTypeName(biPed.deathType()),
                                       taken, c.steps));
        }
        if (StepsTaken(biPed) >= goal && !biPed.isFootInTheAir()) break;
        if (frame == limit) return Fail(c, fmt::format("took {} of {} steps in {} frames", taken, goal - start, frame));
        walker.AimAtJoint(stumble && taken >= kStepsBeforeStumble);
        SetButton(walker.Decide());
        Frame();
    }
    SetButton(false);
    if (stumble) return Fail(c, fmt::format("{} steps aimed at joints, and the figure never fell", kStumbleAttempts));
    return true;
}

void Runner::WalkCarefully(int64_t frames, Hands& through) {
    // Made afresh whenever the figure or its lane is another: the monkey may have changed the world, the character
    // or the run since.
    std::unique_ptr<level::CarefulWalker> walker;
    const gameplay::BiPed* walking = nullptr;
    const gameplay::Ground* walkingOn = nullptr;
    for (int64_t frame = 0; frame < frames; ++frame) {
        gameplay::BiPed* biPed = gameplay::BiPed::Instance();
        Game* game = Game::Instance();
        gameplay::Ground* lane = game ? game->mainPlayerGround() : nullptr;
        bool ready = game && lane && IsReady(*game, biPed);
        if (!ready || biPed != walking || lane != walkingOn) walker.reset();
        if (ready && !walker) {
            walker = std::make_unique<level::CarefulWalker>(*biPed, *lane);
            walking = biPed;
            walkingOn = lane;
        }
        SetButton(walker && walker->Decide());
        through.Frame();
    }
    SetButton(false);
}

bool Runner::Restart(const Command& c) {
    gameplay::BiPed* biPed = gameplay::BiPed::Instance();
    if (!biPed || !biPed->hasFallenOver()) return Fail(c, "there is no death to restart from");
    // Like a player in a hurry: say no to any offer, then continue, as soon as each button can be pressed.
    SetButton(false);
    for (int64_t frame = 0; frame <= FramesIn(kUntilSeconds); ++frame) {
        Game* game = Game::Instance();
        if (game && IsReady(*game, gameplay::BiPed::Instance())) return true;
        ClickFirstOf({kDeclineButton, kContinueButton});
        Frame();
    }
    return Fail(c, fmt::format("the figure was not ready to walk after {} s", kUntilSeconds));
}

bool Runner::NewRun(const Command& c) {
    SetButton(false);
    bool died = false;
    std::unique_ptr<level::CarefulWalker> walker;
    const gameplay::BiPed* walking = nullptr;
    for (int64_t frame = 0; frame <= FramesIn(kNewRunSeconds); ++frame) {
        Game* game = Game::Instance();
        gameplay::BiPed* biPed = gameplay::BiPed::Instance();
        gameplay::Ground* lane = game ? game->mainPlayerGround() : nullptr;
        bool ready = game && lane && IsReady(*game, biPed);
        if (ready && died) {
            SetButton(false);
            return true;
        }
        if (biPed && biPed->hasFallenOver()) {
            died = true;
            walker.reset();
            SetButton(false);
            if (ClickFirstOf({kDeclineButton, kContinueButton})) {
                Frame();
                continue;
            }
        }
        if (ready) {
            if (!walker || walking != biPed) {
                walker = std::make_unique<level::CarefulWalker>(*biPed, *lane);
                walking = biPed;
            }
            walker->AimAtJoint(true);
            SetButton(walker->Decide());
        } else if (frame % kMenuPatienceFrames == kMenuPatienceFrames - 1 &&
                   !ClickFirstOf({kUnpauseButton, kWorldBackButton})) {
            // Not walking, paused or offered a way on: a menu (the characters' screen after a fall, say) that
            // Escape closes, as a player would try.
            SetButton(false);
            TypeKey(*this, engine::Key::Escape);
        }
        Frame();
    }
    SetButton(false);
    return Fail(c, fmt::format("no new run was ready to walk after {} s", kNewRunSeconds));
}

bool Runner::ClickFirstOf(std::initializer_list<std::string_view> names) {
    std::vector<PressableButton> buttons = PressableButtons();
    for (std::string_view name : names)
        for (const PressableButton& b : buttons)
            if (b.name == name) {
                Click(*this,
                      {b.pixel.x / static_cast<float>(screen.width), b.pixel.y / static_cast<float>(screen.height)});
                return true;
            }
    return false;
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

bool Runner::Film(const Command& c) {
    if (c.perSecond == 0) {
        filmEvery = 0;
        return true;
    }
    if (!display) return Fail(c, "cannot draw: " + displayError);
    std::error_code error;
    std::filesystem::create_directories(c.file, error);
    if (error) return Fail(c, fmt::format("cannot make {}: {}", c.file.string(), error.message()));
    filmFolder = c.file;
    filmEvery = std::max<int64_t>(1, FramesIn(1.0f / static_cast<float>(c.perSecond)));
    filmFrame = 0;
    filmTaken = 0;
    return true;
}

bool Runner::Capture(const Command& c) {
    if (!display) return Fail(c, "cannot draw: " + displayError);
    if (capture.Recording()) return Fail(c, "a capture is already recording");
    // One save at a time: the last capture's file is finished first.
    if (!FinishCapture()) return Fail(c, "the last capture was not saved");
    std::string error;
    if (!capture.Start(engine, c.file, c.seconds, error)) return Fail(c, error);
    return true;
}

bool Runner::FinishCapture() {
    std::string error;
    if (capture.Finish([this] { RunFrame(true); }, error)) return true;
    engine::Log::Error("capture: {}", error);
    return false;
}

bool Runner::Execute(const Command& c) {
    switch (c.kind) {
        case CommandKind::Wait:
            for (int64_t i = 0; i < FramesIn(c.seconds); ++i) Frame();
            return true;
        case CommandKind::Until: return Until(c);
        case CommandKind::Press:
            PressButton(*this);
            buttonHeld = true;
            return true;
        case CommandKind::Release:
            ReleaseButton(*this);
            buttonHeld = false;
            return true;
        case CommandKind::Key: TypeKey(*this, c.key); return true;
        case CommandKind::Click: Click(*this, c.from); return true;
        case CommandKind::Drag: Drag(*this, c.from, c.to, FramesIn(c.seconds)); return true;
        case CommandKind::NewRun: return NewRun(c);
        case CommandKind::Monkey: monkey.Play(*this, FramesIn(c.seconds)); return true;
        case CommandKind::Resize:
            Resize(c.size);
            Frame();
            return true;
        case CommandKind::Shot: return Shot(c);
        case CommandKind::Film: return Film(c);
        case CommandKind::Capture: return Capture(c);
        case CommandKind::State: Print(State()); return true;
        case CommandKind::Link:
            // As on a phone: the game goes to the background, the link is left for it, and it comes back.
            Feed({engine::InputEvent::Kind::FocusLost});
            Frame();
            standins::ReceiveDeepLink(engine.Store(), c.text);
            Feed({engine::InputEvent::Kind::FocusGained});
            Frame();
            return true;
        case CommandKind::Profile: {
            nlohmann::ordered_json line = profiler.Report(engine.CurrentScene().ObjectCount());
            line["pools"] = PoolSizes();
            Print(line);
            return true;
        }
        case CommandKind::Walk: return Walk(c, false);
        case CommandKind::Race: return Walk(c, false, true);
        case CommandKind::Stumble: return Walk(c, true);
        case CommandKind::Restart: return Restart(c);
        case CommandKind::Tap: return Tap(c);
    }
    return Fail(c, "unknown command");
}

bool Runner::Tap(const Command& c) {
    // The flat canvas (the age prompt, adverts) lies over the world's buttons, so it is asked first.
    for (const auto& [name, at] : ScreenButtons(engine.CurrentScene())) {
        if (name != c.text) continue;
        Click(*this, {at.x / static_cast<float>(screen.width), at.y / static_cast<float>(screen.height)});
        return true;
    }
    std::vector<PressableButton> buttons = PressableButtons();
    auto it = std::find_if(buttons.begin(), buttons.end(), [&](const PressableButton& b) { return b.name == c.text; });
    if (it == buttons.end()) {
        std::string names;
        for (const PressableButton& b : buttons) names += (names.empty() ? "" : ", ") + b.name;
        for (const auto& [name, at] : ScreenButtons(engine.CurrentScene())) names += (names.empty() ? "" : ", ") + name;
        return Fail(c, fmt::format("no button '{}' can be pressed now (there are: {})", c.text,
                                   names.empty() ? "none" : names));
    }
    engine::Ref<MeshButton> button = it->button;
    float pressedBefore = button->timeSincePressed;
    Click(*this, {it->pixel.x / static_cast<float>(screen.width), it->pixel.y / static_cast<float>(screen.height)});
    // A press zeroes the button's clock; a click that went elsewhere leaves it running on.
    if (!button) return true;
    if (button->timeSincePressed >= pressedBefore && button->timeSincePressed > kPressedJustNow)
        return Fail(c, fmt::format("'{}' did not receive the click", c.text));
    return true;
}

}  // namespace playtest
