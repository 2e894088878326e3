/*
 * Owns the engine's services and runs each frame through them in a fixed order. RunFrame adds the
 * frame's time to the physics accumulator, spends it in whole steps, then lets frame hooks,
 * cameras and sound see the result, and swaps scenes near the end. The Time statics are shared:
 * they describe one step while it runs and the whole frame afterwards.
 */
#include "engine/engine.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/animation/animator.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/http.h"
#include "engine/platform/log.h"
#include "engine/platform/native_bridge.h"
#include "engine/platform/store.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/scene/time.h"
#include "engine/ui/flat_canvas.h"
#include "engine/ui/pointer_target.h"

namespace engine {

namespace {
Engine* instance = nullptr;
std::thread::id mainThread;
// A frame that took far too long (a breakpoint, a suspended laptop) must not unleash a burst of physics steps.
constexpr float kMaxFrameSeconds = 0.25f;
constexpr double kMicrosecondsPerMs = 1000.0;

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

Engine::Engine()
    : scene(std::make_unique<Scene>()),
      physics(std::make_unique<PhysicsWorld>()),
      audio(std::make_unique<AudioSystem>()),
      input(std::make_unique<Input>()),
      bridge(std::make_unique<NativeBridge>()),
      web(std::make_unique<Http>()),
      store(std::make_unique<KeyValueStore>(std::filesystem::path())),
      renderer(std::make_unique<GLRenderer>()) {
    instance = this;
    mainThread = std::this_thread::get_id();
    // The clocks run from the engine's start; a test that makes a fresh engine starts them again.
    Time::Reset();
    // The scene is looked up when the pause arrives, so the listener still reaches the current one
    // after a swap.
    input->SetPauseListener([this](bool paused) { scene->SendApplicationPause(paused); });
    // A press on a button of the interface, or anywhere on a screen canvas (a dialog, an advert), is the
    // interface's, not the game's one button.
    input->SetInterfaceHitTest(
        [](Vec2 pixel) { return Canvas::Hit(pixel) != nullptr || FlatCanvas::IsOverAnyCanvas(pixel); });
}

// The scene goes first, while the instance pointer and the services still exist for its teardown.
// Left to member order it would go last, being declared first.
Engine::~Engine() {
    scene.reset();
    instance = nullptr;
}

Engine& Engine::Instance() { return *instance; }
bool Engine::Exists() { return instance != nullptr; }
bool Engine::IsMainThread() { return instance && std::this_thread::get_id() == mainThread; }

void Engine::OpenStore(const std::filesystem::path& file) { store = std::make_unique<KeyValueStore>(file); }

void Engine::SetRenderer(std::unique_ptr<Renderer> r) {
    renderer = std::move(r);
    canDraw = true;
}

// A second request in the same frame replaces the first.
void Engine::LoadScene(std::function<void(Scene&)> build) { pendingScene = std::move(build); }

void Engine::AdvanceClocks(float deltaSeconds) {
    deltaSeconds = std::clamp(deltaSeconds, 0.0f, kMaxFrameSeconds);
    ++Time::frameCount;
    Time::unscaledDeltaTime = deltaSeconds;
    Time::unscaledTime += deltaSeconds;
    physicsAccumulator += deltaSeconds * Time::timeScale;
}

// Time short of a whole step stays in the accumulator for the next frame. If a step were 0.02,
// then 0.05 seconds would run two steps and leave 0.01.
void Engine::RunPhysicsSteps() {
    auto started = std::chrono::steady_clock::now();
    // Time scale changes how often steps come, never their length.
    float frameStartTime = Time::time;
    while (physicsAccumulator >= Time::kPhysicsStep) {
        physicsAccumulator -= Time::kPhysicsStep;
        Time::inPhysicsStep = true;
        Time::time = Time::physicsTime + Time::kPhysicsStep;
        Time::deltaTime = Time::kPhysicsStep;
        float unscaledFrame = Time::unscaledDeltaTime;
        // During a step this is the real time the step stands for: at half speed, twice its
        // length. The frame's own value is put back afterwards, since audio reads it later in
        // RunFrame.
        Time::unscaledDeltaTime = Time::timeScale > 0.0f ? Time::kPhysicsStep / Time::timeScale : 0.0f;
        scene->RunPendingStarts();
        scene->RunPhysicsStepHooks();
        physics->Step(Time::kPhysicsStep);
        stats.bulletMs += physics->LastBulletMicroseconds() / kMicrosecondsPerMs;
        physics->DeliverContacts();
        Time::physicsTime += Time::kPhysicsStep;
        ++Time::physicsStepCount;
        ++stats.physicsSteps;
        scene->RunAfterPhysicsStepRoutines();
        Time::unscaledDeltaTime = unscaledFrame;
        Time::inPhysicsStep = false;
    }
    // Counting the unspent remainder moves time on even in frames without a step; the maximum
    // keeps it from running backwards.
    Time::time = std::max(frameStartTime, Time::physicsTime + physicsAccumulator);
    stats.physicsMs = MillisecondsSince(started);
}

void Engine::RunFrame(const FrameRequest& request) {
    float scaledBefore = Time::time;
    stats = {};
    // A landing alone saves the best distance, the mission's and the best score: one commit for the frame.
    store->BeginBatch();
    AdvanceClocks(request.deltaSeconds);
    Resources::Update();
    input->BeginFrame();
    web->DeliverResults();
    bridge->DeliverMessages();
    scene->RunPendingStarts();
    RunPhysicsSteps();
    physics->Interpolate(Time::kPhysicsStep > 0.0f ? physicsAccumulator / Time::kPhysicsStep : 0.0f);
    Canvas::DispatchPointerEvents(*input);
    // Each step set deltaTime to its own length; frame hooks need the scaled advance of the whole
    // frame.
    Time::deltaTime = Time::time - scaledBefore;
    scene->RunPendingStarts();
    scene->RunFrameHooks();
    scene->RunRoutines();
    Animator::UpdateAll();
    scene->RunAfterFrameHooks();
    renderer->RenderCameras(*scene, request.draw && canDraw);
    stats.draws = Graphics::LastFrameStats().drawCalls;
    stats.triangles = static_cast<int>(Graphics::LastFrameStats().triangles);
    auto audioStarted = std::chrono::steady_clock::now();
    audio->Update(Time::unscaledDeltaTime);
    stats.audioMs = MillisecondsSince(audioStarted);
    scene->RunEndOfFrameRoutines();
    scene->RunDestruction();
    SwapSceneIfRequested();
    store->EndBatch();
}

void Engine::SwapSceneIfRequested() {
    if (!pendingScene) return;
    // Taken out before it runs, so a LoadScene call made inside it stays pending for the next
    // frame's end.
    auto build = std::move(pendingScene);
    pendingScene = nullptr;
    auto next = std::make_unique<Scene>();
    next->TakeKeptObjects(*scene);
    scene = std::move(next);
    build(*scene);
}

}  // namespace engine
