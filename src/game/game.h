#pragma once

#include "engine/math/curve.h"
#include "engine/scene/component.h"
#include "gameplay/movement_properties.h"

namespace game {

// Not built yet: the game controller. Only what the walking figure asks of it so far, with neutral answers.
class Game final : public engine::Component {
public:
    static void Describe(engine::Type<Game>& type);

    /// The live game controller, or nullptr.
    static Game* Instance();

    /// The one button. Until the controller reads the real input, whoever drives play sets it.
    bool IsInputHeld() const { return inputHeld; }
    void SetInputHeld(bool held) { inputHeld = held; }
    bool IsInGameplay() const { return true; }
    /// Unscaled seconds since this run was set up.
    float unscaledTimeSinceReset() const;
    float desiredTimeScale() const { return 1.0f; }
    bool HasPlayerStartedStepping() const { return runStarted; }
    /// Time runs slow for a moment after a death.
    bool isDoingDeathSlowdown() const { return false; }

    /// The figure lifted its first foot of the run.
    void GameStarted() { runStarted = true; }
    /// The player's figure fell and no revive is coming by itself.
    void PlayerDied() { ++deathsThisRun; }
    int DeathsThisRun() const { return deathsThisRun; }
    /// A revive has stood the player's figure up again and the run goes on.
    void Resurect() { ++revivesThisRun; }
    int RevivesThisRun() const { return revivesThisRun; }

    gameplay::MovementProperties movementProperties;
    /// Lift of the carried foot (0..1 of `stepTopHeight`) against how far it has come past the other foot.
    engine::Curve backFootPickupCurve;

private:
    void OnCreate() override;
    void OnDestroy() override;

    bool inputHeld = false;
    bool runStarted = false;
    int deathsThisRun = 0;
    int revivesThisRun = 0;
    float resetAtUnscaledTime = 0.0f;
};

}  // namespace game
