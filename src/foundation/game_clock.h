#pragma once

/// The game clock: the engine's unscaled time, run at the developer's slow-motion speed. Play runs on the engine's
/// scaled time; menus, deaths, timers, blends and cameras run on this clock, which a pause or the time scale never
/// stops. There is one for the program, started with the game scene's controller. Seconds throughout.
class GameClock {
public:
    /// The developer's slow-motion factor: 1 at full speed, never 0.
    using SpeedQuery = float (*)();

    /// Starts the clock at the engine's unscaled time now, its deltas at 0; `speed` is asked whenever the clock is
    /// read (full speed without one).
    static void Start(SpeedQuery speed);

    static float Now();
    /// This frame's delta, or inside a physics step the unscaled length of that step.
    static float DeltaTime() { return s_unscaledDeltaTime; }
    static void SetDeltaTime(float seconds) { s_unscaledDeltaTime = seconds; }
    static float Speed();

    /// Once a frame: moving the base keeps the clock continuous when the developer changes its speed.
    static void StoreBase();
    /// At the start of a frame: the delta since the last frame.
    static void BeginFrame();
    /// At the start of a physics step: the real time that one step stands for at the engine's time scale.
    static void BeginPhysicsStep();
    /// Once a frame: from the first frame the developer slows this clock, the trusted date moves on only as far as
    /// this clock does, so that timers and cool-downs keep step with the slowed game. What it loses is kept for the
    /// rest of the program.
    static void AdvanceTrustedDate();

private:
    static inline SpeedQuery s_speed = nullptr;
    static inline float s_currentDebugUnscaledTime = 0.0f;
    static inline float s_realStoredUnscaledTime = 0.0f;
    static inline float s_unscaledDeltaTime = 0.0f;
    static inline float s_prevUpdateTime = 0.0f;
    static inline float s_currentUpdateTime = 0.0f;
    static inline float s_prevFixedUpdateTime = 0.0f;
    static inline float s_currentFixedUpdateTime = 0.0f;
    static inline bool s_holdsTrustedDate = false;
    static inline float s_trustedDateAdvancedAt = 0.0f;  ///< This clock's time when the date last moved on.
};
