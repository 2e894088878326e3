#pragma once

#include "engine/scene/component.h"

// Not built yet: the badge menu. Only what the game controller asks of it so far, with neutral answers.
class BadgeSelectMenu final : public engine::Component {
public:
    static void Describe(engine::Type<BadgeSelectMenu>&) {}
    /// Owned badges first, then unlocked, then locked.
    void SortBadgeOrder() {}
};
