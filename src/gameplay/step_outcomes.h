#pragma once

// What a step did, in the past tense. The walk announces these through the controller's outcomes and knows
// nothing of who hears them: the score, the wallet, missions, analytics, the activity world, the edition's
// buttons and loyalty listen from start-up (`Game::ListenToSteps`), in the order that the step's rules fix.
//
// A landing announces several, each at the moment its effects belong: a clean landing first counts as a step,
// then pays its combo and scores, then reaches the slab, takes the slab's coin, claims the slab, is counted by the
// activity course and picks up presents and coffee. They are the player's unless said otherwise, and they refer to
// what they name rather than copy it, so that announcing one builds nothing.

#include <cstdint>
#include <optional>

#include "engine/math/math.h"

namespace gameplay {

class BiPed;
class Crack;
class Foot;
class Ground;

/// A physics step of the player's figure has begun; the activity course's clock counts them.
struct PhysicsStepBegan {
    const BiPed& figure;
};

/// A foot of the player's came down and stands: the activity course counts steps again from here.
struct FootLanded {
    const Foot& foot;
};

/// A foot of the player's stands again at the end of a revive, before it has landed anywhere.
struct FootRevived {
    const Foot& foot;
};

/// A clean landing, once the distance it reaches is counted: one step, and a stride.
struct StepLanded {
    const Crack& slab;
    const Foot& foot;
    std::optional<float> stride;  ///< Units the foot came down ahead of the other foot, when there is one.
};

/// Every third slab of a chain completes a group, which pays: points, or in a speed-up world speed, which the
/// figure has already taken.
struct ComboPaid {
    Ground* lane;
    int32_t comboNumber;  ///< The chain's combo number at the slab that completed the group: 3, 6, 9, ...
    int32_t points;       ///< What the group pays; nothing where it pays in speed.
    bool paysInSpeed;
    engine::Vec3 at;  ///< Where the group's text shows: at the far end of the slab, on the lane.
};

/// A first landing on a slab scored its step. Announced after any combo it paid, which the score had not yet
/// counted at `scoreBefore`.
struct StepScored {
    int32_t scoreBefore;
};

/// A first landing on a slab, with its score settled: the walk is under way.
struct SlabReached {
    const Crack& slab;
};

/// A slab's coin, or its bag of coins, was picked up, by the landing of any walker or as the slab began to drop.
struct CoinTaken {
    engine::Vec3 at;
    engine::Quat rotation;
    int32_t coins;
};

/// A first landing on a slab is complete, its coin taken: the slab counts for the player under its mission tag.
struct SlabClaimed {
    const Crack& slab;
};

/// The activity course counted a landing as one of its steps.
struct ActivityStepCounted {
    const Crack& slab;
};

/// A present was picked up, by any walker, in a world that scores the presents of each stretch.
struct PresentTaken {
    const Crack& slab;
};

/// The player picked up a present of the activity course; it counts for the run and goes into the saved balance.
struct ActivityPresentTaken {
    const Crack& slab;
};

/// The player drank a slab's coffee; the game has already sped up.
struct CoffeeDrunk {
    const Crack& slab;
};

/// The player walked the activity course out and home again and has fallen for the win.
struct ActivityCourseWon {
    const BiPed& figure;
};

}  // namespace gameplay
