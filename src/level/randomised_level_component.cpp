/*
 * Works out a seed by walking up from the component, adding up local positions until an ancestor
 * with this component type is met, then hashing the sum into that ancestor's seed. The ancestor
 * finds its own seed the same way, so the hashes chain downwards from the topmost seeded object.
 * Seed and generator are kept until `ForgetSeed` or `RecalcSeedForIndex`.
 */
#include "level/randomised_level_component.h"

#include "engine/platform/clock.h"
#include "engine/scene/scene_object.h"
#include "foundation/utils.h"

namespace level {

namespace {

constexpr float kSeedUnitsPerMetre = 128.0f;  // Offsets hash in 1/128 units: finer than anything is placed.
constexpr int64_t kClockSeedMask = 0xFFFF;    // Only the clock's lowest bits, so the seed stays small.

bool s_hasChosenTopLevelSeed = false;
int32_t s_topLevelSeed = 0;

uint32_t HashOffset(uint32_t hash, float offset) {
    return Utils::sdbm(hash, Utils::RoundToInt(offset * kSeedUnitsPerMetre));
}

}  // namespace

void RandomisedLevelComponent::Describe(engine::Type<RandomisedLevelComponent>&) {}

int32_t RandomisedLevelComponent::seed() {
    if (m_hasChosenSeed) return m_seed;
    engine::Vec3 offset = Owner().LocalPosition();
    for (engine::SceneObject* a = Owner().Parent(); a; a = a->Parent()) {
        if (auto* seeded = a->GetComponent<RandomisedLevelComponent>()) {
            uint32_t hash = static_cast<uint32_t>(seeded->seed());
            hash = HashOffset(HashOffset(HashOffset(hash, offset.x), offset.y), offset.z);
            m_seed = static_cast<int32_t>(hash);
            m_hasChosenSeed = true;
            return m_seed;
        }
        // Unseeded ancestors count towards the offset, the seeded one's own position does not: at
        // x = 2 under a plain parent at x = 10, 12 is hashed as 1536.
        offset += a->LocalPosition();
    }
    // Not stored here, so a component without a generator follows `ClearTopLevelSeed` on its next
    // call.
    return TopLevelSeed();
}

SeededRandom& RandomisedLevelComponent::random() {
    if (!m_rand) m_rand.emplace(seed());
    return *m_rand;
}

void RandomisedLevelComponent::RecalcSeedForIndex(int32_t index) {
    m_seed = static_cast<int32_t>(Utils::sdbm(1u, index));
    m_hasChosenSeed = true;
    m_rand.reset();
}

void RandomisedLevelComponent::ClearTopLevelSeed() { s_hasChosenTopLevelSeed = false; }

int32_t RandomisedLevelComponent::TopLevelSeed() {
    if (!s_hasChosenTopLevelSeed) {
        int64_t ticks = engine::Clocks::Local().Now().time_since_epoch().count();
        s_topLevelSeed = static_cast<int32_t>(ticks & kClockSeedMask);
        s_hasChosenTopLevelSeed = true;
    }
    return s_topLevelSeed;
}

void RandomisedLevelComponent::OnDisable() { ForgetSeed(); }

void RandomisedLevelComponent::ForgetSeed() {
    m_rand.reset();
    m_seed = 0;
    m_hasChosenSeed = false;
}

}  // namespace level
