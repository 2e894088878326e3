#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "engine/math/math.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_object.h"

class World;
namespace engine {
class Template;
}

namespace gameplay {

class BiPed;
class Foot;
class Ground;
class JointObstacles;

/// One paving joint across a lane, with the slab that follows it. The gap runs from `minPos()` (the end of the
/// standing slab before) to `maxPos()` (the start of this one's slab); positions are world z along the lane.
///
/// Cracks are plain objects kept in circular doubly linked lists closed by a sentinel: every lane has one and so has
/// the shared free list. The paving code takes cracks with `GetNewCrack`, fills them in and gives them to a lane;
/// the chunk that laid them hands them back with `Destroy`. Cracks are never freed, so a pointer to one stays valid.
class Crack {
public:
    enum class CrackType { NORMAL = 0, FILLED = 1, EXPLOSIVE = 2, GEYSER = 3, WEB = 4 };
    /// Which half of the slab, seen walking forward, carries an ice patch or a present.
    enum class HalfPaverType { NONE = 0, LEFT = 1, RIGHT = 2 };
    enum class CollectComboState { NONE = 0, FIRST = 1, MID = 2, LAST = 3 };

    static constexpr int32_t StartCrackIndexOffset = 1024;  ///< Added to the distance of a lane's first line.
    static constexpr float Height = 0.0625f;                ///< Top of a slab above the ground plane.
    static constexpr float DefaultCrackSize = 0.0625f;      ///< Gap in front of a crack with none before it.
    static constexpr float outlineHeight = 0.0078125f;      ///< Thickness of the combo outlines.
    static constexpr int32_t WebStickTime = 33;             ///< Physics steps a web holds a foot.
    static constexpr float MaxTimeBetweenStepsThatAllowsForCombos = 0.7f;  ///< Seconds, at the loosest.
    static constexpr float snowMeshLength = 1.3f;                          ///< Units of one ice-patch mesh.

    Crack() = default;
    Crack(const Crack&) = delete;
    Crack& operator=(const Crack&) = delete;

    /// A crack from the free list, or a new one when it is empty; unlinked, NORMAL, no coin, at x 0, unit scale.
    /// Its lengths and the rest of its state are what `Destroy` left.
    static Crack* GetNewCrack();
    /// Unlinks the crack, releases its obstacle and clears its placement and marks; it is the next one taken.
    static void Destroy(Crack* crack);
    /// A new self-linked sentinel, owned by the caller.
    static Crack* NewSentinel();
    /// Cracks now waiting in the free list.
    static int32_t FreeCount();
    /// Cracks ever allocated.
    static int32_t AllocatedCount();
    /// Set by the street's obstacles: everything a crack asks of the obstacle in its joint goes through them, from
    /// its steps to handing it back to its pool when the crack is destroyed. Without them a joint holds nothing.
    static JointObstacles* obstacles;

    /// Whether `position` (world z) lies within a quarter unit of a chunk boundary.
    static bool IsCloseToChunkBorder(float position);
    /// The run distance of the street at `z`; without a game (a lane built on its own), `z` rounded down.
    static int32_t DistanceAt(float z);

    void InsertAfterCrack(Crack* afterCrack);
    void RemoveFromList();
    Crack* prevLink() const { return linkPrev; }
    Crack* nextLink() const { return linkNext; }
    /// The real neighbour before or after this one; nullptr at a sentinel or outside a list.
    Crack* prevCrack() const;
    Crack* nextCrack() const;
    Crack* prev() const { return prevCrack(); }
    Crack* next() const { return nextCrack(); }
    bool IsSentinel() const { return isSentinel; }

    /// Where this slab starts, world z: the chunk's z plus `localStartPoint`.
    float maxPos() const;
    void SetMaxPos(float value);
    /// Where the gap starts: the end of the nearest slab before that has not collapsed.
    float minPos() const;
    float centerOfCrackHole() const { return (minPos() + maxPos()) * 0.5f; }
    engine::Vec3 centerOfCrackHolePoint() const { return {xPos, Height, centerOfCrackHole()}; }
    engine::Vec3 coinPos() const;
    engine::Quat coinRotation() const { return engine::math::Identity(); }
    engine::Vec3 coffeePos() const;
    engine::Mat4 localChunkTransformMatrix() const;

    /// 0.25 of a foot's length either side of its middle for a web, 0.5 for any other joint.
    float OverlapLenience() const { return crackType == CrackType::WEB ? 0.25f : 0.5f; }
    /// Whether a foot `width` long centred at z `pos` touches the gap.
    bool IsOverlapping(float pos, float width) const;
    bool IsCollapsed() const;
    /// The run distance credited for standing on this slab.
    int32_t DistanceReachedForCrack() const;
    bool isTimedPaver() const { return timedPaverIndex >= 0; }
    bool isSelfDrawn() const { return timedPaverIndex >= 0; }
    bool isSnowPaver() const { return snowType != HalfPaverType::NONE; }
    bool isPresentPaver() const { return presentType != HalfPaverType::NONE; }
    /// Whether landing this foot on the slab after this joint throws it (ice on its side).
    bool IsDangerFor(const Foot& foot) const;

    /// Clears the marks of a run. A revive in a world that counts presents keeps which presents were taken; a new
    /// run also opens the joints and obstacles a revive filled.
    void ResetCrack(bool revive);
    /// A revive makes this joint and its obstacle harmless for the rest of the run.
    void FillForRevive();

    // The step rules.
    /// A foot touched the joint: the run ends, unless the joint is filled where the foot is.
    void SteppedOn(Foot& foot);
    /// A foot landed cleanly on the slab: distance, score, combos, coins, coffee and checkpoints.
    void SteppedInBetween(Foot& foot);
    void SteppedOff(Foot& foot);
    /// The foot after the one that landed here began to lift.
    void StartedLiftingNextFoot();
    /// Seconds after the landing within which the next foot must lift, or the combo is lost.
    float timeNeededToLiftFootBeforeLosingCombo() const;
    /// 0 for the first two slabs of a chain, then 1, 2, 3, ...; every third completes a group.
    int32_t currentComboNumber() const;
    /// What the slab's outline shows: the worth of the group it completes, else 1.
    int32_t currentPointsValueNumber() const;
    engine::Color currentComboColor() const;
    void Explode();
    /// A timed slab begins to wobble and will drop away.
    void Collapse();
    void CollectCoin();
    /// Once a physics step: a timed slab that has dropped no longer holds anything up.
    void UpdateCollision();
    /// Once a frame: the blast of a touched TNT joint.
    void UpdateExplosion();
    /// True when this present completes its stretch's present combo.
    bool CheckCollectedCombo();
    void CheckCollectedFailed(Foot& foot);

    // Placement.
    engine::Ref<engine::SceneObject> chunkTransform;
    float localStartPoint = 0.0f;  ///< Units from the chunk's origin along the lane to the crack line.
    float xPos = 0.0f;             ///< Units across: the lane's position.
    float length = 1.0f;           ///< Units of slab along the lane.
    float width = 1.0f;            ///< Units of slab across the lane.
    engine::Vec3 scale{1.0f};
    engine::Ref<engine::SceneObject> middle;     ///< The slab's visible body, when it has one of its own.
    engine::Ref<engine::SceneObject> collision;  ///< The slab's collision box, when it has one of its own.

    // List.
    Ground* ground = nullptr;
    int32_t crackIndex = -1;  ///< Consecutive along the lane; -1 outside one and for a sentinel.

    // Kind.
    CrackType crackType = CrackType::NORMAL;
    int32_t timedPaverIndex = -1;   ///< The collapsing slab template; -1 none.
    bool isSafePaver = false;       ///< Made harmless after a revive.
    bool isFilledByRevive = false;  ///< Filled for the rest of this run only; the next run opens it again.
    CrackType kindBeforeRevive = CrackType::NORMAL;
    HalfPaverType snowType = HalfPaverType::NONE;
    HalfPaverType presentType = HalfPaverType::NONE;
    int32_t snowMeshIndex = -1;
    int32_t customPaverColorIndex = -1;
    engine::Ref<engine::SceneObject> obstacle;  ///< The geyser, web or filler standing in the joint.
    float obstacleTimeOffset = 0.0f;
    int32_t obstacleIndexOverride = -1;
    const engine::SceneObject* customObject = nullptr;  ///< A decorated slab's template; templates outlive every crack.
    std::string sfxTag;                                 ///< The slab's step sound; empty for the world's own.
    engine::Ref<engine::SceneObject> customSound;       ///< The collapsing slab's sounds.
    std::string missionTag;
    bool allowMidgroundCharacters = true;  ///< Figures and stands may stand beside this slab.

    // Pick-ups and marks.
    bool hasCoin = false;
    bool isCoinBag = false;
    bool isSpeedupCrack = false;           ///< Carries a coffee.
    float collectedSpeedupAtTime = -1.0f;  ///< Unscaled seconds; -1 not taken.
    bool isFirstCrackOfCheckpoint = false;
    bool isShowLightCrack = false;
    int32_t vantoStepCount = 0;

    // Step state, in scaled seconds where a time; 0 means none.
    int32_t stepCount = 0;  ///< Clean steps onto this slab; -1 once a foot died in the gap.
    float firstSteppedOnAtTime = 0.0f;
    float firstStartedLiftedNextFootAtTime = 0.0f;
    float loseComboAtTime = 0.0f;
    float cashInAtTime = std::numeric_limits<float>::max();
    int32_t comboCountOnStep = 0;
    int32_t comboIndexOnStep = 0;
    bool steppedBetweenMeAndPrevious = false;
    Foot* footThatSteppedOnMe = nullptr;
    float explosionStartedAtTime = -1.0f;  ///< Unscaled seconds.
    bool hasSpawnedExplosionParticle = false;
    float collapsePaverAtTime = 0.0f;
    engine::Vec3 collapseShake{0.0f};
    bool timePaverSoundPlayed = false;
    float presentCollectedAtTime = -1.0f;
    CollectComboState collectedComboState = CollectComboState::NONE;
    int32_t collectedComboNumber = -1;
    bool collectedComboFailed = false;

private:
    /// The run ends on this slab: an icy half, or with `skippedSlab` a slab before this one left untouched.
    void KillOnPaver(Foot& foot, bool skippedSlab);
    bool WasSkipped() const;
    void FirstLanding(BiPed& b, bool isPlayer);
    void CountActivityStep(const BiPed& b, bool isPlayer);
    void CollectActivityPresent(const Foot& foot);
    void ScoreLanding(BiPed& b, const World& w, bool isPlayer);
    void CashIn();
    void LightNeighbours(bool reversed, int direction);
    void CrossedIntoNewStretch(Foot& foot, int32_t before, bool isPlayer);
    void JudgeCheckpoint(int32_t finishedStretch);
    void TakeCoffee(bool isPlayer);
    void CountPresents(Foot& foot);
    static engine::SceneObject* SpawnEffect(engine::Template* effect, const engine::Vec3& at,
                                            const engine::Quat& rotation);

    float ChunkZ() const;
    bool IsCheckpointStart() const;
    bool CarriesCoffee() const;

    Crack* linkPrev = nullptr;
    Crack* linkNext = nullptr;
    bool isSentinel = false;
};

}  // namespace gameplay
