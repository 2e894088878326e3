#include "level/tagged_asset_loader.h"

#include <cmath>

#include "foundation/seeded_random.h"
#include "foundation/utils.h"

namespace level {

void TaggedAssetLoader::Describe(engine::Type<TaggedAssetLoader>& type) {
    type.Field("chanceOfNothing", &TaggedAssetLoader::chanceOfNothing)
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
    float u2 = Utils::NextUnilateral(random);
    float u3 = Utils::NextUnilateral(random);
    float u4 = Utils::NextUnilateral(random);
    const float exponents[3] = {u2, uniformScale ? u2 : u3, uniformScale ? u2 : u4};
    for (int axis = 0; axis < 3; ++axis) {
        s.scale[axis] = std::pow(scaleVariance[axis], exponents[axis]);
        if (Utils::NextBool(random, chanceOfSwappingAxis[axis])) s.scale[axis] = -s.scale[axis];
    }
    for (int axis = 0; axis < 3; ++axis) {
        float lo = spawnOffsetMin[axis], hi = spawnOffsetMax[axis];
        s.offset[axis] = lo + (hi - lo) * Utils::NextUnilateral(random);
    }
    if (spawnOffsetGridSize > 0.0f)
        for (int axis = 0; axis < 3; ++axis)
            s.offset[axis] = spawnOffsetGridSize * engine::math::Round(s.offset[axis] / spawnOffsetGridSize);
    return s;
}

}  // namespace level
