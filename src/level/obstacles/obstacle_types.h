#pragma once

/// The joint hazards and slab sounds.
void RegisterObstacleTypes();
