#pragma once

#include "engine/scene/component.h"

// Not built yet: the Halloween event's menu. Only its place in the scene so far.
class VantoHalloweenMenu final : public engine::Component {
public:
    static void Describe(engine::Type<VantoHalloweenMenu>&) {}
};
