#pragma once

#include <cstdint>

#include "engine/math/math.h"
#include "level/randomised_level_component.h"
#include "level/tagged_assets.h"

class SeededRandom;

namespace level {

/// A set of slots, its children, each of which may receive one piece picked by `tags`, nudged, scaled and
/// mirrored at random. The chunk fills the slots from its own generator while it is assembled. A loader that is
/// alive in the scene (inside a cluster copied whole) fills its slots itself, one piece a frame, from its own seed,
/// and gives the pieces back when it is switched off.
class TaggedAssetLoader final : public RandomisedLevelComponent {
public:
    static void Describe(engine::Type<TaggedAssetLoader>& type);

    struct SpawnState {
        engine::Vec3 offset{0.0f};
        engine::Vec3 scale{1.0f};
        float assetRandomness = 0.0f;
        bool spawn = true;
    };

    /// Exactly eleven draws, whatever the settings: which asset, whether any, three scales, three mirrors and three
    /// offsets, in that order.
    SpawnState GetSpawnState(SeededRandom& random) const;

    /// Starts filling the slots, once; a loader without children gets one slot, "origin", at its own place.
    void BeginSpawningAssets();
    /// Fills slots in order until one piece is placed, or all of them when `instantly`; a piece whose template is not
    /// there yet holds the loader until it is.
    void LoadNextAsset(bool instantly);
    /// The slot being filled; the number of slots once all are done.
    int32_t CurrentlySpawningChild() const { return currentlySpawningChild; }

    float chanceOfNothing = 0.0f;
    int32_t maxTransformDepth = 0;  ///< In a chunk, acts only above this depth; 0 everywhere.
    engine::Vec3 spawnOffsetMin{0.0f};
    engine::Vec3 spawnOffsetMax{0.0f};  ///< Units, in the slot's space.
    bool uniformScale = false;
    engine::Vec3 scaleVariance{1.0f};  ///< Each axis scales by this raised to a power in [0, 1).
    float spawnOffsetGridSize = 0.0f;  ///< Above 0, offsets snap to multiples of it.
    engine::Vec3 chanceOfSwappingAxis{0.0f};
    bool forceAtLeastOne = false;
    float minScaleThreshold = 0.0f;
    TagConditionsSerialized tags;

private:
    void OnEnable() override { BeginSpawningAssets(); }
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;

    int32_t SlotCount() const;

    bool hasStartedScript = true;
    bool hasStartedSpawning = false;
    int32_t currentlySpawningChild = -1;
    int32_t forceOnChild = -1;
    TaggedAsset* nextAssetToSpawn = nullptr;
    SpawnState nextAssetSpawnState;
};

}  // namespace level
