#pragma once

#include <array>
#include <cstdint>

/// The reproducible generator behind every level layout: a subtractive generator of 55 words, fixed bit for bit,
/// so that a chunk rebuilds the same on every machine and in every build. Each chunk owns one; never share it.
class SeededRandom {
public:
    explicit SeededRandom(int32_t seed);

    /// 0 to 2147483646.
    int32_t Next();
    /// 0 to maxValue - 1; 0 for 0 or 1, though it still draws. A negative maxValue throws std::invalid_argument.
    int32_t Next(int32_t maxValue);
    /// minValue to maxValue - 1; minValue when equal. One draw, or two for a range wider than int32.
    /// minValue above maxValue throws std::invalid_argument.
    int32_t Next(int32_t minValue, int32_t maxValue);
    /// 0 (inclusive) to 1 (exclusive).
    double Sample();

private:
    int32_t InternalSample();

    std::array<int32_t, 56> seedArray{};  ///< Entry 0 is never used.
    int32_t inext = 0;
    int32_t inextp = 21;
};
