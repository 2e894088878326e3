#pragma once

// The one way play tells the rest of the game what happened: through the controller's outcomes, heard by the
// listeners it wired at start-up. Without a controller (a figure on a test bench) nobody is told.

#include "foundation/outcomes.h"
#include "game/game.h"

namespace gameplay {

template <class Outcome>
void Announce(const Outcome& outcome) {
    if (::Game* game = ::Game::Instance()) game->outcomes().Announce(outcome);
}

}  // namespace gameplay
