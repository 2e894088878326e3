/*
 * Turns a seed into a fixed stream of integers by subtracting entries of a 55-word ring from each
 * other. The constructor fills and mixes the ring; InternalSample() then advances two cursors and
 * writes each result back, so every draw shapes later ones. An added, dropped or reordered call
 * therefore shifts everything drawn afterwards from the same object.
 */
#include "foundation/seeded_random.h"

#include <cstdlib>
#include <stdexcept>

#include "engine/math/math.h"

namespace {
constexpr int32_t kMBig = 2147483647;
constexpr int32_t kMSeed = 161803398;
constexpr double kSampleScale = 1.0 / 2147483647.0;

using engine::math::WrapAdd;
using engine::math::WrapSub;
}  // namespace

SeededRandom::SeededRandom(int32_t seed) {
    // The int32 minimum has no positive counterpart. Seeds 5 and -5 give the same stream.
    int32_t subtraction = seed == INT32_MIN ? kMBig : std::abs(seed);
    int32_t mj = WrapSub(kMSeed, subtraction);
    seedArray[55] = mj;
    int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so the steps 21, 42, 8 and so on fill entries 1 to 54 once
        // each.
        int ii = (21 * i) % 55;
        seedArray[ii] = mk;
        mk = WrapSub(mj, mk);
        if (mk < 0) mk = WrapAdd(mk, kMBig);
        mj = seedArray[ii];
    }
    for (int pass = 0; pass < 4; ++pass) {
        for (int i = 1; i < 56; ++i) {
            seedArray[i] = WrapSub(seedArray[i], seedArray[1 + (i + 30) % 55]);
            if (seedArray[i] < 0) seedArray[i] = WrapAdd(seedArray[i], kMBig);
        }
    }
    inext = 0;
    inextp = 21;
}

int32_t SeededRandom::InternalSample() {
    if (++inext >= 56) inext = 1;
    if (++inextp >= 56) inextp = 1;
    int32_t r = WrapSub(seedArray[inext], seedArray[inextp]);
    // Keeps the result below 2147483647, so Sample() stays below 1.
    if (r == kMBig) --r;
    if (r < 0) r = WrapAdd(r, kMBig);
    seedArray[inext] = r;
    return r;
}

double SeededRandom::Sample() { return InternalSample() * kSampleScale; }

int32_t SeededRandom::Next() { return InternalSample(); }

int32_t SeededRandom::Next(int32_t maxValue) {
    if (maxValue < 0) throw std::invalid_argument("SeededRandom.Next: maxValue is negative");
    return static_cast<int32_t>(Sample() * maxValue);
}

int32_t SeededRandom::Next(int32_t minValue, int32_t maxValue) {
    if (minValue > maxValue) throw std::invalid_argument("SeededRandom.Next: minValue is above maxValue");
    int64_t range = static_cast<int64_t>(maxValue) - minValue;
    // Next(-5, 5) has range 10; a sample of 0.73 gives 7, and adding -5 gives 2.
    if (range <= kMBig) return WrapAdd(static_cast<int32_t>(Sample() * static_cast<double>(range)), minValue);
    int32_t r1 = InternalSample();
    int32_t r2 = InternalSample();
    if (r2 % 2 == 0) r1 = -r1;
    // The second draw only chose the sign, so r1 spans plus or minus 2147483646; this maps it to 0
    // up to just under 1.
    double d = (static_cast<double>(r1) + 2147483646.0) / 4294967293.0;
    auto low = static_cast<uint32_t>(static_cast<int64_t>(d * static_cast<double>(range)));
    return WrapAdd(static_cast<int32_t>(low), minValue);
}
