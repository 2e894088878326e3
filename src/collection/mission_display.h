#pragma once

#include "engine/scene/component.h"

// Not built yet: the mission display. Only what the game controller asks of it so far: it is never on screen.
class MissionDisplay final : public engine::Component {
public:
    static void Describe(engine::Type<MissionDisplay>&) {}
    bool IsOnScreen() const { return false; }
};
