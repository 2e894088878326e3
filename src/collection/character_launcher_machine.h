#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/curve.h"
#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "foundation/media_types.h"
#include "ui/text/translations.h"

namespace engine {
class Animator;
class AudioSource;
class BoxCollider;
}  // namespace engine
namespace collection {
struct CharacterProperties;
struct CharacterSliceProperties;
}  // namespace collection
class FontRenderer;
class LauncherObjects;
class MeshButton;
class RandomSoundCollection;

/// A launch of the prize machine has happened: paid with coins, by a video, or given free.
struct PrizeLaunchStarted {
    enum class Funding { Coins, Video, Free } funding;
};

/// The prize machine: it drops onto the street, a claw holds the player's figure up by the head, and for 100 coins
/// a wheel spins to a rarity, a launcher strikes, and the figure flies along a runway of capsules to the one that
/// was drawn in advance. That capsule opens on a new slice, or on coins for one already owned.
/// The advert manager's video buttons on the machine, which the live events hand in; without them none shows.
struct LauncherVideoButtons {
    void (*machineStarted)() = nullptr;  ///< Once, before the first refresh: the buttons are made.
    void (*machineEnabled)() = nullptr;  ///< The machine opens: the launch button shows if a video is ready.
    void (*launchStarted)() = nullptr;   ///< The retry goes while a launch runs.
    void (*launchEndedWithoutPiece)() = nullptr;
    /// Whether the current launch was paid by a video, for the advert manager to know.
    void (*launchPaidByVideo)(bool paid) = nullptr;
};

class CharacterLauncherMachine final : public engine::Component {
public:
    /// One rarity of the machine: its wedge on the wheel, its capsules' tiles on the runway and what it pays.
    struct LaunchType {
        static void Describe(engine::Type<LaunchType>& type);

        MeshAsset* wedgeMesh = nullptr;
        MeshAsset* wedgeMeshInverted = nullptr;
        int32_t coinsToAward = 20;            ///< Paid for landing on a slice already owned.
        float airFlyLength = 3.0f;            ///< Seconds of scaled time in the air.
        int32_t chanceOfLandingOnTile = 100;  ///< Base weight of each of its slices in the draw.
        engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
        TranslationReference rarityTranslation;

        int32_t rarity = 0;  ///< Its index + 1.
        int32_t firstTile = 0;
        int32_t onePastLastTile = 0;
        /// The characters of its rarity, in catalogue order.
        const std::vector<const collection::CharacterProperties*>& characters() const;
        int32_t numCharacters() const { return static_cast<int32_t>(characters().size()); }
    };

    /// What the machine asks of the live events about a character, by its asset name. The events hand their answers
    /// in at start-up; without them no character is held back and no holiday tile is asked for.
    struct Availability {
        bool (*isHolidaySet)(std::string_view name);  ///< Given only through the holiday launch index.
        bool (*isKeptOut)(std::string_view name);     ///< Never given by an ordinary launch.
        int32_t* holidayLaunchIndex;                  ///< Which holiday-set tile the next launch lands on; -1 none.
    };
    static inline Availability availability{nullptr, nullptr, nullptr};
    static inline LauncherVideoButtons videoButtons;

    /// The draw's weight rules, for one candidate slice. Cumulative weights come back in `outCumulative`.
    struct DrawCandidate {
        int32_t tile = 0;
        int32_t launchType = 0;
        int32_t sliceType = 0;
        int32_t unlockValue = 0;  ///< 0 locked, n won by the n-th unlock, -1 given outside the machine.
        int32_t baseWeight = 100;
        bool isMostRecent = false;
    };
    struct DrawRules {
        int32_t unlockCount = 0;         ///< "CharacterUnlockCount".
        int32_t lastRepeatAt = 0;        ///< "LastGotRepeatAtUnlockCount".
        int32_t overrideSelection = -1;  ///< A launch type index, or -1.
        int32_t newModifier = 1;
        int32_t mostRecentSliceType = -1;  ///< -1 when nothing was won in the machine yet.
    };
    static void WeighCandidates(const std::vector<DrawCandidate>& candidates, const DrawRules& rules,
                                std::vector<int64_t>& outCumulative);
    /// The candidate whose cumulative weight first exceeds `randomValue` mod the total; -1 for none.
    static int32_t PickCandidate(const std::vector<int64_t>& cumulative, int32_t randomValue);

    static void Describe(engine::Type<CharacterLauncherMachine>& type);

    static constexpr int32_t kLaunchCost = 100;
    static constexpr float kHitRequested = -100.0f;  ///< `hitPlayerAtTime` once the strike is asked for.

    // Buttons and callers.
    void PurchaseLaunch();
    void VantoPurchaseLaunch();
    void LaunchWithoutSpin();
    void GiveCapsulePrize();
    void BackPressed();
    void ContinuePressed();

    // The machine's animation.
    void StartLaunch();
    void HitPlayer();
    void PlayOpenCapsuleSound();
    void LaunchFinished();
    void ClearLaunch();

    // Queries.
    bool CanAfford() const;
    bool hasStartedLaunch() const { return m_hasStartedLaunch; }
    void CalculateTilePositions();
    int32_t NumTiles() const { return launchTypes.empty() ? 0 : launchTypes.back().onePastLastTile; }
    float GetPositionForTile(int32_t tile) const;
    int32_t GetTileForPosition(float z) const;
    const LaunchType* GetLaunchTypeForTile(int32_t tile) const;
    int32_t LaunchTypeIndexForTile(int32_t tile) const;
    const collection::CharacterSliceProperties* GetPropsForTile(int32_t tile) const;
    int32_t WedgeTypeIndexForRotation(float r) const;
    const LaunchType* chosenLaunchType() const;
    float amountThroughJump() const;
    float machineAmountOut() const;
    float currentZFocus() const;
    engine::Vec3 currentCameraPosition() const;
    engine::Vec3 currentCameraLookat() const;
    /// A launch with nothing to land on, whose figure is in the air: it may be left.
    bool isStuck() const { return m_hasStartedLaunch && desiredLandingTile < 0 && hitPlayerAtTime >= 0.0f; }
    bool figureInFlight() const { return hitPlayerAtTime >= 0.0f && playerLandedOnTile < 0; }
    /// The wheel's turn over a frame of `dt` scaled seconds, and its stop on the drawn wedge.
    void UpdateWheel(float dt);
    /// A result is on show and Continue would take it.
    bool canContinue() const;

    // Authored.
    std::vector<LaunchType> launchTypes;
    int32_t overrideSelection = -1;
    int32_t newModifier = 1;
    engine::Ref<engine::SceneObject> cameraPosition, cameraLookat;
    engine::Ref<engine::SceneObject> defaultCameraPosition, defaultCameraLookat;
    engine::Ref<engine::SceneObject> finalCameraPosition, finalCameraLookat;
    engine::Ref<engine::SceneObject> initialUICanvas;
    engine::Ref<engine::SceneObject> doneUICanvas;  ///< Continue and the prize's texts.
    engine::Ref<engine::SceneObject> backUICanvas;  ///< Back, hidden while a launch would refuse it.
    engine::Ref<engine::SceneObject> collectedCapsuleTop, collectedCapsuleBottom;
    engine::Ref<engine::SceneObject> collectedItemPosition;
    float collectedItemRotationSpeed = 0.5f;  ///< Half turns a second.
    float finalCapsulePositionFromCamera = 1.0f;
    /// How far lower the opened capsule, and the prize on it, stand on a landscape screen, which shows less
    /// height: without them the prize floats up under the title.
    float finalCapsuleDropInLandscape = 0.0f;
    float wonSliceDropInLandscape = 0.0f;
    engine::Ref<engine::SceneObject> sparklesTransform;
    engine::Ref<FontRenderer> newPieceText, oldPieceText, unlockedCharacterText, unlockedCharacterRarityText,
        unlockedCharacterAmountText, coinsAwardedText, cannotAffordText;
    std::vector<engine::Ref<MeshButton>> purchaseButtons;
    engine::Vec3 groundedCameraFollowOffset{6.0f, 3.0f, -4.0f};
    float groundedCameraLookatHeight = 1.0f;
    engine::Vec3 capsuleOffset{0.0f, 0.5f, 0.0f};
    engine::Ref<engine::AudioSource> wheelSpinAudioSource, clawMovementAudioSource;
    SoundClip* clawStopMovingSound = nullptr;
    std::vector<float> typeHeightOffsets, typeSpawnScales;
    float followPlayerCameraDrag = 0.5f;
    float followPlayerCameraAcceleration = 10.0f;
    float lookAtCharacterInTheAirForLength = 1.0f;  ///< Read by nothing.
    float rotatedToIndex = 0.0f;                    ///< The wheel's turn, in wedges of 60 degrees.
    float friction = 0.95f;                         ///< The wheel's speed factor every 1/60 s.
    float launchVelocity = 5.0f;                    ///< Wedges every 1/60 s.
    float distancePerTile = 3.0f;
    float firstTileOffset = 12.0f;
    float tileWidth = 2.0f;
    engine::Ref<engine::SceneObject> baseThing;
    MaterialAsset* wedgeMaterial = nullptr;
    /// A column of 1/32 of its width for each rarity: the tint of that rarity's capsules and locked tiles.
    TextureAsset* capsuleRarityTexture = nullptr;
    engine::Ref<engine::SceneObject> launcherTransform;
    std::vector<MeshAsset*> bottomCapsuleMeshes, topCapsuleMeshes;
    MeshAsset* bottomCoinCapsuleMesh = nullptr;
    MeshAsset* topCoinCapsuleMesh = nullptr;
    RandomSoundCollection* spinnerTickSound = nullptr;
    SoundClip* spinnerFinalTickSound = nullptr;
    SoundClip* openNewPrizeSound = nullptr;
    SoundClip* openOldPrizeSound = nullptr;
    MeshAsset* tileMesh = nullptr;
    engine::Ref<engine::SceneObject> claw, clawArmLeft, clawArmRight;
    engine::Ref<LauncherObjects> launcherObjects;
    std::vector<engine::Ref<engine::BoxCollider>> colliders;
    engine::Color greyTileColor{0.5f, 0.5f, 0.5f, 1.0f};
    float pickUpHeadSpeed = 120.0f;
    float pickUpHeadFriction = 0.8f;
    float dragBellySpeed = 200.0f;
    float dragBellyFriction = 0.65f;
    engine::Curve jumpDistanceCurve, jumpHeightCurve;

    // Animated.
    bool shouldSelectedBeInverted = false;
    bool spawnUnlockedSlice = false;
    bool spawnCoinRewards = false;
    float animatedAmountToAnimatableCamera = 0.0f;
    float animatedAmountToFinalCamera = 0.0f;
    float animatedAmountToGroundedCamera = 0.0f;

    // The launch.
    bool suppressInitialUI = false;
    bool hasClawStoppedMoving = false;
    float velocity = 0.0f;  ///< Wedges every 1/60 s.
    float startLaunchAtTime = -1.0f;
    int32_t willLandOnSelection = 0;
    float hitPlayerAtTime = -1.0f;  ///< -100 once the strike is asked for, until the next physics step.
    float landedOnSelectedAtTime = -1.0f;
    int32_t playerLandedOnTile = -1;
    float playerLandedAtTime = -1.0f;
    int32_t desiredLandingTile = -1;
    engine::Vec3 startingBellyPos{0.0f};
    bool gotNewPiece = false;
    bool hasSpawnedCoinReward = false;
    /// This launch was paid by a video: a repeat pays no coins. Written only when a launch starts.
    bool isVantoPurchaseLaunch = false;
    bool videoButtonsMade = false;  ///< The advert manager has made its buttons on the machine.
    const collection::CharacterSliceProperties* unlockedSlice = nullptr;
    float collectedItemRotation = 0.0f;
    engine::Vec3 randomRotation{0.0f, 1.0f, 0.0f};
    engine::Vec3 clawBasePos{0.0f};
    engine::Ref<engine::SceneObject> headPos, collectedCapsuleZPos, collectedCapsulePos;
    int32_t notCollidingWithPlayerFrameCount = 0;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnPhysicsStep() override;

    void CommonStart();
    void ReturnFigureToClaw();
    void ApplyDrawToWheel(float predictedStop);
    int32_t DrawFromTiles(bool ofLaunch, std::vector<DrawCandidate>& candidates);
    bool IsCandidate(const collection::CharacterSliceProperties& slice, int32_t& ioHolidayCount,
                     int32_t holidayIndex) const;
    void SetTrigger(const char* trigger);
    void SelectWedge(int32_t landing);

    // Every frame (character_launcher_machine_motion.cpp).
    void UpdateCameraOverride();
    void UpdateOffer();
    void UpdateClaw();
    void UpdateMachineBody();
    void UpdateWheelSoundsAndWedges(float before, float dt);
    void UpdateResult(float dt);
    void DrawRunway();
    void DrawWonSlice();
    void PayRepeatCoins();
    // Every physics step.
    void UpdateColliders();
    void HoldHead();
    void Throw();
    void Land();
    void ShowLandingResult(const collection::CharacterSliceProperties& slice);

    engine::Ref<engine::Animator> animator;
    bool m_hasStartedLaunch = false;
    float wheelAtFrameStart = 0.0f;
    bool collidersOn = false;
    bool clawShown = false;
    std::unique_ptr<engine::MaterialPropertyBlock> capsuleUVoffset, greyPropertyBlock;
};
