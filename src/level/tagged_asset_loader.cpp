/*
 * Fills a loader's child slots with pooled pieces, in order and from the loader's own generator.
 * `OnEnable` and `OnStart` lead to `BeginSpawningAssets`, which draws the forced slot and makes a
 * first call of `LoadNextAsset`; `OnFrame` then repeats that call. Between calls,
 * `nextAssetToSpawn` and `nextAssetSpawnState` hold a pick whose template has not come yet.
 * `OnDisable` gives up the pieces and resets the progress and the seed, so that enabling the
 * loader again starts over.
 */
#include "level/tagged_asset_loader.h"

#include <cmath>

#include "engine/assets/template.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "foundation/seeded_random.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "level/asset_pool.h"

namespace level {

namespace {

// Checks of a missing template in one call that loads everything at once, before the loader gives up on it.
constexpr int32_t kInstantLoadChecks = 1001;

engine::SceneObject* InstantiateAsset(const engine::Template& loaded) {
    AssetPool* pool = AssetPool::GetOrCreateAssetPoolForAsset(&loaded);
    return pool ? pool->InstantiateNewPoolableAsset() : nullptr;
}

}  // namespace

void TaggedAssetLoader::Describe(engine::Type<TaggedAssetLoader>& type) {
    type.Base<RandomisedLevelComponent>()
        .Field("chanceOfNothing", &TaggedAssetLoader::chanceOfNothing)
        .Field("maxTransformDepth", &TaggedAssetLoader::maxTransformDepth)
        .Field("spawnOffsetMin", &TaggedAssetLoader::spawnOffsetMin)
        .Field("spawnOffsetMax", &TaggedAssetLoader::spawnOffsetMax)
        .Field("uniformScale", &TaggedAssetLoader::uniformScale)
        .Field("scaleVariance", &TaggedAssetLoader::scaleVariance)
        .Field("spawnOffsetGridSize", &TaggedAssetLoader::spawnOffsetGridSize)
        .Field("chanceOfSwappingAxis", &TaggedAssetLoader::chanceOfSwappingAxis)
        .Field("forceAtLeastOne", &TaggedAssetLoader::forceAtLeastOne)
        .Field("minScaleThreshold", &TaggedAssetLoader::minScaleThreshold)
        .Field("tags", &TaggedAssetLoader::tags);
}

TaggedAssetLoader::SpawnState TaggedAssetLoader::GetSpawnState(SeededRandom& random) const {
    SpawnState s;
    s.assetRandomness = Utils::NextUnilateral(random);
    s.spawn = !Utils::NextBool(random, chanceOfNothing);
    // All three are drawn even when `uniformScale` uses the first alone, so the later draws keep
    // their places in the sequence.
    float u2 = Utils::NextUnilateral(random);
    float u3 = Utils::NextUnilateral(random);
    float u4 = Utils::NextUnilateral(random);
    const float exponents[3] = {u2, uniformScale ? u2 : u3, uniformScale ? u2 : u4};
    for (int axis = 0; axis < 3; ++axis) {
        // The scale lies between 1 and the variance: with an exponent of 0.5, a variance of 4
        // gives 2 and one of 0.25 gives 0.5.
        s.scale[axis] = std::pow(scaleVariance[axis], exponents[axis]);
        if (Utils::NextBool(random, chanceOfSwappingAxis[axis])) s.scale[axis] = -s.scale[axis];
    }
    for (int axis = 0; axis < 3; ++axis) {
        float lo = spawnOffsetMin[axis], hi = spawnOffsetMax[axis];
        s.offset[axis] = lo + (hi - lo) * Utils::NextUnilateral(random);
    }
    // Snapping comes after the draw and can leave the range: with a grid of 0.5 and a range of 0
    // to 0.3, 0.28 becomes 0.5.
    if (spawnOffsetGridSize > 0.0f)
        for (int axis = 0; axis < 3; ++axis)
            s.offset[axis] = spawnOffsetGridSize * engine::math::Round(s.offset[axis] / spawnOffsetGridSize);
    return s;
}

void TaggedAssetLoader::OnStart() {
    hasStartedScript = true;
    BeginSpawningAssets();
}

void TaggedAssetLoader::OnFrame() {
    if (hasStartedSpawning) LoadNextAsset(false);
}

int32_t TaggedAssetLoader::SlotCount() const { return static_cast<int32_t>(Owner().ChildCount()); }

void TaggedAssetLoader::BeginSpawningAssets() {
    if (!hasStartedScript || hasStartedSpawning) return;
    if (Owner().ChildCount() == 0) GetScene()->CreateObject("origin", &Owner());
    hasStartedSpawning = true;
    // Drawn whether or not a slot is forced, so that the slots' draws do not depend on the setting.
    int32_t forced = random().Next(0, SlotCount());
    currentlySpawningChild = 0;
    forceOnChild = forceAtLeastOne ? forced : -1;
    LoadNextAsset(Game::loadThingsInstantly());
}

void TaggedAssetLoader::LoadNextAsset(bool instantly) {
    int32_t checks = 0;
    while (currentlySpawningChild >= 0 && currentlySpawningChild < SlotCount()) {
        if (!nextAssetToSpawn) {
            // Drawn once per slot: a pick still waiting for its template skips this, so waiting
            // takes no draws.
            nextAssetSpawnState = GetSpawnState(random());
            TaggedAssets* db = TaggedAssets::Instance();
            // No transform is passed, so identifier restrictions neither filter this pick nor
            // learn of it.
            TaggedAsset* pick = db ? db->FindAssetMatchingTag(nextAssetSpawnState.assetRandomness, tags) : nullptr;
            // A forced slot overrides the chance of nothing, but it too stays empty when no asset
            // matches.
            if (!pick || (!nextAssetSpawnState.spawn && currentlySpawningChild != forceOnChild)) {
                ++currentlySpawningChild;
                continue;
            }
            nextAssetToSpawn = pick;
        }
        const engine::Template* loaded = nextAssetToSpawn->loadedAsset();
        if (!loaded) {
            // The same pick and state wait for the template, so the slot ends up as it would have.
            if (!instantly) return;
            if (++checks < kInstantLoadChecks) continue;
            engine::Log::Error("SOMETHING HAS GONE WRONG. Could not load asset {}", nextAssetToSpawn->loadPath);
            return;
        }
        engine::SceneObject& slot = Owner().Child(static_cast<size_t>(currentlySpawningChild));
        // Moved on before the piece is made, so a null piece leaves its slot empty instead of
        // being tried again.
        nextAssetToSpawn = nullptr;
        ++currentlySpawningChild;
        engine::SceneObject* piece = InstantiateAsset(*loaded);
        if (!piece) continue;
        // Parent, offset and scale are set before the piece is switched on, because a seeded
        // component in it hashes its position when first asked for a seed.
        piece->SetParent(&slot, false);
        piece->SetLocalPosition(nextAssetSpawnState.offset);
        piece->SetLocalScale(nextAssetSpawnState.scale);
        piece->SetActive(true);
        if (!instantly) return;
    }
}

void TaggedAssetLoader::OnDisable() {
    if (hasStartedSpawning) {
        // Pooled pieces go home at the end of the frame: parents may be changing while this runs.
        for (size_t i = 0; i < Owner().ChildCount(); ++i) {
            engine::SceneObject& slot = Owner().Child(i);
            if (slot.ChildCount() > 0) Utils::DestroyObject(&slot.Child(0), false);
        }
        hasStartedSpawning = false;
    }
    nextAssetToSpawn = nullptr;
    currentlySpawningChild = 0;
    // This override stands in for the base `OnDisable`, which would have dropped the seed.
    ForgetSeed();
}

}  // namespace level
