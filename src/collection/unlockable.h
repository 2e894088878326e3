#pragma once

#include <cstdint>

#include "game/world_type.h"

// Not built yet: the unlock stands. Only what the game controller and the checkpoints ask of them so far: no world is
// newly unlocked and no stand lies ahead.
class Unlockable {
public:
    /// On the first load, switches to a newly unlocked world not yet seen and answers true.
    static bool NewModeSwitch(WorldType& /*worldType*/) { return false; }
    /// How far from `currentDistance` the nearest unlock stand of this world stands, at or beyond it; true when one
    /// does. With no stands the distance is 0 less `currentDistance`, which only a start at 0 meets.
    static bool IsThereAnUnlockAhead(int32_t currentDistance, int32_t& distToUnlock) {
        distToUnlock = 0 - currentDistance;
        return distToUnlock >= 0;
    }
};
