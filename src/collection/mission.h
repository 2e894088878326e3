#pragma once

#include <cstdint>
#include <string>
#include <utility>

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

// Not built yet: missions. Only the active mission's action and tag and the count of them that gameplay reports;
// nothing offers, pays or saves a mission, so in play none is ever active and every report comes to nothing.
class Mission {
public:
    static Mission& Instance() {
        static Mission instance;
        return instance;
    }
    bool HasActiveMission() const { return active; }
    /// Accepts a mission counting `action`, reported with exactly `tagType` unless that is empty, from 0.
    void ActivateMission(MissionInfo::ActionType action, std::string tagType) {
        active = true;
        counted = action;
        tag = std::move(tagType);
        count = 0;
    }
    void ClearMission() {
        active = false;
        count = 0;
    }
    /// What the active mission has counted since it was accepted.
    int32_t Count() const { return count; }
    void OnAction(MissionInfo::ActionType type, int32_t amount, const std::string& actionTag) {
        if (active && type == counted && (tag.empty() || actionTag == tag)) count += amount;
    }
    void OnFall() {}

private:
    bool active = false;
    MissionInfo::ActionType counted = MissionInfo::ActionType::Distance;
    std::string tag;
    int32_t count = 0;
};
