#include "foundation/game_clock.h"

#include <chrono>
#include <cmath>

#include "engine/platform/clock.h"
#include "engine/scene/time.h"

namespace {
constexpr float kFullSpeedTolerance = 0.001f;
}  // namespace

void GameClock::Start(SpeedQuery speed) {
    // The clock starts with the engine's clocks, so that a fresh engine (in a test) does not inherit the last one's
    // time.
    s_speed = speed;
    s_currentDebugUnscaledTime = s_realStoredUnscaledTime = engine::Time::unscaledTime;
    s_unscaledDeltaTime = 0.0f;
    s_prevUpdateTime = s_currentUpdateTime = 0.0f;
    s_prevFixedUpdateTime = s_currentFixedUpdateTime = 0.0f;
    if (s_holdsTrustedDate) engine::Clocks::Trusted().SetOverride(std::nullopt);
    s_holdsTrustedDate = false;
}

void GameClock::AdvanceTrustedDate() {
    engine::TrustedClock& trusted = engine::Clocks::Trusted();
    float now = Now();
    if (!s_holdsTrustedDate) {
        if (std::abs(Speed() - 1.0f) <= kFullSpeedTolerance) return;
        s_holdsTrustedDate = true;
        s_trustedDateAdvancedAt = now;
        trusted.Hold(trusted.Now());
        return;
    }
    using Seconds = std::chrono::duration<double>;
    Seconds passed(now - s_trustedDateAdvancedAt);
    s_trustedDateAdvancedAt = now;
    trusted.Hold(trusted.Now() + std::chrono::duration_cast<engine::Ticks>(passed));
}

float GameClock::Now() {
    return s_currentDebugUnscaledTime + (engine::Time::unscaledTime - s_realStoredUnscaledTime) * Speed();
}

float GameClock::Speed() { return s_speed ? s_speed() : 1.0f; }

void GameClock::StoreBase() {
    s_currentDebugUnscaledTime = Now();
    s_realStoredUnscaledTime = engine::Time::unscaledTime;
}

void GameClock::BeginFrame() {
    // In the first frame the previous time is 0, so the delta is the whole time since the program started.
    s_prevUpdateTime = s_currentUpdateTime;
    s_currentUpdateTime = engine::Time::unscaledTime;
    s_unscaledDeltaTime = (s_currentUpdateTime - s_prevUpdateTime) * Speed();
}

void GameClock::BeginPhysicsStep() {
    s_prevFixedUpdateTime = s_currentFixedUpdateTime;
    s_currentFixedUpdateTime = engine::Time::unscaledTime;
    float scale = engine::Time::timeScale;
    float speed = Speed();
    s_unscaledDeltaTime = scale > 0.0f && speed > 0.0f ? engine::Time::kPhysicsStep / scale * speed : 0.0f;
}
