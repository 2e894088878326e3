// The controller wires the meta-game to what play announces, once, when the game scene is created. Within one
// kind of outcome the listeners hear it in the order in which they are added here, which is the order the game's
// rules fix: the score first, then the wallet, the missions, analytics, the live events and the services.

#include "foundation/outcomes.h"
#include "game/game.h"

void Game::ListenToOutcomes() {
    m_outcomes->Clear();
    ListenToSteps();
    ListenToFallsAndRevives();
}

void Game::ListenToSteps() {}

void Game::ListenToFallsAndRevives() {}
