#pragma once

#include <cstdint>
#include <optional>

#include "engine/scene/component.h"
#include "foundation/seeded_random.h"

namespace level {

/// A component with a generator of its own that comes out the same wherever the same street is built: its seed is
/// a hash of the nearest seeded ancestor's seed and of its offset from that ancestor. Every chunk's root carries
/// one seeded with the chunk's index, so anything seeded inside a chunk repeats with the chunk. With no seeded
/// ancestor, all such components share one seed taken from the clock, new for each run.
class RandomisedLevelComponent : public engine::Component {
public:
    static void Describe(engine::Type<RandomisedLevelComponent>& type);

    /// Chosen on first need, so a component must first be asked once it stands where it belongs.
    int32_t seed();
    /// The generator, made from the seed on first use.
    SeededRandom& random();
    /// Seeds this from a chunk's index, dropping any generator made from an earlier seed.
    void RecalcSeedForIndex(int32_t index);
    /// Forgets the shared seed of components with no seeded ancestor: the next run takes a fresh one.
    static void ClearTopLevelSeed();

protected:
    void OnDisable() override;
    /// Drops the generator and the seed: the next use derives both anew from where the component stands.
    void ForgetSeed();

private:
    static int32_t TopLevelSeed();

    std::optional<SeededRandom> m_rand;
    int32_t m_seed = 0;
    bool m_hasChosenSeed = false;
};

}  // namespace level
