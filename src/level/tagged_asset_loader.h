#pragma once

#include <cstdint>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "level/tagged_assets.h"

class SeededRandom;

namespace level {

/// A set of slots, its children, each of which may receive one piece picked by `tags`, nudged, scaled and
/// mirrored at random. The chunk fills the slots from its own generator while it is assembled.
class TaggedAssetLoader final : public engine::Component {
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
};

}  // namespace level
