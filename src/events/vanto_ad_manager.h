#pragma once

#include "engine/scene/component.h"

// Not built yet: the rewarded adverts. Only what the game controller calls so far; no advert button shows.
class VantoAdManager final : public engine::Component {
public:
    static void Describe(engine::Type<VantoAdManager>&) {}
    void refreshGachaAdButtonMenu() {}
};
