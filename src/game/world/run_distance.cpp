/*
 * Converts between run distances and world z by shifting with the origin, in wrapping integer
 * arithmetic.
 */
#include "game/world/run_distance.h"

#include "engine/math/math.h"
#include "game/world/world.h"

namespace RunDistance {

int32_t LengthPerChunk() {
    const World* world = World::Instance();
    return world ? world->chunkLength : 0;
}

// Flooring keeps negative z right: origin 40 and z -0.5 give 39.
int32_t AtPosition(int32_t origin, float zPos) { return engine::math::WrapAdd(origin, engine::math::FloorToInt(zPos)); }

float PositionOf(int32_t origin, int32_t distance) {
    return static_cast<float>(engine::math::WrapSub(distance, origin));
}

}  // namespace RunDistance
