#pragma once

#include <cstdint>

#include "game/world/world_type.h"

namespace engine {
class SceneObject;
}
namespace gameplay {
class Checkpoint;
}

// Not built yet: the unlock stands. Only what the game controller, the checkpoints and the chunks ask of them so far:
// no world is newly unlocked, no stand lies ahead and none is placed by a gate.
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
    /// Whether a live unlock stand stands at run distance `distance`; none do.
    static bool HasLiveUnlockAtDistance(int32_t /*distance*/) { return false; }
    /// Places at most one stand beside a chunk's checkpoint gate, under `parent` so that it goes with the chunk;
    /// true when it did.
    static bool ShowUnlockables(engine::SceneObject& /*parent*/, const gameplay::Checkpoint* /*checkpoint*/) {
        return false;
    }
};
