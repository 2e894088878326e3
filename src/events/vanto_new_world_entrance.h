#pragma once

#include "engine/math/math.h"

// Not built yet: the roadside entrance to the activity world. Only what the game controller calls so far.
class VantoNewWorldEntrance {
public:
    /// Moves or removes the entrance on a level shift, placing one when there is none.
    static void ResetScene(const engine::Vec3& /*offset*/, bool /*flag*/) {}
};
