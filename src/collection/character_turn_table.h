#pragma once

#include "engine/math/math.h"
#include "engine/scene/component.h"

// Not built yet: the character-select turntable, owner of every figure shown in menus and of the player's own.
// Only what the game controller asks of it so far, with neutral answers.
class CharacterTurnTable final : public engine::Component {
public:
    static void Describe(engine::Type<CharacterTurnTable>&) {}

    /// Builds the character rows and the player's figure.
    void Initialise() {}
    /// The select screen's frame, and every figure's.
    void UpdateTurntable() {}
    /// Lets the dead figure go and makes the player again at the spawn point.
    void Reload() {}
    void SortCharacterOrder() {}

    bool enteredFromWorldSelect = false;
    engine::Vec3 gravity{0.0f};  ///< Sways the figures as menus slide past.
};
