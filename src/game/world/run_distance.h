#pragma once

#include <cstdint>

// Run distances and where they lie on the street. A run distance is a whole slab, counted from the start of the
// world; the level is built around an origin, the run distance at world z = 0, which is always a whole number of
// chunks.
namespace RunDistance {

/// The chunk length of the world being played, in slabs; 0 without one.
int32_t LengthPerChunk();
/// The run distance of the slab under world z `zPos`, with the street built round `origin`.
int32_t AtPosition(int32_t origin, float zPos);
/// The world z at which run distance `distance` begins, with the street built round `origin`.
float PositionOf(int32_t origin, int32_t distance);

}  // namespace RunDistance
