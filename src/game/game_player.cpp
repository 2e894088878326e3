// What the controller asks of the player's figure, the score, the challenges, the lanes and the other players.
//
// The figure is the turntable's (`BiPed::Instance`: the dead body while there is one, else the live player). Not
// built yet: the challenges and the other players. Their questions have the neutral answer of a run in which no
// challenge is loaded.

#include "engine/scene/scene.h"
#include "game/game.h"
#include "game/world/world.h"
#include "game/world/world_type.h"
#include "gameplay/biped.h"
#include "gameplay/challenges.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/checkpoint.h"
#include "gameplay/crack.h"
#include "gameplay/ground.h"
#include "gameplay/other_players.h"
#include "gameplay/realtime_score_sharing.h"
#include "gameplay/score.h"

namespace {

using gameplay::BiPed;

// Looked up afresh on every call, since the answer changes when a dead body takes over from the
// live player. It may be null, so the questions below test it first.
BiPed* Player() { return BiPed::Instance(); }

// Without a figure the answer is false. The type is compared as it stands, without asking whether
// the figure has fallen.
bool DiedBy(BiPed::DeathType type) {
    BiPed* b = Player();
    return b && b->deathType() == type;
}

// Does nothing when no figure stands. With `byFrontFoot` the figure's front foot goes along with
// the cause of death; otherwise null takes its place.
void FallOver(BiPed::DeathType type, bool byFrontFoot) {
    BiPed* b = Player();
    if (b) b->FallOver(type, byFrontFoot ? b->inFrontFoot() : nullptr);
}

}  // namespace

bool Game::PlayerExists() const { return Player() != nullptr; }
bool Game::PlayerHasStartedStepping() const { return Player() && Player()->HasStartedStepping(); }
bool Game::PlayerHasFallenOver() const { return Player() && Player()->hasFallenOver(); }
bool Game::PlayerIsReversingDeath() const { return Player() && Player()->isReversingDeath(); }
float Game::PlayerRewindProgress() const { return Player() ? Player()->amountThroughResurection() : 0.0f; }
bool Game::PlayerDiedByStretch() const { return DiedBy(BiPed::DeathType::Stretch); }
bool Game::PlayerDiedByMenuSwap() const { return DiedBy(BiPed::DeathType::MenuSwap); }

// For a fallen figure the moment is worked back from the figure's own count: at time 50 with 3
// seconds since death it is 47. In the other cases the answer is `playerLastDiedAtTime`, which
// `PlayerDied` writes.
float Game::PlayerUnscaledTimeOfDeath() const {
    BiPed* b = Player();
    return b && b->hasFallenOver() ? unscaledTime() - b->unscaledTimeSinceDeath() : playerLastDiedAtTime;
}

// Zero stands both for "has not fallen" and for "fell this instant"; ask `PlayerHasFallenOver` to
// tell the two apart.
float Game::PlayerUnscaledTimeSinceDeath() const {
    BiPed* b = Player();
    return b && b->hasFallenOver() ? b->unscaledTimeSinceDeath() : 0.0f;
}

void Game::PlayerFallsOverByMenuSwap() { FallOver(BiPed::DeathType::MenuSwap, false); }
void Game::PlayerFallsOverByStretch() { FallOver(BiPed::DeathType::Stretch, true); }
void Game::PlayerFallsOverForActivity() { FallOver(BiPed::DeathType::ActivityFail, false); }

// With no figure built the spawn offset stands in, so a caller gets a position in either case.
engine::Vec3 Game::PlayerPelvisCenter() const { return Player() ? Player()->pelvisCenter() : characterSpawnOffset(); }
engine::Vec3 Game::PlayerBellyCenter() const { return Player() ? Player()->bellyCenter() : characterSpawnOffset(); }

// Asks for the dead body itself and not for `Player()`, so a live figure is left where it is. Body
// and forced slices take the same offset, which keeps their distances; either slice may be absent.
void Game::MoveCorpseBy(const engine::Vec3& offset) {
    BiPed* corpse = BiPed::ActiveDeadInstance();
    if (!corpse) return;
    corpse->Move(offset);
    if (corpse->forcedBodySlice) corpse->forcedBodySlice->Move(offset);
    if (corpse->forcedHeadSlice) corpse->forcedHeadSlice->Move(offset);
}

void Game::SetCorpseBodiesKinematic(bool kinematic) {
    if (BiPed* corpse = BiPed::ActiveDeadInstance())
        corpse->ForAllBodies([kinematic](gameplay::CharacterRigidbody& body) { body.SetKinematic(kinematic); });
}

int32_t Game::RunScore() const { return score ? score->score() : 0; }
// Asked of the class and not of `score`, so unlike `RunScore` it has no zero of its own for a
// missing score object.
int32_t Game::RunEffectiveScore() const { return gameplay::Score::effectiveScore(); }
float Game::RunTotalGameTime() const { return score ? score->totalGameTime() : 0.0f; }

void Game::MarkScoreAsNewBest() {
    if (score) score->MarkAsNewBest();
}

void Game::UpdateBestScoreText() {
    if (score) score->UpdateBestScoreText();
}

void Game::AddScoreStep() {
    if (score) score->AddStep(1);
}

void Game::ResetScoreCounter() {
    if (!score) return;
    score->ResetScore();
    score->ResetScoreCounter();
}

// The challenges: the current one lives in `gameplay::WendleChallenges`; the controller runs its tick and tells it
// of the run's start and end and of every reload.

void Game::InitialiseChallenges() { gameplay::WendleChallenges::Initialise(); }
void Game::UpdateChallenges() { gameplay::WendleChallenges::Tick(); }
void Game::ChallengesGameStarted() { gameplay::WendleChallenges::GameStarted(); }
void Game::ChallengesGameEnded(bool canceled) { gameplay::WendleChallenges::GameEnded(canceled); }
// The order matters to `Game::ReloadScene`: a challenge already performed is cleared here, and
// after that the reload asks `ChallengeIsValid` to decide whether the new run is a challenge.
void Game::ChallengesBeforeReload() {
    gameplay::WendleChallenges::ClearChallengeIfHasBeenPerformedIn();
    gameplay::WendleChallenges::ReloadScene();
}
void Game::ChallengesSetSessionPaused(bool paused) { gameplay::WendleChallenges::SetActiveSessionPaused(paused); }
bool Game::ChallengeWantsGamePaused() const { return gameplay::WendleChallenges::gameShouldBePaused(); }
bool Game::ChallengeIsValid() const { return gameplay::WendleChallenges::currentChallengeInfo().IsValidChallenge(); }
// A challenge without a world counts as one in the City.
WorldType Game::ChallengeWorld() const {
    const World* w = gameplay::WendleChallenges::currentChallengeInfo().world;
    return w ? w->worldType : WorldType::City;
}
int32_t Game::ChallengeStartingDistance() const {
    return gameplay::WendleChallenges::currentChallengeInfo().startingDistance;
}
// Both outputs are written only when the answer is true; on false they keep what the caller put
// there.
bool Game::FirstChallengeOpponent(std::string& username, bool& hasSetScore) const {
    const gameplay::ChallengeInfo::Opponent* o = gameplay::WendleChallenges::currentChallengeInfo().OpponentAt(0);
    if (!o) return false;
    username = o->player.username;
    hasSetScore = o->hasSetScore;
    return true;
}
// The depth is left unwritten, so the caller's own value stands.
bool Game::OpponentsOverrideMainMenuDepth(float&) const { return false; }
void Game::RefreshNearbyScoreShare() { gameplay::RealtimeScoreSharing::UpdateShareData(); }
void Game::MoveBystandersBy(const engine::Vec3& offset) {
    if (gameplay::OtherPlayers* others = otherPlayers.Get()) others->Offset(offset);
}

// The number of opponent lanes comes from the challenge and not from the lanes that stand, so a
// lane may be missing and is skipped.
void Game::ResetLanes() {
    if (gameplay::Ground* lane = mainPlayerGround()) lane->ResetCracks();
    for (int32_t k = 0; k < gameplay::WendleChallenges::DesiredOpponentCount(); ++k)
        if (gameplay::Ground* lane = opponentPlayerGround(k)) lane->ResetCracks();
}

// Worlds whose stretches grow have checkpoints at no fixed spacing: their lines are found by the index of the slab
// that starts them, once the lane holds it.
bool Game::FindCheckpointCrackEdge(int32_t distance, float& edge) const {
    // No lane and no crack yet give the same false, with `edge` untouched. `UpdateSpawnOffset`
    // then tries again later, while `GetWorldPositionForDistanceReached` falls back on plain
    // arithmetic.
    gameplay::Ground* lane = mainPlayerGround();
    gameplay::Crack* crack = lane ? lane->FindCrackForDistance(distance) : nullptr;
    if (!crack) return false;
    edge = crack->maxPos();
    return true;
}
// Searches from the scene's root, so the cost grows with the whole scene.
void Game::ResetCheckpoints() {
    std::vector<gameplay::Checkpoint*> checkpoints;
    GetScene()->Root().GetComponentsInChildren(checkpoints, true);
    for (gameplay::Checkpoint* c : checkpoints) c->ResetCheckpoint();
}
