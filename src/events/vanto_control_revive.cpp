/*
 * Decides whether a dead player may revive. CanRevive asks the game's VantoControl, which refuses
 * during the tutorial and in three world types, then holds the run's score against a threshold
 * chosen by the best score. If the score falls short, or no threshold applies, repeated deaths on
 * one crack can still allow it. That death count is kept in VantoControl, so asking can change it.
 */
#include "engine/platform/log.h"
#include "events/revive_rule.h"
#include "events/vanto_control.h"
#include "foundation/inventory.h"
#include "game/game.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "ui/run_score.h"

bool ReviveRule::CanRevive() {
    Game* game = Game::Instance();
    return game && game->vantoControl && game->vantoControl->VantoShowReviveVideoRule();
}

bool VantoControl::VantoShowReviveVideoRule() {
    Game* game = Game::Instance();
    World* world = World::Instance();
    if (!game || !world) return false;
    int32_t distance = world->DistanceReached ? world->DistanceReached->Value() : 0;
    int32_t best = world->BestScore ? world->BestScore->Value() : 0;
    WorldType type = world->worldType;
    if (!game->hasPassedTutorial() || type == WorldType::Halloween || type == WorldType::CheckpointChallenge ||
        type == WorldType::RaceTrack)
        return false;
    if (startingPoint == 0) startingPoint = world->LastCheckpointChunk() * world->chunkLength;
    int32_t score = run_score::Score();
    engine::Log::Info("startingPoint :{}  distanceReached :{}  currentWalkDistance :{}", startingPoint, distance,
                      score);
    int32_t threshold = ReviveScoreThreshold(distanceRule, best);
    if (threshold < 0) return isSameCrackDead();
    return score >= threshold || isSameCrackDead();
}

int32_t VantoControl::ReviveScoreThreshold(const std::array<int32_t, 8>& r, int32_t best) {
    // Ranges exclude their high end: with {0, 100, 50, 100, 500, 200, 500, 400}, a best of 100
    // gives 200 and a best of 500 gives 400.
    if (r[0] <= best && best < r[1]) return r[2];
    if (r[3] <= best && best < r[4]) return r[5];
    if (best >= r[6]) return r[7];
    return -1;
}

bool VantoControl::isSameCrackDead() {
    gameplay::BiPed* biPed = gameplay::BiPed::Instance();
    return CountSameCrackDeath(biPed && biPed->deathType() == gameplay::BiPed::DeathType::Crack);
}

bool VantoControl::CountSameCrackDeath(bool crackDeath) {
    if (!crackDeath) return false;
    if (!vantoDeathCrack) {
        vantoDeathCrack = vantoCurrentCrack;
        ++vantoSameCrackDeadCount;
        return false;
    }
    if (vantoDeathCrack == vantoCurrentCrack) {
        // With sameCrackRule at 3, the first death records the crack, the second makes the count
        // 2, and the third reaches 3, returns true and starts over.
        if (vantoSameCrackDeadCount < sameCrackRule) ++vantoSameCrackDeadCount;
        if (vantoSameCrackDeadCount < sameCrackRule) return false;
        vantoDeathCrack.reset();
        vantoSameCrackDeadCount = 0;
        return true;
    }
    // The new joint is not recorded by this death; the next one on a joint records it.
    vantoDeathCrack.reset();
    vantoSameCrackDeadCount = 0;
    return false;
}
