#pragma once

#include "engine/math/math.h"

// Not built yet: the roadside mission stand. Only what the game controller asks of it so far: there is none to
// move or place.
class MissionStand {
public:
    /// Shifts or removes the active stand, else tries to place one.
    static void ResetScene(const engine::Vec3& /*offset*/, bool /*flag*/) {}
};
