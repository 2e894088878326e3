/*
 * Does the suspending half of `co_await`: it writes into the waiting routine's promise what it
 * waits for, which the scene reads later to decide when to resume it. The game's clocks are
 * defined here too.
 */
#include "engine/scene/routine.h"

#include "engine/scene/time.h"

namespace engine::detail {

void SetWait::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = kind;
    // A length becomes a deadline: 0.5 seconds asked for at time 2.0 gives 2.5. Waits without a
    // clock get 0.
    p.until = kind == WaitKind::ScaledSeconds     ? Time::time + seconds
              : kind == WaitKind::UnscaledSeconds ? Time::unscaledTime + seconds
                                                  : 0.0f;
}

bool AwaitChild::await_suspend(Routine::Handle h) noexcept {
    // The child's first step runs now; the host resumes the parent once the child is done.
    child.resume();
    // A child that ended or threw without waiting is freed here; returning false lets the parent
    // go on at once, and await_resume rethrows the saved error.
    if (child.done()) {
        error = child.promise().error;
        child.destroy();
        child = {};
        return false;
    }
    h.promise().wait = WaitKind::Child;
    h.promise().child = child;
    return true;
}

}  // namespace engine::detail

namespace engine {
float Time::time = 0.0f;
float Time::deltaTime = 0.0f;
float Time::unscaledTime = 0.0f;
float Time::unscaledDeltaTime = 0.0f;
float Time::timeScale = 1.0f;
float Time::physicsTime = 0.0f;
int64_t Time::frameCount = 0;
int64_t Time::physicsStepCount = 0;
bool Time::inPhysicsStep = false;

void Time::Reset() {
    time = deltaTime = unscaledTime = unscaledDeltaTime = physicsTime = 0.0f;
    timeScale = 1.0f;
    frameCount = physicsStepCount = 0;
    inPhysicsStep = false;
}
}  // namespace engine
