#pragma once

#include <cstdint>

namespace engine {

/// The clocks of play, written by the engine's frame. Scaled time stops at a time scale of 0; unscaled time and
/// the frame count run on from program start, across scenes.
class Time {
public:
    static constexpr float kPhysicsStep = 1.0f / 60.0f;  ///< Seconds of scaled time in one physics step.

    static float time;               ///< Scaled seconds; inside a physics step, that step's time.
    static float deltaTime;          ///< Scaled seconds since the last frame; inside a physics step, the step.
    static float unscaledTime;       ///< Seconds since start.
    static float unscaledDeltaTime;  ///< Seconds since the last frame.
    static float timeScale;          ///< 0 stops physics steps, not frames.
    static float physicsTime;        ///< Scaled seconds simulated so far.
    static int64_t frameCount;       ///< Frames since start.
    static int64_t physicsStepCount;
    static bool inPhysicsStep;

    static void Reset();
};

}  // namespace engine
