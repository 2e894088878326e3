#pragma once

// Resumable routines: C++20 coroutines that wait on the game's clocks.
//
//     engine::Routine Blink() {
//         co_await engine::WaitSeconds{0.1f};
//         co_await engine::WaitPhysicsStep{};
//         co_await OtherRoutine();  // runs it to the end first
//     }

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

enum class WaitKind { NextFrame, ScaledSeconds, UnscaledSeconds, PhysicsStep, EndOfFrame, Child };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::NextFrame;
        float until = 0.0f;  ///< Deadline on the clock that `wait` names.
        std::coroutine_handle<promise_type> child;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        // A routine awaited inside another becomes its child; the parent waits for it to end.
        auto await_transform(Routine&& inner);
        template <class Awaitable>
        Awaitable&& await_transform(Awaitable&& a) {
            return std::forward<Awaitable>(a);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    /// Gives up ownership of the coroutine frame.
    Handle Release() { return std::exchange(handle, {}); }

private:
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

namespace detail {
struct SetWait {
    WaitKind kind;
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct AwaitChild {
    Routine::Handle child;
    std::exception_ptr error;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(Routine::Handle h) noexcept;
    void await_resume() const {
        if (error) std::rethrow_exception(error);
    }
};
}  // namespace detail

inline auto Routine::promise_type::await_transform(Routine&& inner) { return detail::AwaitChild{inner.Release(), {}}; }

/// Waits until the next frame's routine pass.
struct NextFrame : detail::SetWait {
    NextFrame() : SetWait{WaitKind::NextFrame, 0.0f} {}
};
/// Waits this many seconds of scaled time.
struct WaitSeconds : detail::SetWait {
    explicit WaitSeconds(float s) : SetWait{WaitKind::ScaledSeconds, s} {}
};
/// Waits this many seconds of unscaled time.
struct WaitUnscaledSeconds : detail::SetWait {
    explicit WaitUnscaledSeconds(float s) : SetWait{WaitKind::UnscaledSeconds, s} {}
};
/// Waits until after the next physics step.
struct WaitPhysicsStep : detail::SetWait {
    WaitPhysicsStep() : SetWait{WaitKind::PhysicsStep, 0.0f} {}
};
/// Waits until the end of this frame, after the cameras.
struct WaitEndOfFrame : detail::SetWait {
    WaitEndOfFrame() : SetWait{WaitKind::EndOfFrame, 0.0f} {}
};

/// Identifies a running routine, to stop it.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace engine
