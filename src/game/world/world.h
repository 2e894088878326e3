#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/math/math.h"
#include "game/world/paver_sound_collection.h"
#include "game/world/world_type.h"

class InventoryItem;

/// One world of the game, authored as a data asset at "Environments/<Name>/<Name>": its level lengths,
/// environments and weathers, cameras, score and combo rules, speed levels and switches. It also owns the saved
/// items that exist once per world. Lengths are in distance units, one per slab along the street.
///
/// Environments, difficulties, weathers, sounds, meshes, stand templates, translation keys and the checkpoint item
/// are kept as resource paths or keys, loaded by whoever shows them. Not built yet: the activity's own revive rule,
/// whose owner does not exist.
class World final : public engine::Asset {
public:
    enum class ScoreType : int32_t { PAVER = 0, COLLECTED = 1, TIMED = 2, COLLECTEDTIME = 3 };
    enum class ComboType : int32_t { OFF = 0, NORMAL = 1, UNTIMED = 2, SPEEDUP = 3 };

    /// The worlds a player picks from; the activity world comes after them in the table.
    static constexpr int32_t worldsLength = 6;

    static void Describe(engine::Type<World>& type);

    /// Loads one world asset by resource path; nullptr when there is none.
    using Loader = std::function<World*(const std::string& path)>;
    /// Which world is being played, as the game controller says; nothing while there is none.
    using CurrentWorldQuery = std::optional<WorldType> (*)();

    /// The loaded worlds in `WorldType` order, loaded on first use.
    static const std::vector<World*>& worlds();
    /// Loads the world table through `load` in place of the resources, binding each world's saved items.
    static const std::vector<World*>& LoadWorlds(const Loader& load);
    static void SetCurrentWorldQuery(CurrentWorldQuery query);
    /// Whether the achievement of that id is unlocked; nothing when there is no achievement of that id.
    using AchievementQuery = std::optional<bool> (*)(const std::string& id);
    /// The achievement table answers this from above; without it every world is open.
    static void SetAchievementQuery(AchievementQuery query);
    /// The world being played; nullptr without a game controller or without worlds.
    static World* Instance();
    /// The loaded world of that type, or the first world when that one is not loaded; nullptr without worlds.
    static World* GetWorldForType(WorldType type);
    /// The place in `worlds()` that a saved `SelectedWorldType` stands for, taken round the table so that any
    /// number names a loaded world; 0 without worlds. Start-up and the world carousel both read the saved choice
    /// through this, so that the carousel opens on the world being played.
    static int32_t IndexForSavedSelection(int32_t saved);
    static World* GetWorldByName(const std::string& name);
    static int32_t NumberOfUnlockedWorlds();

    /// Open when it names no achievement, when its achievement is unknown, or once that achievement has unlocked.
    bool IsUnlocked() const;
    /// Locks the world whatever its achievement says, so that its locked look can be seen without a save.
    void SetLockedForPreview(bool locked) { lockedForPreview = locked; }
    bool IsUnlockedOrIsCurrentChallengeWorld() const;
    /// The world's seen flag; a world without one counts as seen.
    bool HasBeenSeen();
    void SetHasBeenSeen(bool seen);
    bool ShouldShowNewIndicator();
    /// For AllWorlds: whether this world runs the activity's rules. For any other type: whether it is the activity.
    bool isActivityWorldType(WorldType type) const;
    bool AutoRevive() const { return worldType == WorldType::RaceTrack; }
    bool isAutoRevive() const;
    engine::Vec3 CamPos(int32_t index) const;
    engine::Vec3 CamOffset(int32_t index) const;

    // Checkpoint arithmetic, on whole distance units.
    int32_t GetLastCheckpointAtDistance(int32_t distance) const;
    int32_t GetNextCheckpointAtDistance(int32_t distance) const;
    int32_t LastCheckpointDistance() const;
    /// The speed-up sound of `level` (clamped to the list) on the interface channel, when there is one.
    void PlaySpeedupSound(int32_t level, float volume) const;
    /// Loads every speed-up sound now, so that playing one in the middle of a walk reads and decodes nothing.
    void LoadSpeedupSounds() const;
    int32_t NextCheckpointDistance() const;
    /// The chunk a new run starts in: the chunk of the last checkpoint reached.
    int32_t LastCheckpointChunk() const;
    bool AreDistancesInSameCheckpoint(int32_t a, int32_t b) const;
    int32_t DistanceReachedBaseValue() const;

    float opponentPlayerOffset = 0.2f;  ///< Sideways offset of a challenge opponent's lane.
    std::vector<std::string> environments;
    std::vector<std::string> difficulties;
    std::vector<std::string> weathers;
    std::string checkpointAsset;
    bool useCheckpointCameras = false;
    float playerCameraTransitionDist = 1.0f;
    float cameraDistanceScale = 1.0f;
    std::vector<engine::Vec3> gameplayCameraPositions;
    std::vector<engine::Vec3> gameplayCameraOffsets;
    std::string androidLeaderboardID_BestScore;
    std::string androidLeaderboardID_DistanceReached;
    int32_t forceNumberOfChunksToLoad = 0;
    InventoryItem* DistanceReached = nullptr;  ///< The best distance reached, saved per world.
    InventoryItem* BestScore = nullptr;
    InventoryItem* BestScoreWithoutRevive = nullptr;
    InventoryItem* MissionDistance = nullptr;
    std::string checkpointCompleteOverrideSound;
    int32_t checkpointNormalCoinsAmount = 5;  ///< Coins a checkpoint pays, before doubling.
    int32_t checkpointGoldCoinsAmount = 10;   ///< ... and a gold one.
    std::string reachedCheckpointSound;
    WorldType worldType = WorldType::City;
    std::string minimapMesh;
    engine::Vec3 minimapMeshOffset{0.0f};
    std::string title;
    std::string info;
    std::string unlockRequirement;
    int32_t unlockRequirementInsertNumber = 0;
    int32_t chunksPerSpeedupTile = 0;
    PaverSoundCollection paverSounds;           ///< Step sounds of the decorated slabs, per style.
    bool everIncreasingCheckpointSize = false;  ///< Checkpoints at 1, 3, 6, 10, ...: each stretch one longer.
    bool endGameAtEndOfCheckpoint = false;
    int32_t chunkLength = 0;
    int32_t checkpointLength = 0;
    int32_t disableCheckpointSpawnsBeforeDistance = 0;
    ScoreType scoreType = ScoreType::PAVER;
    ComboType comboType = ComboType::NORMAL;
    float playerFrictionIfBellowGround = 0.0f;
    std::string hasSeenItemName;  ///< Key of the seen flag; empty: always seen.
    int32_t scoreStartDistance = 0;
    int32_t minUpsellDistance = 0;
    bool allowOtherPlayers = false;
    bool allowCars = false;
    bool allowCoffee = false;
    bool allowSpeedCheckpoints = false;
    int32_t charaterRemoveCPOffset = 0;
    bool noOverStretchDeath = false;
    float maxStretchLength = 0.0f;
    bool noPaverDrawing = false;
    bool noStepEffects = false;
    bool noRedStepEffect = false;
    bool alwaysDrawCracks = false;
    bool showCheckpointGoalText = false;
    float missionMinTimeToWait = 0.0f;  ///< Minutes.
    engine::Vec3 characterDepthOffset{0.0f};
    std::string characterStandSmall;
    std::string characterStandLarge;
    std::string achievementId;  ///< The achievement that unlocks the world; empty: always unlocked.
    float deliveryTruckHeight = 0.0f;
    std::vector<float> incrementalSpeeds;  ///< Time scale of each speed level.
    /// The carried foot's top speed and its acceleration here, as a share of the walk's own: the activity course
    /// is walked against its clock, which counts the world's time however fast that runs.
    float footSpeedScale = 1.0f;
    std::vector<std::string> speedupSounds;  ///< Clip paths, one per speed level.
    bool forceTutorialAtStart = false;
    engine::Vec3 unlockableSpawnOffset{0.0f};  ///< Where unlock stands stand, from their checkpoint.
    engine::Vec3 checkpointOffset{0.0f};       ///< Where the checkpoint item stands, from its crack.

private:
    void BindSavedItems(const std::string& suffix);

    InventoryItem* hasBeenSeenInvetoryItem = nullptr;
    bool lockedForPreview = false;
};
