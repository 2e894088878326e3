// The rewind revive: the figure keeps the states of its last two steps and plays them backwards after a fall.
#include <limits>

#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "gameplay/announce.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/crack.h"
#include "gameplay/fall_outcomes.h"
#include "gameplay/ground.h"
#include "gameplay/input_recording.h"
#include "presentation/camera/main_camera.h"

namespace gameplay {

namespace {
constexpr int kStoreEverySteps = 4;  // Physics steps between stored frames while a foot is in the air.
// Room kept free in each body's ring of stored states.
constexpr int kStoreLimit = CharacterRigidbody::NumberOfPreviousFramesToStore - 1;
constexpr int kStoreHeadroom = 5;
constexpr int kJointsFilledAfterRevive = 3;
constexpr float kVisibleMotion = 0.05f;    // Units a body must have moved since the last stored frame to be seen to.
constexpr int kAutoReviveAfterSteps = 60;  // A second of lying there.
constexpr float kAutoReviveClearance =
    0.1f;  // Room kept between the foot and a joint.  // After a revive the next joints ahead are harmless.
}  // namespace

void BiPed::RecordFrame() {
    ForAllBodies([](CharacterRigidbody& body) { body.StoreFrame(); });
    ++recordedFrames;
}

// Only the current step and the one before it are kept.
void BiPed::RestartRecording() {
    recordedFrames -= previouslyRecordedFrames;
    previouslyRecordedFrames = recordedFrames;
    currentStepFrameIndex = 1;
    RecordFrame();
}

// A world that revives by itself stands the figure up a second after the fall, past the slab it last landed on and
// clear of any joint, and the run goes on.
void BiPed::AutoReviveIfDue() {
    bool replayed = m_hasReplayedRevive;
    m_hasReplayedRevive = false;
    if (!hasFallenOver() || isReversingDeath() || footList.empty()) return;
    if (!replayed) {
        bool revivesItself = characterType == CharacterType::MainPlayer || (isChallengeOpponent() && isControlledByAI);
        if (!revivesItself || !WillAutoRevive() || fixedFrameCount - m_fixedFrameOfDeath <= kAutoReviveAfterSteps)
            return;
    }
    float x = 0.0f;
    for (auto& f : footList) x += f->currentBasePosition().x;
    x /= static_cast<float>(footList.size());
    Foot* front = inFrontFoot();
    float z = front ? front->currentBasePosition().z : 0.0f;
    // Cracks are pooled: one no longer in a lane (a lagging opponent's, whose chunk is gone) counts as none.
    if (Crack* last = lastCrackSteppedOver; last && last->crackIndex >= 0)
        z = last->maxPos() + last->length + ::Game::startCharacterOffset().z;
    Foot& first = *footList[0];
    float middle = first.bodyContainer.TransformInitialPoint((first.toeAnchor + first.heelAnchor) * 0.5f).z;
    if (replayed) {
        z = m_replayedReviveZ;
    } else if (lane) {
        constexpr float kNoLimit = std::numeric_limits<float>::max();
        z += lane->MovementNeededToAvoidAnyCracks(z + middle, first.footLength + kAutoReviveClearance, -kNoLimit,
                                                  kNoLimit);
    }
    RecordEvent(RecordedEventId::Resurect, z);
    RebaseWholeBody(engine::Vec3(x, Foot::kGroundHeight, z), engine::math::Identity());
    for (auto& f : footList) f->bodyContainer.SetKinematic(true);
    if (characterType == CharacterType::MainPlayer) needsToLetGoBeforeAllowingInput = true;
    Resurect();
}

void BiPed::RecordEvent(int32_t eventId, float value) {
    if (hasStartedStepping && RecordsOwnInput()) m_recordedInput->AddEvent(fixedFrameCount, eventId, value);
}

float BiPed::amountThroughResurection() const {
    if (recordedFrames <= 0) return 1.0f;
    return 1.0f - static_cast<float>(playbackwardsFrame) / static_cast<float>(recordedFrames);
}

void BiPed::StoreOrRewind() {
    if (playbackwardsFrame > 0) {
        RewindOneStep();
        return;
    }
    if (recordedFrames + kStoreHeadroom > kStoreLimit || !isFootInTheAir()) return;
    if (currentStepFrameIndex % kStoreEverySteps == 0 && (!hasFallenOver() || MovedSinceStored())) RecordFrame();
    ++currentStepFrameIndex;
}

// A fallen figure's feet are loose, so the store runs on through the fall. Once the body lies still it stores no
// more: a rewind would otherwise begin with seconds of the body lying there, as long as the player looked at the
// end-of-run menu before paying.
bool BiPed::MovedSinceStored() const {
    bool moved = false;
    ForAllBodies(
        [&moved](const CharacterRigidbody& body) { moved = moved || body.DistanceFromStoredFrame() > kVisibleMotion; });
    return moved;
}

bool BiPed::StartRevive() {
    if (playbackwardsFrame >= 0 || !hasFallenOver() || recordedFrames <= 0) return false;
    ++numberOfRevives;
    ::Game* g = ::Game::Instance();
    if (g) g->DoTimeSlowdown();
    if (causingFoot == currentFoot() && recordedFrames > previouslyRecordedFrames) {
        // Back to the moment the fatal foot was lifted: the player takes that step again.
        recordedFrames -= previouslyRecordedFrames;
        previouslyRecordedFrames = 0;
        currentFootIndex -= 1;
    } else {
        currentFootIndex -= 2;
    }
    // The traffic hears of it here: the car that ran the figure over, and every other, makes way for the second go.
    Announce(ReviveBegan{});
    playbackwardsFrame = recordedFrames;
    Inventory& saved = Inventory::Instance();
    if (saved.TimeOfLastRevive) saved.TimeOfLastRevive->SetToNow();
    if (saved.RevivesUsed) saved.RevivesUsed->Add(1);
    if (GlobalReferences* refs = GlobalReferences::Instance())
        MainCamera::PlaySound(refs->rewindSound, AudioMixerType::UI, 1.0f);
    return true;
}

// The last stored pose too is swept to, not jumped to: the bodies are let go on the next frame, when the figure's
// upkeep finds it alive again and sets all but the feet free.
void BiPed::RewindOneStep() {
    --playbackwardsFrame;
    bool done = playbackwardsFrame == 0;
    ForAllBodies([](CharacterRigidbody& body) {
        body.SetKinematic(true);
        body.RestoreFrame();
    });
    if (!done) return;
    Resurect();
    Announce(ReviveEnded{});
}

void BiPed::Resurect() {
    currentSpeedMultiplier = 1.0f;
    if (activeDeadInstance == this) activeDeadInstance = nullptr;
    causingFoot = nullptr;
    m_deathType = DeathType::NotDead;
    m_unscaledTimeOfDeath = 0.0f;
    recordedFrames = 0;
    playbackwardsFrame = -1;
    previouslyRecordedFrames = 0;
    ForAllBodies([](CharacterRigidbody& body) {
        body.massScale = 1.0f;
        body.afterDeathAccelerationDirection = engine::Vec3(0.0f);
        body.SetJointIsConnected(true);
        body.ApplyBodyProperties(false, false);
    });
    for (auto& f : footList) {
        f->ResurectFoot();
        f->bodyContainer.SetKinematic(true);
        f->SetCurrentRotation(f->currentRotation());
        f->SetCurrentBasePosition(f->currentBasePosition());
    }
    FillJointsAhead();
    slidOverCrack = false;
    startedLiftingCurrentFootAtFixedFrame = -1;
    hasLiftedCurrentFoot = true;
    hasGivenUpLiftingCurrentFoot = false;
}

// The slabs from the back foot on are fresh again, and the next joints ahead are harmless: the player gets a fair
// start. Never past the end of the lane.
void BiPed::FillJointsAhead() {
    Foot* back = backFoot();
    if (!lane || !back) return;
    float heel = back->heelPos().z;
    Crack* c = lane->ClosestCrackBeforePosition(heel);
    if (c && isChallengeOpponent() && c->prev()) c = c->prev();
    for (; c; c = c->next()) c->ResetCrack(true);
    Crack* ahead = lane->ClosestCrackAfterPosition(heel);
    if (!ahead) return;
    if (Crack* p = ahead->prev()) p->isSafePaver = true;
    World* world = World::Instance();
    if (world && world->AutoRevive()) return;
    Crack* f = flipDirection ? ahead->prev() : ahead;
    for (int i = 0; i < kJointsFilledAfterRevive && f; ++i, f = flipDirection ? f->prev() : f->next()) {
        f->FillForRevive();
    }
}

}  // namespace gameplay
