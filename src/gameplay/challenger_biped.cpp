/*
 * Builds, drives and tears down the figure of one challenge opponent. The frame callback retries
 * the spawn until it is allowed and removes the figure once the opponent is no longer wanted; the
 * physics callback supplies a recorded run or automatic presses, then advances the figure. The two
 * meet through needReset: physics attaches the run and raises it, and a later frame in the prepare
 * state rebuilds the figure with a new copy. Without a challenge, nextPointToLandAt and stepTimer
 * carry the automatic player's state from step to step.
 */
#include "gameplay/challenger_biped.h"

#include "collection/catalogue/character_properties.h"
#include "collection/catalogue/character_slice_properties.h"
#include "engine/math/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "game/game.h"
#include "game/world/world.h"
#include "gameplay/automatic_steps.h"
#include "gameplay/biped.h"
#include "gameplay/challenges.h"
#include "gameplay/figure.h"
#include "gameplay/ground.h"
#include "gameplay/input_recording.h"

namespace gameplay {

namespace {
// The automatic player: a pause between presses and how often it minds the joints, over the aim every automatic
// figure shares. Quick enough to finish the track in about nineteen seconds: a careful player beats it, one who
// stops to look around does not.
constexpr float kPauseMin = 0.05f;
constexpr float kPauseMax = 0.15f;
constexpr float kChanceOfMindingJoints = 0.9f;
using automatic_steps::kAimMax;
using automatic_steps::kAimMin;
using automatic_steps::kLongestHold;

// Can still return null when the catalogue has no character 0 either, so SpawnBiped checks all
// three slices before it builds.
const collection::CharacterProperties* CharacterOrFirst(uint8_t index) {
    const collection::CharacterProperties* c = collection::CharacterProperties::GetCharacterProperties(index);
    // A look naming a character this catalogue lacks is shown as the first character.
    return c ? c : collection::CharacterProperties::GetCharacterProperties(0);
}

const ChallengeInfo::Opponent* ThisOpponent(int32_t index) {
    return WendleChallenges::currentChallengeInfo().OpponentAt(index);
}
}  // namespace

void ChallengerBiped::Describe(engine::Type<ChallengerBiped>& type) {
    type.Field("opponentIndex", &ChallengerBiped::opponentIndex);
}

ChallengerBiped::~ChallengerBiped() = default;

BiPed* ChallengerBiped::legs() const { return m_figure ? &m_figure->legs() : nullptr; }

// Without a Game instance this answers true, the same as having no challenge loaded.
bool ChallengerBiped::IsControlledByAI() const {
    ::Game* g = ::Game::Instance();
    return !(g && g->IsChallengeLoaded());
}

bool ChallengerBiped::CanSpawn() const {
    ::Game* g = ::Game::Instance();
    if (!g || !g->AllChunksAreLoaded() || opponentIndex >= WendleChallenges::DesiredOpponentCount()) return false;
    // The automatic player needs no recording, so the check for a run applies to a loaded
    // challenge alone.
    if (!g->IsChallengeLoaded()) return true;
    const ChallengeInfo::Opponent* o = ThisOpponent(opponentIndex);
    return o && o->recordedInput;
}

std::unique_ptr<InputRecording> ChallengerBiped::desiredInputRecording() const {
    const ChallengeInfo::Opponent* o = ThisOpponent(opponentIndex);
    if (!o || !o->recordedInput) return nullptr;
    // The replay gets its own copy, so the challenge keeps its run and a rebuilt figure can start
    // from a new one.
    return std::make_unique<InputRecording>(*o->recordedInput);
}

int32_t ChallengerBiped::bestScore() const {
    const ChallengeInfo::Opponent* o = ThisOpponent(opponentIndex);
    double v = o ? o->bestScoreValue : 0.0;
    const World* w = WendleChallenges::currentChallengeInfo().world;
    // Scaling comes before the range check, so the limit applies to the converted value: 19.34
    // seconds becomes 193.4 and is returned as 193.
    if (w && w->scoreType == World::ScoreType::TIMED) v *= 10.0;
    // A result that is no number, or one past what a score can hold, shows as none.
    if (!(v > 0.0) || v >= 2147483647.0) return 0;
    return static_cast<int32_t>(v);
}

void ChallengerBiped::SpawnBiped() {
    // Safe to call each frame: an existing figure is left alone, and a refused spawn is tried
    // again on the next call.
    if (m_figure || !CanSpawn()) return;
    engine::Scene* scene = GetScene();
    if (!scene) return;
    nextPointToLandAt = kNoTarget;
    // A zero timer lets the automatic player press on its first step instead of waiting out a
    // pause.
    stepTimer = 0.0f;
    const ChallengeInfo::Opponent* o = ThisOpponent(opponentIndex);
    CharacterCustomisation look = o ? o->characterCustomization : CharacterCustomisation{};
    const collection::CharacterProperties* legsFrom = CharacterOrFirst(look.Legs);
    const collection::CharacterProperties* bodyFrom = CharacterOrFirst(look.Body);
    const collection::CharacterProperties* headFrom = CharacterOrFirst(look.Head);
    if (!legsFrom || !bodyFrom || !headFrom) return;
    m_figure = std::make_unique<Figure>(legsFrom->legs, bodyFrom->body, headFrom->head, look.BeFemale != 0,
                                        CharacterType::ChallengeOpponent);
    World* world = World::Instance();
    float offset = world ? world->opponentPlayerOffset : 0.0f;
    spawnedPos = Owner().Position();
    // Lanes run towards negative x from the player at multiples of the offset: with an offset of
    // 1.5, opponent 0 stands at -1.5 and opponent 1 at -3.
    spawnedPos.x = -(offset * static_cast<float>(opponentIndex + 1));
    BiPed& b = m_figure->legs();
    b.opponentIndex = opponentIndex;
    b.isControlledByAI = IsControlledByAI();
    m_figure->Create(*scene, spawnedPos, Owner().Rotation());
    ::Game* g = ::Game::Instance();
    if (Ground* lane = g ? g->opponentPlayerGround(opponentIndex) : nullptr) b.SetGround(lane);
}

void ChallengerBiped::DestroyCharacter() {
    m_figure.reset();
    DestroyScoreTag();
}

void ChallengerBiped::OnDestroy() { DestroyCharacter(); }

void ChallengerBiped::OnFrame() {
    if (opponentIndex >= WendleChallenges::DesiredOpponentCount()) {
        DestroyCharacter();
        return;
    }
    SpawnBiped();
    if (!m_figure) return;
    ::Game* g = ::Game::Instance();
    // The reset waits for the prepare state, so a run attached during play carries on until then.
    if (g && g->IsInChallengePrepare() && needReset) {
        // The run to replay was attached: start again from the spawn position with it.
        needReset = false;
        std::unique_ptr<InputRecording> recording = desiredInputRecording();
        DestroyCharacter();
        SpawnBiped();
        if (m_figure && recording) m_figure->legs().SetRecordedInputToReplay(std::move(recording));
        // The second spawn can be refused just like the first, so the figure has to be checked
        // again before it is used.
        if (!m_figure) return;
    }
    m_figure->FrameUpdate();
}

void ChallengerBiped::OnPhysicsStep() {
    if (!m_figure) return;
    BiPed& b = m_figure->legs();
    ::Game* g = ::Game::Instance();
    // Neither the replay nor the automatic player begins before the player's first step, which
    // gives both sides a common start.
    if (g && g->HasPlayerStartedStepping()) {
        if (!b.isControlledByAI) {
            if (!b.recordedInput()) {
                b.SetRecordedInputToReplay(desiredInputRecording());
                needReset = true;
            }
        } else {
            StepAutomaticPlayer(b);
        }
    }
    // A replaying opponent stops when play does.
    if (!b.hasFallenOver() && b.recordedInput() && g && !g->IsInGameplay())
        b.FallOver(BiPed::DeathType::Stretch, b.inFrontFoot(), true);
    m_figure->PhysicsStep(false);
}

// stepTimer has two uses: while the input is released it counts down the pause, and while it is
// held it counts up the length of the press.
void ChallengerBiped::StepAutomaticPlayer(BiPed& b) {
    const float dt = engine::Time::kPhysicsStep;
    // A figure about to revive lets go and forgets its aim, so the old target is not carried into
    // the new attempt.
    if (b.WillAutoRevive()) {
        stepTimer = engine::Random::Range(kPauseMin, kPauseMax);
        b.autoInputHeld = false;
        nextPointToLandAt = kNoTarget;
        return;
    }
    if (!b.autoInputHeld) {
        stepTimer -= dt;
        if (stepTimer <= 0.0f) {
            // Cleared so that the hold is measured from zero, without the small negative remainder
            // of the countdown.
            stepTimer = 0.0f;
            b.autoInputHeld = true;
            nextPointToLandAt = kNoTarget;
        }
        return;
    }
    bool ready = false;
    Foot* current = b.currentFoot();
    if (current && b.hasLiftedCurrentFoot && b.differenceBetweenSoles() > 0.0f) {
        // The aim is drawn once for a press, when the foot is up and the soles are apart; drawing
        // it again each step would make the target jump about.
        if (nextPointToLandAt <= kNoTarget) AimPastTheJoints(b);
        // Releases as soon as the predicted landing passes the aim, not when the foot itself gets
        // there, or earlier if the legs are stretched too far.
        ready = Foot::CalculateLanding(*current).solePos().z > nextPointToLandAt || b.hasStretchedToFar(false);
    }
    stepTimer += dt;
    // The time limit also ends a press in which the foot was not lifted, where ready stays false.
    if (ready || stepTimer > kLongestHold) {
        b.autoInputHeld = false;
        stepTimer = engine::Random::Range(kPauseMin, kPauseMax);
    }
}

// Somewhere between half a unit and 1.4 past the other foot, most of the time moved so that the foot clears every
// joint in reach.
void ChallengerBiped::AimPastTheJoints(BiPed& b) {
    Foot* next = b.nextFoot();
    float from = next ? next->solePos().z : 0.0f;
    nextPointToLandAt = from + engine::Random::Range(kAimMin, kAimMax);
    // About one aim in ten skips the joint check and keeps its random distance, so the automatic
    // player can still land on a joint.
    if (engine::Random::Value() >= kChanceOfMindingJoints || !b.ground()) return;
    nextPointToLandAt = automatic_steps::ClearOfJoints(*b.ground(), from, nextPointToLandAt);
}

}  // namespace gameplay
