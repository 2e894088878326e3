// The time scale, and the controller's hold on the game clock. Play runs on the engine's scaled time; menus,
// deaths, timers and blends run on the game clock, which only the developer's slow motion can slow.

#include <algorithm>
#include <cmath>

#include "collection/wendle_rewards.h"
#include "engine/scene/time.h"
#include "foundation/debug_options.h"
#include "foundation/game_clock.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "game/world/world.h"
#include "publisher/vadz/vanto_kz3_vadz.h"

namespace {

constexpr float kResumeDelay = 0.1f;     // Play stays frozen this long after un-pausing...
constexpr float kResumeRamp = 0.4f;      // ...then speeds up to full over this long.
constexpr float kRewindEase = 0.25f;     // The first and last quarter of a rewind ease in and out...
constexpr float kRewindSlowest = 0.25f;  // ...down to this speed at both ends.
constexpr float kSuperSlowMotion = 0.1f;
constexpr float kSlowMotion = 0.5f;

}  // namespace

float Game::blockInputUntilTime = 0.0f;

void Game::ResetProgramClocks() {
    // The controller is made once per program, with the engine's clocks at their start. Starting these with it
    // keeps a fresh engine (in a test) from inheriting the last one's time.
    GameClock::Start(&Game::debugTimeScale);
    blockInputUntilTime = 0.0f;
    s_sceneReloads = 0;
    stopTime = false;
}

float Game::unscaledTime() { return GameClock::Now(); }

float Game::unscaledDeltaTime() { return GameClock::DeltaTime(); }

void Game::SetUnscaledDeltaTime(float value) { GameClock::SetDeltaTime(value); }

float Game::debugTimeScale() {
    if (DebugOptions::SuperSlomo) return kSuperSlowMotion;
    if (DebugOptions::Slomo) return kSlowMotion;
    return 1.0f;
}

void Game::StoreClockBase() { GameClock::StoreBase(); }

void Game::UpdateFrameDeltaTime() { GameClock::BeginFrame(); }

void Game::UpdatePhysicsStepDeltaTime() { GameClock::BeginPhysicsStep(); }

void Game::UpdateDeveloperClock() { GameClock::AdvanceTrustedDate(); }

float Game::ResumeRamp(float now, float lastPausedAt) {
    if (lastPausedAt <= 0.0f) return 1.0f;
    return Utils::Clamp01((now - (lastPausedAt + kResumeDelay)) / kResumeRamp);
}

float Game::RewindFactor(float progress) {
    float ends = Utils::Clamp01((progress - (1.0f - kRewindEase)) / kRewindEase) +
                 Utils::Clamp01((kRewindEase - progress) / kRewindEase);
    return 1.0f - (1.0f - kRewindSlowest) * std::fmin(ends, 1.0f);
}

float Game::ComputeTimeScale(const TimeScaleInputs& in) {
    if (in.paused) return 0.0f;
    float resume = ResumeRamp(in.now, in.lastPausedAt);
    if (in.now < in.stopTimeUntil) return 0.0f;
    if (in.rewinding) resume *= RewindFactor(in.rewindProgress);
    return resume * in.gameplayTimeScale * in.slowdownEffect * in.debugTimeScale;
}

float Game::desiredTimeScale() {
    if (Vanto::VADZ::VantoKz3VadzCallback::IsGamePausedForAdvert()) return 0.0f;
    TimeScaleInputs in;
    in.paused = IsPaused();
    in.now = unscaledTime();
    in.lastPausedAt = m_lastPausedAtUnscaledTime;
    in.stopTimeUntil = stopTimeUntil;
    in.rewinding = playerHasDiedThisRound && PlayerExists() && PlayerIsReversingDeath();
    in.rewindProgress = in.rewinding ? PlayerRewindProgress() : 0.0f;
    // A rewind holds the death slow-down at its start, so that play comes back at the curve's first speed.
    if (!in.paused && in.now >= in.stopTimeUntil && in.rewinding) timeSlowdownStartingAtTime = in.now;
    in.gameplayTimeScale = gameplayTimeScale();
    in.slowdownEffect = slowdownEffectTimeScale();
    in.debugTimeScale = debugTimeScale();
    return ComputeTimeScale(in);
}

float Game::gameplayTimeScale() const {
    // The remote tuning speeds play up or down as a whole, on top of the world's own steps. Asked every frame, so
    // that its first answer is in before the first step.
    const float remote = WendleRemoteSettings::gameplayTimeScale();
    if (!HasPlayerStartedStepping() || playerHasDiedThisRound) return 1.0f;
    World* world = World::Instance();
    float worldSpeed =
        world ? Utils::GetClampedElementOrDefault(world->incrementalSpeeds, m_currentSpeedupIndex) : 1.0f;
    return worldSpeed * remote;
}

float Game::slowdownEffectTimeScale() {
    World* world = World::Instance();
    if (world && world->AutoRevive()) return 1.0f;
    if (PlayerExists() && playerHasDiedThisRound && !PlayerDiedByStretch())
        timeSlowdownStartingAtTime = std::fmax(timeSlowdownStartingAtTime, PlayerUnscaledTimeOfDeath());
    if (timeSlowdownStartingAtTime < 0.0f) return 1.0f;
    return timeSlowdownCurve.Evaluate(unscaledTime() - timeSlowdownStartingAtTime);
}

bool Game::isDoingDeathSlowdown() const {
    World* world = World::Instance();
    if (world && world->AutoRevive()) return false;
    return playerHasDiedThisRound && PlayerExists() && timeSincePlayerLastDied() < timeSlowdownCurve.Length();
}

void Game::DoTimeSlowdown() {
    timeSlowdownStartingAtTime = unscaledTime();
    engine::Time::timeScale = desiredTimeScale();
}

void Game::StopTime(float forSeconds) {
    stopTimeUntil = std::fmax(stopTimeUntil, unscaledTime() + forSeconds);
    engine::Time::timeScale = desiredTimeScale();
}

void Game::DoSpeedup() {
    World* world = World::Instance();
    if (!world || world->incrementalSpeeds.empty()) return;
    int32_t top = static_cast<int32_t>(world->incrementalSpeeds.size()) - 1;
    m_currentSpeedupIndex = std::min(m_currentSpeedupIndex + 1, top);
    if (m_currentWorldType == WorldType::Holiday) return;
    PlaySpeedupSound(m_currentSpeedupIndex, speedupSoundVolume);
    if (speedUpTextAnimator) speedUpTextAnimator->SetActive(true);
}
