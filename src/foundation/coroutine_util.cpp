/*
 * Keeps one component as host for routines started from anywhere, and builds the wait-all routine
 * that runs on it. Instance makes the host on demand; Start and Wait go through it and hand back
 * an empty handle when there is none. The shared Host record remembers both the component and that
 * one was made.
 */
#include "foundation/coroutine_util.h"

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"

namespace {

// An empty instance has two meanings: with createdOnce false the host is still to be made, with
// true it is gone for good.
struct Host {
    engine::Ref<CoroutineUtil> instance;
    bool createdOnce = false;
};

Host& TheHost() {
    static Host host;
    return host;
}

}  // namespace

void CoroutineUtil::Describe(engine::Type<CoroutineUtil>&) {}

void CoroutineUtil::OnCreate() {
    Host& host = TheHost();
    // The first component created becomes the host; a later one leaves the record alone.
    if (host.instance) return;
    host.instance = this;
    host.createdOnce = true;
}

CoroutineUtil* CoroutineUtil::Instance() {
    Host& host = TheHost();
    if (!host.instance && !host.createdOnce && engine::Engine::Exists()) {
        // The host outlives scene loads, so that routines started in the launch scene run on in the game's.
        engine::Scene& scene = engine::Engine::Instance().CurrentScene();
        engine::SceneObject& object = scene.CreateObject("CoroutineUtil");
        scene.KeepAcrossLoads(object);
        CoroutineUtil& made = object.AddComponent<CoroutineUtil>();
        host.instance = &made;
        host.createdOnce = true;
    }
    return host.instance.Get();
}

void CoroutineUtil::InitInstance() {
    if (Instance()) Start([] { engine::Log::Info("Started Coroutine Utils"); });
}

engine::RoutineHandle CoroutineUtil::Start(engine::Routine routine) {
    CoroutineUtil* host = Instance();
    return host ? host->StartRoutine(std::move(routine)) : engine::RoutineHandle{};
}

// The action is taken by value so that it lives in the routine's own frame.
engine::Routine CoroutineUtil::RunCo(std::function<void()> action) {
    action();
    co_return;
}

engine::RoutineHandle CoroutineUtil::Wait(std::vector<Yield> yields) {
    if (!Instance()) return {};
    return Start(WaitCo(std::move(yields)));
}

engine::Routine CoroutineUtil::WaitCo(std::vector<Yield> yields) {
    // The waits run one after another, not side by side: 1 second and then 2 seconds take about 3
    // in all. An awaited routine is moved out of the list, so each list serves once.
    for (Yield& y : yields) {
        if (auto* routine = std::get_if<engine::Routine>(&y))
            co_await std::move(*routine);
        else if (auto* seconds = std::get_if<engine::WaitSeconds>(&y))
            co_await *seconds;
        else if (auto* unscaled = std::get_if<engine::WaitUnscaledSeconds>(&y))
            co_await *unscaled;
        else if (auto* step = std::get_if<engine::WaitPhysicsStep>(&y))
            co_await *step;
        else if (auto* end = std::get_if<engine::WaitEndOfFrame>(&y))
            co_await *end;
        else
            co_await engine::NextFrame{};
    }
}

// Clears createdOnce as well, without which Instance would never make another host.
void CoroutineUtil::ForgetHostForTests() { TheHost() = Host{}; }
