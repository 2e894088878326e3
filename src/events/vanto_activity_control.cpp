#include "events/vanto_activity_control.h"

#include "game/game.h"
#include "game/world/world.h"
#include "gameplay/biped.h"

void VantoActivityControl::fixedFrameCountUpdate(const gameplay::BiPed& player) {
    World* world = World::Instance();
    Game* game = Game::Instance();
    if (!world || !world->isActivityWorldType(WorldType::AllWorlds) || !game || !game->IsInGameplay()) return;
    if (!isStartGame() || playerDied || player.hasFallenOver() || player.isReversingDeath()) return;
    ++fixedFrameCount;
}
