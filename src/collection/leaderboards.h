#pragma once

#include <cstdint>

#include "collection/achievements.h"

// Not built yet: the game-services leaderboards. Only what the game controller asks of them so far, with
// neutral answers: no sign-in happens and no score leaves the device.
class Leaderboards {
public:
    static void Initialize() {}
    static void Update() {}
    /// Starts one sign-in when allowed.
    static void PermitLoginView() {}
    /// No effect for a world without a leaderboard id.
    static void SubmitScore(int32_t /*leaderboard*/, int32_t /*value*/) {}
    /// The current world's score and distance leaderboards.
    static int32_t Scores() { return 0; }
    static int32_t DistanceReached() { return 1; }
    /// Whether a sign-in has been answered since the start and the player is signed in.
    static bool IsAuthenticated() { return false; }
    /// Reports an achievement as done to the game services.
    static void UnlockAchievement(const Achievements::Achievement& /*achievement*/) {}
};
