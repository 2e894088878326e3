#pragma once

#include <cstdint>

#include "engine/scene/component.h"

// Not built yet: the world carousel. Only what the game controller asks of it so far, with neutral answers: it
// stands still on City.
class WorldSelectMenu final : public engine::Component {
public:
    static void Describe(engine::Type<WorldSelectMenu>&) {}
    void UpdateMenu() {}

    float velocity = 0.0f;  ///< Scroll speed.
    int32_t currentSelectedWorld = 0;
    int32_t switchToWorld = -1;  ///< A pending world type to switch to; AllWorlds means the activity world.
};
