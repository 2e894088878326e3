// What the controller asks of the player's figure, the score, the challenges, the lanes and the other players.
//
// Not built yet: the walking figure and the rest of play. Each question here has the neutral answer of a scene with
// no figure in it: nobody is walking, nobody has fallen, no challenge is loaded, and actions that need the figure
// are skipped. These are the only places where the controller reaches them.

#include "game/game.h"

bool Game::PlayerExists() const { return false; }
bool Game::PlayerHasStartedStepping() const { return false; }
bool Game::PlayerHasFallenOver() const { return false; }
bool Game::PlayerIsReversingDeath() const { return false; }
float Game::PlayerRewindProgress() const { return 0.0f; }
bool Game::PlayerDiedByStretch() const { return false; }
bool Game::PlayerDiedByMenuSwap() const { return false; }
float Game::PlayerUnscaledTimeOfDeath() const { return playerLastDiedAtTime; }
float Game::PlayerUnscaledTimeSinceDeath() const { return 0.0f; }
void Game::PlayerFallsOverByMenuSwap() {}
void Game::PlayerFallsOverByStretch() {}
void Game::PlayerFallsOverForActivity() {}
engine::Vec3 Game::PlayerPelvisCenter() const { return characterSpawnOffset(); }
engine::Vec3 Game::PlayerBellyCenter() const { return characterSpawnOffset(); }
void Game::MoveCorpseBy(const engine::Vec3&) {}
void Game::SetCorpseBodiesKinematic(bool) {}

int32_t Game::RunScore() const { return 0; }
int32_t Game::RunEffectiveScore() const { return 0; }
float Game::RunTotalGameTime() const { return 0.0f; }
void Game::MarkScoreAsNewBest() {}
void Game::UpdateBestScoreText() {}
void Game::AddScoreStep() {}
void Game::ResetScoreCounter() {}

void Game::InitialiseChallenges() {}
void Game::UpdateChallenges() {}
void Game::ChallengesGameStarted() {}
void Game::ChallengesGameEnded(bool) {}
void Game::ChallengesBeforeReload() {}
void Game::ChallengesSetSessionPaused(bool) {}
bool Game::ChallengeWantsGamePaused() const { return false; }
bool Game::ChallengeIsValid() const { return false; }
WorldType Game::ChallengeWorld() const { return WorldType::City; }
int32_t Game::ChallengeStartingDistance() const { return 0; }
bool Game::OpponentsOverrideMainMenuDepth(float&) const { return false; }
void Game::RefreshNearbyScoreShare() {}

void Game::ResetLanes() {}
bool Game::FindCheckpointCrackEdge(int32_t, float&) const { return false; }
void Game::MoveBystandersBy(const engine::Vec3&) {}
void Game::ResetCheckpoints() {}
