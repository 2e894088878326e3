#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/scene/type.h"
#include "level/tagged_assets.h"

namespace level {

/// A tag and the variant the pieces of one end of a chunk must use.
struct TagWithIdentifier {
    static void Describe(engine::Type<TagWithIdentifier>& type);
    int32_t tag = 0;
    int32_t identifier = 0;
};

/// One stretch of a world's street (a district, a landscape): which chunks suit it and how many stay loaded.
/// Environments change every ten chunks; the chunk where they meet is the transition.
class EnvironmentType final : public engine::Asset {
public:
    static void Describe(engine::Type<EnvironmentType>& type);

    /// The gameplay camera of `chunkIndex`: one per five chunks, wrapping; -1 when this has none.
    int32_t GetCameraIndexForChunk(int32_t chunkIndex) const;

    std::vector<int32_t> possibleCameras;
    int32_t chunksRequiredBefore = 1;  ///< Chunks kept loaded behind the player's.
    int32_t chunksRequiredAfter = 1;
    TagConditionsSerialized tagConditionsForStartOfChunk;
    TagConditionsSerialized tagConditionsForEndOfChunk;
    TagConditionsSerialized tagConditionsForMiddleChunks;
    std::vector<TagWithIdentifier> restrictTags;
};

/// A band of chunks of one difficulty, `length` chunks long; the last band goes on for ever.
class Difficulty final : public engine::Asset {
public:
    static void Describe(engine::Type<Difficulty>& type);

    int32_t length = 0;
    TagConditionsSerialized tags;
};

/// The environments and difficulties of a world, resolved from its resource paths.
struct LevelPlan {
    std::vector<const EnvironmentType*> environments;
    std::vector<const Difficulty*> difficulties;
    bool forceOneChunk = false;

    /// Environment 0 for indices below 10, then one per ten chunks, wrapping; nullptr without any.
    const EnvironmentType* EnvironmentForChunk(int32_t index) const;
    const Difficulty* DifficultyForChunk(int32_t index) const;
    /// The load window around chunk `index`, never below chunk 0.
    int32_t FirstChunkToLoad(int32_t index) const;
    int32_t LastChunkToLoad(int32_t index) const;
};

}  // namespace level
