#pragma once

#include "engine/math/math.h"

namespace engine {
class SceneObject;
}

// Not built yet: the roadside holiday entrance. Only what the game controller asks of it so far: there is none.
class VantoHolidayEntrance {
public:
    /// The entrance's object, or nullptr.
    static engine::SceneObject* ActiveInstance() { return nullptr; }
    static void ResetScene(const engine::Vec3& /*offset*/, bool /*flag*/) {}
    static void RefreshButton() {}
};
