#pragma once

#include <cstdint>
#include <string>

struct MissionInfo {
    enum class ActionType : int32_t {
        Distance = 0,
        Score = 1,
        Coins = 2,
        Coffee = 3,
        Checkpoint = 4,
        Step = 5,
        Paver = 6,
        Landmark = 7,
        Highscore = 8,
        UniquePaver = 9,
    };
};

// Not built yet: missions. Only what the game controller reports to them so far; with no active mission nothing
// comes of it.
class Mission {
public:
    static Mission& Instance() {
        static Mission instance;
        return instance;
    }
    void OnAction(MissionInfo::ActionType /*type*/, int32_t /*amount*/, const std::string& /*tag*/) {}
    void OnFall() {}
};
