#pragma once

#include <cstdint>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "level/tagged_assets.h"

namespace engine {
class SceneObject;
class Template;
}  // namespace engine

namespace level {

/// A box in the spawner's own space: its middle and half its size on each axis.
struct SpawnBounds {
    static void Describe(engine::Type<SpawnBounds>& type);
    engine::Vec3 center{0.0f};
    engine::Vec3 extents{0.5f};
};

/// Keeps spawning pooled objects near the player at a random rate, inside a box (or the ellipsoid in it) around
/// itself: street props, or cars into the traffic. Its randomness is the engine's, not the chunk's.
class PooledAssetSpawner final : public engine::Component {
public:
    enum class SpawnIn : int32_t { Me = 0, Root = 1, Cars = 2 };

    static void Describe(engine::Type<PooledAssetSpawner>& type);

    /// False while the chosen piece is still to come; true when spawned, or when there was nothing to spawn.
    bool Spawn();
    /// Where spawned objects live; nullptr at the scene's top level.
    engine::SceneObject* spawnInTransform() const;

    SpawnIn spawnIn = SpawnIn::Me;
    engine::Template* asset = nullptr;  ///< A fixed template; when set, `assetTags` is not used.
    TagConditionsSerialized assetTags;
    float spawnRateVariance = 1.0f;
    float spawnRate = 0.0f;  ///< Spawns a second.
    float scaleVariance = 1.0f;
    bool randomRotation = false;
    SpawnBounds bounds;
    bool spherical = false;
    float minPlayerDifference = 0.0f;  ///< Works while the player's z less its own lies in (min, max].
    float maxPlayerDifference = 0.0f;
    bool onlySpawnIfPlayerIsAlive = false;
    int32_t maxSpawnCount = 0;  ///< 0: no limit.
    float onlySpawnIfNoChildrenAreWithinRaduis = 0.0f;

private:
    void OnEnable() override;
    void OnFrame() override;

    bool IsWorking() const;
    bool MaySpawn() const;

    float currentSpawnTimer = 0.0f;
    float currentSpawnTimerVariance = 1.0f;
    TaggedAsset* taggedAssetToSpawn = nullptr;
};

}  // namespace level
