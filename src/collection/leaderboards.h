#pragma once

#include <cstdint>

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
};
