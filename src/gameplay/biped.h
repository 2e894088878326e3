#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "collection/catalogue/character_slice_properties.h"
#include "gameplay/character_slice.h"
#include "gameplay/foot.h"
#include "gameplay/input_recording_state.h"

namespace engine {
class AudioSource;
class Collider;
class SceneObject;
class Template;
}  // namespace engine

namespace gameplay {

class Crack;
class Ground;
class InputRecording;
struct MovementProperties;

/// The legs of a figure, and the walking figure itself. One button walks it: holding lifts the current foot and
/// swings it forward, releasing drops it, and the next press lifts the other foot. The feet are placed by code;
/// the rest of the body is simulated and held up by posture forces. It dies with a `DeathType`.
class BiPed final : public CharacterSlice {
public:
    enum class DeathType {
        NotDead = 0,
        Crack = 1,
        Stretch = 2,
        HitByCar = 3,
        Burned = 4,
        MenuSwap = 5,
        CaughtPlayer = 6,
        ReachedCheckpoint = 7,
        Ice = 8,
        ActivityFail = 9,
        SkippedSlab = 10,  ///< A world where every slab must be stepped on, and one was not.
        Count = 11,
    };

    /// Seconds of game clock from the start of live play to the end of a race's count-down, when the run starts.
    static constexpr float kCountDownSeconds = 1.5f;
    /// Where every timed course finishes, whatever its scenery says: the front toe set down at or past this z.
    static constexpr float kTimedGoalZ = 40.0f;

    explicit BiPed(const collection::LegsSliceProperties& properties);
    const collection::LegsSliceProperties& legs() const { return legsProperties; }
    ~BiPed() override;

    /// The player's figure: the kept corpse while there is one, else the live player.
    static BiPed* Instance();
    static BiPed* ActiveDeadInstance() { return activeDeadInstance; }

    // Slice operations.
    void SliceCreated() override;
    void NewBodyAdded(CharacterRigidbody& body) override;
    void Destroy() override;
    void FrameUpdate() override;
    /// The player's figure walks by `buttonHeld`; the others by their own button or recording.
    void PhysicsStep(bool buttonHeld) override;
    BiPed* biPed() const override { return const_cast<BiPed*>(this); }

    /// Stands the whole figure, feet included, at a new base pose, at rest.
    void RebaseWholeBody(const engine::Vec3& basePosition, const engine::Quat& baseRotation);

    // Queries.
    bool HasStartedStepping() const { return hasStartedStepping || hasFallenOver(); }
    BodySlice* desiredBodySlice() const { return forcedBodySlice; }
    HeadSlice* desiredHeadSlice() const { return forcedHeadSlice; }
    Ground* ground() const { return lane; }
    void SetGround(Ground* g) { lane = g; }
    CharacterRigidbody* pelvis() const { return baseBody(); }
    CharacterRigidbody* belly() const;
    CharacterRigidbody* head() const;
    const MovementProperties& movementProperties() const;
    /// Falls pass it by (all but a menu swap): by its movement, or for every figure by the developer's switch.
    bool IsInvincible() const;
    std::vector<std::unique_ptr<Foot>>& feet() { return footList; }
    Foot* currentFoot() const;
    Foot* nextFoot() const;
    Foot* inFrontFoot() const;
    Foot* backFoot() const;
    /// The first foot in the air that is on its way to land on a joint, or nullptr.
    Foot* footThatIsLikelyToStepOnACrack() const;
    /// The foot about to give: one heading for a joint, else the front one.
    Foot* endangeredFoot() const;
    engine::Vec3 forwardDirection() const;
    float differenceBetweenSoles() const;
    bool isFootInTheAir() const;
    bool hasStoppedLiftingCurrentFoot() const;
    int fixedFramesSinceCurrentFootWasLifted() const;
    bool HasFeet() const { return !footList.empty(); }
    engine::Vec3 averageFootPos() const;
    /// Whether the legs, body and head come from `character` (all three with `matchAll`, else any of them).
    bool HasMatchingProperty(const collection::CharacterProperties& character, bool matchAll) const;
    engine::Vec3 groinPos() const;
    engine::Vec3 pelvisCenter() const;
    engine::Vec3 bellyCenter() const;
    engine::Vec3 headCenter() const;
    bool canDropFoot() const;
    bool hasStretchedToFar(bool deathCheck) const;
    /// Every body of the legs, body and head slices, in that order.
    template <class F>
    void ForAllBodies(F&& f) const;

    // Step operations.
    void StartStepping();
    void GiveUpLiftingCurrentFoot();

    // Deaths.
    DeathType deathType() const { return m_deathType; }
    bool hasFallenOver() const { return m_deathType != DeathType::NotDead; }
    bool FallOver(DeathType withDeathType, Foot* becauseOfFoot, bool allowOnChallengeOpponent = false);
    /// "Crack", "Ice" and so on, as the save keys and the analytics spell them; the number for an unknown kind.
    static std::string DeathTypeName(DeathType type);
    void FootTouchedCrack(Foot& foot, Crack& crack);
    /// A landing that ends the run on the slab itself: an icy half (`Ice`), or a slab after one skipped where every
    /// slab counts (`SkippedSlab`).
    void FootTouchDangerPaver(Foot& foot, Crack& crack, DeathType type = DeathType::Ice);
    /// A geyser's flame is on the fallen figure this physics step.
    /// A fire vent's flame touched the figure: it reddens for a moment, and the first time a few parts smoke.
    void HitByFlames();
    float lastBurnedAtTime() const { return m_lastBurnedAtTime; }
    /// Seconds of game clock since a flame last touched the figure, or since the chaser caught it; large before.
    float timeSinceBurned() const;
    float TimeSinceMonsterCollision() const;
    /// Whether a car touching this collider runs the figure over: only the legs count.
    bool ShouldCharacterDieIfColliderIsHitByCar(const engine::Collider& collider) const;
    /// The figure stands between z `min` and `max`: its front toe is past min and its back heel not past max.
    bool AreFeetWithinRegion(float min, float max) const;
    engine::Vec3 wasHitByCarAtPoint{0.0f};  ///< Where the car struck, for the death camera.
    float unscaledTimeSinceDeath() const;
    /// The fallen figure's parts knock on the street silently for `seconds` of unscaled time.
    void MuteImpactSounds(float seconds);
    bool AreImpactSoundsMuted() const;
    /// Physics steps alive since stepping began; a death stops the count unless the world revives by itself.
    int totalFramedAliveStepping() const;
    /// The world stands this death up again by itself.
    bool WillAutoRevive() const;
    /// Seconds alive since stepping began.
    float totalTimeAliveStepping() const;
    /// Plays the stored states backwards to the moment before the fatal step. False, changing nothing, while
    /// alive, while a rewind runs, or with nothing stored to rewind.
    bool StartRevive();
    /// Stands the figure up alive where the rewind left it; the next press lifts the right foot.
    void Resurect();
    bool isReversingDeath() const { return playbackwardsFrame >= 0; }
    /// 0..1 through a rewind.
    float amountThroughResurection() const;
    void RecordFrame();
    void RestartRecording();
    /// Notes a death or a revive in the run's recording, so that a replay does the same at the same step.
    void RecordEvent(int32_t eventId, float value);
    /// The player's run, step by step, from its first press; nullptr for other figures and before the first press.
    /// For an opponent replaying a run: the run it replays.
    InputRecording* recordedInput() const { return m_recordedInput.get(); }
    /// Gives an opponent a run to replay from its next press on; the figure records nothing of its own after this.
    void SetRecordedInputToReplay(std::unique_ptr<InputRecording> recording);
    /// The replay cursor of an opponent replaying a run; nullptr for every other figure.
    const InputRecordingPlaybackState* playback() const { return m_playback.get(); }
    bool isReplaying() const { return m_playback && m_playback->startedReadingFromFixedFrame > 0; }
    Foot* footThatCausedDeath() const { return causingFoot; }
    /// Another figure's foot reached the end of the timed course first, ending the race for this one.
    bool beatenToTheLine() const { return m_beatenToTheLine; }
    Crack* killedByCrack = nullptr;
    /// Ends the chain of slabs the figure last landed on: their outlines break from the newest backwards.
    void LoseCombo();

    // Distance and the step rules.
    /// The run distance the figure has reached: the best slab it landed on, else where it stands.
    int32_t CurrentDistanceReached() const;
    /// Raises the reached distance; the player's also raises the world's saved best distance.
    void SetCurrentDistanceReached(int32_t value);
    Crack* lastCrackSteppedOver = nullptr;  ///< Cracks are pooled: this may point at one reused elsewhere.
    bool flipDirection = false;             ///< Walking back towards the start.
    bool flipDirectioning = false;          ///< Turning about; no step begins until the turn is done.

    // Posture, in the body's own terms.
    static void FaceRotation(CharacterRigidbody& body, const engine::Quat& rotation, float amount,
                             const engine::Vec3& axisScale = engine::Vec3(1.0f));
    static void FaceForward(CharacterRigidbody* body, float amount, const engine::Quat& rotationOffset);
    static engine::Vec3 GetHandPosForForearm(const CharacterRigidbody& forearm);

    /// Sets the figure's own button, used when no game controller is there to ask (figures walked by code).
    bool autoInputHeld = false;
    /// Which opponent lane a challenge opponent walks.
    int32_t opponentIndex = 0;
    /// A challenge opponent walked by its own button rather than a recording; it stands up again by itself.
    bool isControlledByAI = false;

    // Figure and lane.
    BodySlice* forcedBodySlice = nullptr;
    HeadSlice* forcedHeadSlice = nullptr;
    engine::Template* crackDeathEffectPrefab = nullptr;  ///< Set by an owner that wants more than the ring of grit.
    engine::Vec3 groinOffset{0.0f};                      ///< In the pelvis's frame.
    float totalLegLength = 2.0f;
    float averageLegLength = 1.0f;

    // Step state.
    int currentFootIndex = 0;
    bool hasLiftedCurrentFoot = false;
    bool hasGivenUpLiftingCurrentFoot = false;
    bool slidOverCrack = false;
    int startedLiftingCurrentFootAtFixedFrame = -1;
    float backFootDistanceWhenPickedUp = 0.0f;
    bool hasStartedStepping = false;
    bool hasHasInputDown = false;
    bool needsToLetGoBeforeAllowingInput = false;
    int fixedFrameCount = 0;
    int startedSteppingOnFixedFrame = 0;
    float currentSpeedMultiplier = 1.0f;

    // Rewind store: frames kept for a revive, those of steps before the current one, and the rewind's progress.
    int recordedFrames = 0;
    int previouslyRecordedFrames = 0;
    int currentStepFrameIndex = 0;
    int playbackwardsFrame = -1;
    int numberOfRevives = 0;

    // Posture state.
    float breathingTimer = 0.0f;
    float legStrength = 1.0f;
    float pantingTimer = 100.0f;
    engine::Quat currentHeadForwardsOffset = engine::math::Identity();
    int accelerateForNextNumberOfFrames = 0;
    int dampenAllVelocitiesForNextNumberOfFrames = 0;
    float impactSoundsMutedUntil = -1.0f;                ///< Unscaled seconds.
    engine::AudioSource* lavaSinkSoundSource = nullptr;  ///< Made once, on the pelvis, by the first sinking.
    bool hasPlayedDeathVO = false;
    float danceScale = 1.0f;            ///< How far this figure moves to the music.
    float dancingTimerOffset = 0.0f;    ///< Beats: figures side by side need not move as one.
    float currentDancingScalar = 0.0f;  ///< Eases towards the music's groove; 0 just after a fall.
    /// A point the head turns towards, over any other; a finger in the sticker editor shows it one.
    std::optional<engine::Vec3> lookatPosition;

private:
    void SinkInLava();
    static void SpawnDeathEffect(engine::Template* effect, const engine::Vec3& at, engine::SceneObject* parent);
    void PlayDeathSting(DeathType type);
    void PlayReachedCheckpointSound();
    void ThrowArmsUpInTriumph();
    void MarkDeathOfKind(DeathType type);
    bool ShouldDance() const;
    /// The dance amount of this physics step, and the music's beat to sample the dance at.
    float UpdateDancing(float& beat);
    void PlayDeathVoice();

    static BiPed* activeDeadInstance;
    // The turntable owns the player's figure; the figure registers itself here so that others can find it
    // without asking the turntable.
    static BiPed* livePlayer;
    // Every figure with legs, so that the end of a race can lay them all down.
    static std::vector<BiPed*> walkers;

    const collection::LegsSliceProperties& legsProperties;
    Ground* lane = nullptr;
    std::vector<std::unique_ptr<Foot>> footList;
    DeathType m_deathType = DeathType::NotDead;
    float m_unscaledTimeOfDeath = 0.0f;
    float m_lastBurnedAtTime = -100.0f;
    float lastMonsterCollision = -100.0f;
    bool hasAttachedBurnedFX = false;
    int m_fixedFrameOfDeath = 0;
    Foot* causingFoot = nullptr;
    int32_t currentDistanceReached = -1;
    std::unique_ptr<InputRecording> m_recordedInput;
    std::unique_ptr<InputRecordingPlaybackState> m_playback;
    float m_replayedReviveZ = 0.0f;
    bool m_hasReplayedRevive = false;
    bool m_beatenToTheLine = false;

    // The step cycle (biped_step.cpp).
    void UpdateAliveBiPed(bool buttonHeld);
    bool ReadInput(bool buttonHeld);
    bool SuperviseLiftedFoot(bool inputDown);
    void BeginStep();
    bool PullFootFromWeb(Foot& foot);
    void CarryLiftedFoot();
    void MoveFeet();
    void CheckOverStretch(bool inputDown);
    void CheckTimedGoal();
    void CheckActivityTurnAndGoal();
    void PayActivityWin();
    void TurnAbout();
    void CheckComboTimer();
    // Replaying a recorded run (biped_replay.cpp).
    bool RecordsOwnInput() const { return m_recordedInput && !m_playback; }
    void ReadReplayedRevive();
    bool ReplayAllowsNewStep() const;
    void NudgeTowardsRecordedFootfall();
    void ActOnReplayedDeaths();
    // The rewind (biped_revive.cpp).
    void StoreOrRewind();
    bool MovedSinceStored() const;
    void AutoReviveIfDue();
    void RewindOneStep();
    void FillJointsAhead();
    // Body safety (biped_bodies.cpp).
    void KeepBodiesSane();
    // Posture (biped_posture.cpp).
    struct PostureStrength {
        float pelvis, shoulder, rotation, friction;
    };
    PostureStrength Strength(float breathPosition, float breathRotation) const;
    engine::Vec3 PelvisTarget(const engine::Vec3& backAnkle, const engine::Vec3& frontAnkle) const;
    engine::Quat TorsoRotationOffset() const;
    void UpdatePosture();
    void SwingArms(const engine::Vec3& right, const engine::Vec3& up, const engine::Vec3& forward);
    engine::Vec3 HeadLookVector() const;
    void TurnHead(float b3);
    void UpdateLegStrength();
    void UpdatePantingFace();
    // The fall (biped_death.cpp).
    void LetBodiesLoose(DeathType type, Foot* foot);
    void UpdateDeathFall();
    void PoseFootThatCausedDeath();
};

template <class F>
void BiPed::ForAllBodies(F&& f) const {
    const CharacterSlice* slices[] = {this, forcedBodySlice, forcedHeadSlice};
    for (const CharacterSlice* s : slices) {
        if (!s) continue;
        for (const auto& b : s->bodies())
            if (CharacterRigidbody* body = b.Get()) f(*body);
    }
}

}  // namespace gameplay
