#pragma once

// What a fall, a revive and a checkpoint leave behind. The figure and the checkpoint announce these through the
// controller's outcomes (foundation/outcomes.h) and do their own part at once; missions, analytics, the live
// events, the services and the traffic hear of them there. Each is a few plain values: announcing one allocates
// nothing.

#include <cstdint>

#include "engine/math/math.h"

#include "gameplay/biped.h"

namespace gameplay {

/// A foot of the player touched an open joint while it still stood, and its fall is about to be decided. Heard
/// before the fall itself, so that a rule that counts falls into one joint knows the joint when it is asked.
struct PlayerTouchedJoint {
    int32_t crackIndex;  ///< The joint's place in the lane, which names it from one run to the next.
};

/// A figure fell over. Heard once the body is loose and the death counted, before anything else is told.
struct FigureFell {
    BiPed::DeathType deathType;
    bool isPlayer;        ///< The player's figure, as found before the fall.
    bool willAutoRevive;  ///< The world stands it up again by itself: the run goes on.
};

/// A bought or earned revive began: the figure plays its last steps backwards from now.
struct ReviveBegan {};

/// The rewind of a revive ended and the figure stands alive where it stood before the fatal step. A world that
/// revives by itself ends no rewind: the run simply goes on.
struct ReviveEnded {};

/// A checkpoint reached now paid its coins; the presents and the show follow.
struct CheckpointCoinsPaid {
    engine::Vec3 at;  ///< Where the coins burst out of the flag.
    int32_t coins;
    float spacing;  ///< Seconds between one coin's flight and the next.
};

/// A checkpoint was reached now: its coins are paid and its flag is rising.
struct CheckpointCrossed {
    int32_t distance;  ///< The run distance of the checkpoint.
    bool gold;         ///< Reached as one unbroken chain.
};

}  // namespace gameplay
