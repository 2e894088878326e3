#pragma once

#include <functional>
#include <variant>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

/// Runs resumable routines for code that has no component of its own to run them on, such as the static
/// services. It lives on an object of its own, made on first request, and there is only ever one: once it is
/// gone, nothing replaces it and every start does nothing.
class CoroutineUtil final : public engine::Component {
public:
    static void Describe(engine::Type<CoroutineUtil>& type);

    /// Something a routine can wait for: a frame, seconds, a physics step, the end of the frame or another routine.
    using Yield = std::variant<engine::NextFrame, engine::WaitSeconds, engine::WaitUnscaledSeconds,
                               engine::WaitPhysicsStep, engine::WaitEndOfFrame, engine::Routine>;

    /// The host, made on the first request in the current scene; nullptr once it has gone, or without an engine.
    static CoroutineUtil* Instance();
    /// Says in the log that the host runs, from a routine of its own.
    static void InitInstance();

    /// Runs the routine on the host: its first step at once. An empty handle without a host.
    static engine::RoutineHandle Start(engine::Routine routine);
    /// Calls `action` with the arguments, at once, from a one-step routine; without a host it is never called.
    template <class F, class... A>
    static engine::RoutineHandle Start(F action, A... args) {
        if (!Instance()) return {};
        return Start(RunCo([action = std::move(action), args...]() mutable { action(args...); }));
    }
    /// The one-step routine around an action.
    static engine::Routine RunCo(std::function<void()> action);

    static engine::WaitSeconds Wait(float seconds) { return engine::WaitSeconds(seconds); }
    static engine::WaitPhysicsStep WaitForFixedUpdate() { return {}; }
    static engine::WaitEndOfFrame WaitForEndOfFrame() { return {}; }
    /// Runs the wait-all routine on the host. A routine that must itself wait for the whole list awaits `WaitCo`.
    static engine::RoutineHandle Wait(std::vector<Yield> yields);
    /// Waits for each element in turn and ends after the last; an empty list ends at once.
    static engine::Routine WaitCo(std::vector<Yield> yields);

    /// Forgets the host and that there ever was one; for tests only.
    static void ForgetHostForTests();

protected:
    void OnCreate() override;
};
