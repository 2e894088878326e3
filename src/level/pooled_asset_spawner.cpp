/*
 * Releases pooled objects around its owner at a randomly varied rate. While IsWorking holds,
 * OnFrame adds to a timer counted in spawns, not seconds; each whole unit must pass MaySpawn
 * before Spawn picks a template and places an instance. Both use spawnInTransform, so the limits
 * look at the same children that new objects join. OnEnable starts the timer and the rate's random
 * factor, which is drawn again after each spawn.
 */
#include "level/pooled_asset_spawner.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/template.h"
#include "engine/math/random.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "level/asset_pool.h"
#include "level/persistent_level_chunk_placer.h"

namespace level {

namespace {
constexpr float kFirstSpawnAtLeast = 0.75f;  // A new spawner is nearly due, so a street is never bare at first.
// A longer frame counts as this many seconds, so a hitch does not release a burst: at rate 2, a
// frame of 0.4 s adds 0.1, not 0.8.
constexpr float kLongestCountedFrame = 0.05f;
constexpr float kLeftOfTheRoad = -5.0f;
constexpr float kNearSideOfTheRoad = 0.5f;
constexpr int32_t kCarsAtOnceOnTheFarSide = 1;
}  // namespace

void SpawnBounds::Describe(engine::Type<SpawnBounds>& type) {
    type.Field("center", &SpawnBounds::center).Field("extents", &SpawnBounds::extents);
}

void PooledAssetSpawner::Describe(engine::Type<PooledAssetSpawner>& type) {
    type.Field("spawnIn", &PooledAssetSpawner::spawnIn)
        .Field("asset", &PooledAssetSpawner::asset)
        .Field("assetTags", &PooledAssetSpawner::assetTags)
        .Field("spawnRateVariance", &PooledAssetSpawner::spawnRateVariance)
        .Field("spawnRate", &PooledAssetSpawner::spawnRate)
        .Field("scaleVariance", &PooledAssetSpawner::scaleVariance)
        .Field("randomRotation", &PooledAssetSpawner::randomRotation)
        .Field("bounds", &PooledAssetSpawner::bounds)
        .Field("spherical", &PooledAssetSpawner::spherical)
        .Field("minPlayerDifference", &PooledAssetSpawner::minPlayerDifference)
        .Field("maxPlayerDifference", &PooledAssetSpawner::maxPlayerDifference)
        .Field("onlySpawnIfPlayerIsAlive", &PooledAssetSpawner::onlySpawnIfPlayerIsAlive)
        .Field("maxSpawnCount", &PooledAssetSpawner::maxSpawnCount)
        .Field("onlySpawnIfNoChildrenAreWithinRaduis", &PooledAssetSpawner::onlySpawnIfNoChildrenAreWithinRaduis);
}

void PooledAssetSpawner::OnEnable() {
    // Starts between 0.75 and 1 of a spawn: a draw of 0.4 gives 0.85, leaving 0.15 to go, about
    // 0.3 s at rate 0.5 with a factor of 1.
    currentSpawnTimer = kFirstSpawnAtLeast + (1.0f - kFirstSpawnAtLeast) * engine::Random::Value();
    currentSpawnTimerVariance = Utils::RandomScalar(spawnRateVariance);
}

// nullptr stands for the scene's top level, and is also the answer for cars when there is no game
// or no cars root.
engine::SceneObject* PooledAssetSpawner::spawnInTransform() const {
    switch (spawnIn) {
        case SpawnIn::Me: return &Owner();
        case SpawnIn::Cars: {
            Game* game = Game::Instance();
            return game ? game->carsRoot.Get() : nullptr;
        }
        case SpawnIn::Root: break;
    }
    return nullptr;
}

bool PooledAssetSpawner::IsWorking() const {
    gameplay::BiPed* biPed = gameplay::BiPed::Instance();
    // Positive once the player has passed the spawner; without a figure the player counts as being
    // at z = 0.
    float d = (biPed ? biPed->averageFootPos().z : 0.0f) - Owner().Position().z;
    // The lower bound is excluded and the upper included: with -30 and 5, a spawner at 100 works
    // for a player at 80 but not at 70. Equal or reversed bounds switch the test off.
    bool active = minPlayerDifference >= maxPlayerDifference || (minPlayerDifference < d && d <= maxPlayerDifference);
    Game* game = Game::Instance();
    if (onlySpawnIfPlayerIsAlive && game && game->HasPlayerDied()) active = false;
    // Cars need more than the common conditions: a finished chunk under the spawner, a world that
    // allows them, and play in progress.
    if (spawnIn != SpawnIn::Cars || !active) return active;
    auto* placer = PersistentLevelChunkPlacer::Instance();
    World* world = World::Instance();
    return placer && placer->IsChunkCompleteAtPos(Owner().Position().z) && world && world->allowCars && game &&
           game->menuState() == MenuState::Gameplay;
}

bool PooledAssetSpawner::MaySpawn() const {
    // Spawned at the top level, the objects have no holder to count or measure: nothing stands in the way.
    const engine::SceneObject* holder = spawnInTransform();
    if (!holder) return true;
    // Counts everything under the holder, so spawners sharing the cars root also share its total.
    // Zero or less means no limit.
    if (maxSpawnCount > 0 && static_cast<int32_t>(holder->ChildCount()) >= maxSpawnCount) return false;
    engine::Vec3 here = Owner().Position();
    if (onlySpawnIfNoChildrenAreWithinRaduis > 0.0f)
        for (size_t i = 0; i < holder->ChildCount(); ++i)
            if (glm::distance(holder->Child(i).Position(), here) < onlySpawnIfNoChildrenAreWithinRaduis) return false;
    // Floor keeps the stretches on both sides of z = 0 apart: with a length of 10, z = -3 falls in
    // stretch -1 and z = 3 in stretch 0.
    float length = static_cast<float>(Game::LengthPerChunk());
    if (spawnIn == SpawnIn::Cars && here.x < kLeftOfTheRoad && length > 0.0f) {
        int32_t near = 0;
        for (size_t i = 0; i < holder->ChildCount(); ++i) {
            engine::Vec3 p = holder->Child(i).Position();
            if (p.x < kNearSideOfTheRoad && std::floor(p.z / length) == std::floor(here.z / length)) ++near;
        }
        if (near > kCarsAtOnceOnTheFarSide) return false;
    }
    return true;
}

void PooledAssetSpawner::OnFrame() {
    if (taggedAssetToSpawn) {
        if (!Spawn()) return;
        currentSpawnTimer -= 1.0f;
        currentSpawnTimerVariance = Utils::RandomScalar(spawnRateVariance);
    }
    if (!IsWorking()) return;
    currentSpawnTimer +=
        currentSpawnTimerVariance * spawnRate * std::min(engine::Time::deltaTime, kLongestCountedFrame);
    while (currentSpawnTimer >= 1.0f) {
        if (!MaySpawn()) {
            // Holds exactly one spawn ready while blocked, so one follows as soon as the way is
            // clear, without a backlog.
            currentSpawnTimer = 1.0f;
            return;
        }
        if (!Spawn()) return;
        // Keeps the remainder, so the average rate holds: 1.1 leaves 0.1.
        currentSpawnTimer -= 1.0f;
        currentSpawnTimerVariance = Utils::RandomScalar(spawnRateVariance);
    }
}

bool PooledAssetSpawner::Spawn() {
    const engine::Template* chosen = asset;
    if (!chosen) {
        if (!taggedAssetToSpawn)
            if (TaggedAssets* db = TaggedAssets::Instance())
                taggedAssetToSpawn = db->FindAssetMatchingTag(engine::Random::Value(), assetTags);
        // With nothing to place the turn still counts as used, so the caller's loop moves on.
        if (!taggedAssetToSpawn) return true;
        chosen = taggedAssetToSpawn->loadedAsset();
        taggedAssetToSpawn = nullptr;
    }
    AssetPool* pool = AssetPool::GetOrCreateAssetPoolForAsset(chosen);
    engine::SceneObject* o = pool ? pool->InstantiateNewPoolableAsset() : nullptr;
    if (!o) return true;
    engine::Vec3 at = bounds.center;
    if (spherical) {
        // Scaling the sphere by the extents gives an ellipsoid; the other branch fills the whole
        // box, with extents as half sizes.
        at += engine::Random::InsideUnitSphere() * bounds.extents;
    } else {
        for (int axis = 0; axis < 3; ++axis)
            at[axis] += engine::Random::Range(-bounds.extents[axis], bounds.extents[axis]);
    }
    // Parented to the spawner first so that the position is read in its space, then moved to the
    // holder with its place in the world kept. Activation comes last, when the pose is final.
    o->SetParent(&Owner(), false);
    o->SetLocalPosition(at);
    o->SetLocalScale(chosen->Root().LocalScale() * Utils::RandomScalar(scaleVariance));
    o->SetLocalRotation(randomRotation ? engine::Random::Rotation() : chosen->Root().LocalRotation());
    o->SetParent(spawnInTransform(), true);
    o->SetActive(true);
    return true;
}

}  // namespace level
