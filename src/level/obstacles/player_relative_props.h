#pragma once

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine {
class RigidBody;
}

// Small behaviours that level props and effects carry to place themselves by the player's figure. Each does nothing
// while there is no figure. Heights are units.

/// Hovers over whichever foot is further along the street.
class KeepAboveInFrontFoot final : public engine::Component {
public:
    static void Describe(engine::Type<KeepAboveInFrontFoot>& type);
    float heightAboveFoot = 0.0f;

private:
    void OnEnable() override { Follow(); }
    void OnFrame() override { Follow(); }
    void Follow();
};

/// Hovers over the figure's head.
class KeepAbovePlayersHead final : public engine::Component {
public:
    static void Describe(engine::Type<KeepAbovePlayersHead>& type);
    float heightAboveHead = 0.0f;

private:
    void OnFrame() override;
};

/// Authored on props but has no effect: it only reads where it is.
class KeepAtHeight final : public engine::Component {
public:
    static void Describe(engine::Type<KeepAtHeight>& type);
    float y = 0.0f;
    float amount = 10.0f;

private:
    void OnPhysicsStep() override;
};

/// Waits raised by `moveDownAmount` until the player's first step, then eases down to where it was placed over
/// `moveDownOverTime` seconds (quickly at first, gently at the end) and is left to the physics. It never goes back,
/// even when the object is used again.
class KeepKinematicUntilPlayerMoves final : public engine::Component {
public:
    static void Describe(engine::Type<KeepKinematicUntilPlayerMoves>& type);
    float moveDownAmount = 0.0f;
    float moveDownOverTime = 0.0f;
    float TimeSinceStartedMoving() const { return timeSinceStartedMoving; }

private:
    void OnStart() override;
    void OnPhysicsStep() override;

    engine::Ref<engine::RigidBody> body;
    engine::Vec3 startingPosition{0.0f};
    float timeSinceStartedMoving = -1.0f;  ///< Seconds; below 0 until the player's first step.
};

/// Thrown at the figure's head when it appears, floating until it first touches something.
class LaunchAtPlayer final : public engine::Component {
public:
    static void Describe(engine::Type<LaunchAtPlayer>& type);
    float force = 0.0f;  ///< Newton-seconds.

private:
    void OnEnable() override;
    void OnContactBegin(const engine::Contact&) override;

    engine::Ref<engine::RigidBody> rb;
};

/// Switches its object off, before its first frame, with this chance: variety that is decided once.
class ChanceToDisable final : public engine::Component {
public:
    static void Describe(engine::Type<ChanceToDisable>& type);
    float chance = 0.5f;  ///< 0..1.

private:
    void OnStart() override;
};
