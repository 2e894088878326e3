#pragma once

#include <cstdint>
#include <string_view>

/// The worlds of the game. The order of the names matters: it is the order in which world assets are looked for,
/// and the first name's items use the plain save keys.
enum class WorldType : int32_t {
    City = 0,
    Lava = 1,
    Halloween = 2,
    Holiday = 3,
    CheckpointChallenge = 4,
    RaceTrack = 5,
    Moxbellow = 6,  ///< The time-limited activity world.
    RandomWorld = 9998,
    AllWorlds = 9999,
};

struct WorldTypeName {
    std::string_view name;
    WorldType type;
};

inline constexpr WorldTypeName kWorldTypeNames[] = {
    {"City", WorldType::City},
    {"Lava", WorldType::Lava},
    {"Halloween", WorldType::Halloween},
    {"Holiday", WorldType::Holiday},
    {"CheckpointChallenge", WorldType::CheckpointChallenge},
    {"RaceTrack", WorldType::RaceTrack},
    {"Moxbellow", WorldType::Moxbellow},
    {"RandomWorld", WorldType::RandomWorld},
    {"AllWorlds", WorldType::AllWorlds},
};
