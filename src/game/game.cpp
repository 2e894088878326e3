#include "game/game.h"

#include "engine/scene/time.h"

namespace game {

namespace {
Game* instance = nullptr;
}

void Game::Describe(engine::Type<Game>& type) {
    type.Field("movementProperties", &Game::movementProperties)
        .Field("backFootPickupCurve", &Game::backFootPickupCurve);
}

Game* Game::Instance() { return instance; }

float Game::unscaledTimeSinceReset() const { return engine::Time::unscaledTime - resetAtUnscaledTime; }

void Game::OnCreate() {
    instance = this;
    resetAtUnscaledTime = engine::Time::unscaledTime;
}

void Game::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace game
