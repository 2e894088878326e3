#pragma once

#include "game/world_type.h"

// Not built yet: the unlock stands. Only what the game controller asks of them so far: no world is newly unlocked.
class Unlockable {
public:
    /// On the first load, switches to a newly unlocked world not yet seen and answers true.
    static bool NewModeSwitch(WorldType& /*worldType*/) { return false; }
};
