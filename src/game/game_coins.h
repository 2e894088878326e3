#pragma once

#include <cstdint>

#include "engine/math/math.h"

/// One flying coin: a small simulated body that pops out, tumbles and is pulled into a coin counter. A plain
/// value, kept in a list per coin value; no scene object exists per coin.
struct Coin {
    /// Where it flies. Pelvis is a leftover name: such coins fly to the main counter like the rest.
    enum class Destination : int32_t { Pelvis = 0, CoinCounter_PostLaunch = 1, CoinCounter_MainMenu = 2 };

    Destination destination = Destination::CoinCounter_MainMenu;
    engine::Vec3 position{0.0f};
    engine::Quat rotation = engine::math::Identity();
    engine::Vec3 velocity{0.0f};         ///< Units per 1/60 s.
    engine::Vec3 angularVelocity{0.0f};  ///< Axis times degrees per 1/60 s.
    bool hasBeenCollected = false;       ///< Its start sound has played.
    float collectedAtTime = 0.0f;        ///< Scaled seconds at which it starts to fly.
    float spin = 0.0f;                   ///< Turns about its own x axis.
    int32_t sparklesSpawned = 0;
};
