#pragma once

#include <cstdint>

/// The counters of the Halloween event's daily missions.
struct MissionItemBase {
    enum class MissionSaveType : int32_t { Daily = 0, Coins = 1, Revive = 2, Gacha = 3, Distance = 4 };
};

// Not built yet: the Halloween event. Only what the game controller reports to it so far; the event is never on.
class VantoHalloweenManager {
public:
    static VantoHalloweenManager& Instance() {
        static VantoHalloweenManager instance;
        return instance;
    }
    /// While the event runs, adds to today's counter of that kind.
    void addStepCount(MissionItemBase::MissionSaveType /*kind*/, int32_t /*amount*/) {}
    /// Starts the event for this run of the game.
    void initialization() {}
    /// Every frame: follows the event's window.
    void inHalloween() {}
    /// The event has been started in this run of the game.
    bool isActiveHalloween = false;
};
