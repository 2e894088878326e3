/*
 * Maps a chunk index to the environment, camera and difficulty that apply there, and works out the
 * range of chunks to keep loaded around it. Nothing is cached: each answer is computed afresh from
 * the plan's lists. The load window builds on the environment lookup, asking it about the chunk
 * and both its neighbours.
 */
#include "level/level_environment.h"

#include <algorithm>

#include "foundation/utils.h"

namespace level {

namespace {
constexpr int32_t kChunksPerEnvironment = 10;
constexpr int32_t kChunksPerCamera = 5;
}  // namespace

void TagWithIdentifier::Describe(engine::Type<TagWithIdentifier>& type) {
    type.Field("tag", &TagWithIdentifier::tag).Field("identifier", &TagWithIdentifier::identifier);
}

void EnvironmentType::Describe(engine::Type<EnvironmentType>& type) {
    type.Field("possibleCameras", &EnvironmentType::possibleCameras)
        .Field("chunksRequiredBefore", &EnvironmentType::chunksRequiredBefore)
        .Field("chunksRequiredAfter", &EnvironmentType::chunksRequiredAfter)
        .Field("tagConditionsForStartOfChunk", &EnvironmentType::tagConditionsForStartOfChunk)
        .Field("tagConditionsForEndOfChunk", &EnvironmentType::tagConditionsForEndOfChunk)
        .Field("tagConditionsForMiddleChunks", &EnvironmentType::tagConditionsForMiddleChunks)
        .Field("restrictTags", &EnvironmentType::restrictTags);
}

void Difficulty::Describe(engine::Type<Difficulty>& type) {
    type.Field("length", &Difficulty::length).Field("tags", &Difficulty::tags);
}

int32_t EnvironmentType::GetCameraIndexForChunk(int32_t chunkIndex) const {
    if (possibleCameras.empty()) return -1;
    return Utils::GetWrappedElementOrDefault(possibleCameras, chunkIndex / kChunksPerCamera);
}

const EnvironmentType* LevelPlan::EnvironmentForChunk(int32_t index) const {
    if (environments.empty()) return nullptr;
    // Negative indices end up here too: the load window asks about chunk -1 when it is worked out
    // for chunk 0.
    if (index < kChunksPerEnvironment) return environments.front();
    return Utils::GetWrappedElementOrDefault(environments, index / kChunksPerEnvironment);
}

const Difficulty* LevelPlan::DifficultyForChunk(int32_t index) const {
    if (difficulties.empty()) return nullptr;
    if (index <= 0) return difficulties.front();
    int64_t end = 0;
    for (const Difficulty* d : difficulties) {
        // A null entry adds no length. With lengths 3 and 5, `end` runs 3, 8: chunk 2 gets the
        // first band, chunk 3 the second, and chunk 8 falls through to the last.
        end += d ? d->length : 0;
        if (end > index) return d;
    }
    return difficulties.back();
}

int32_t LevelPlan::FirstChunkToLoad(int32_t i) const {
    if (forceOneChunk) return std::max(i, 0);
    auto before = [this](int32_t k) {
        const EnvironmentType* e = EnvironmentForChunk(k);
        return e ? e->chunksRequiredBefore : 1;
    };
    using engine::math::WrapAdd;
    using engine::math::WrapSub;
    // The next chunk's need counts less one, as it lies one further on: if chunk 10 needs 3 before
    // it, chunk 9 already loads from 7.
    int32_t n = std::max({0, before(i), before(WrapSub(i, 1)), WrapSub(before(WrapAdd(i, 1)), 1)});
    return std::max(0, WrapSub(i, n));
}

int32_t LevelPlan::LastChunkToLoad(int32_t i) const {
    if (forceOneChunk) return std::max(i, 0);
    auto after = [this](int32_t k) {
        const EnvironmentType* e = EnvironmentForChunk(k);
        return e ? e->chunksRequiredAfter : 1;
    };
    using engine::math::WrapAdd;
    using engine::math::WrapSub;
    // Here the chunk just left counts less one: if chunk 9 needs 4 after it, chunk 10 still keeps
    // chunk 13.
    int32_t n = std::max({0, after(i), WrapSub(after(WrapSub(i, 1)), 1), after(WrapAdd(i, 1))});
    return std::max(0, WrapAdd(i, n));
}

}  // namespace level
