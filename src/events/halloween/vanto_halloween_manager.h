#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/scene/type.h"

class InventoryItem;

/// One reward of a Halloween mission.
struct MissionRewardInfo {
    enum class RewardType : int32_t { Points = 0, Clothes = 1, Badge = 2, Coin = 3 };
    static void Describe(engine::Type<MissionRewardInfo>& type);

    RewardType rewardType = RewardType::Points;
    std::string itemName;
    int32_t count = 1;
};

/// One mission of the Halloween event: a target on one of the five counters that play feeds.
struct MissionItemBase {
    enum class MissionSaveType : int32_t { Daily = 0, Coins = 1, Revive = 2, Gacha = 3, Distance = 4 };
    enum class IconType : int32_t { Points = 0, Items = 1 };

    std::string id;  ///< Unique; keys the claim.
    int32_t someday = 0;
    MissionSaveType saveType = MissionSaveType::Daily;
    IconType iconType = IconType::Points;
    int32_t quantity = 0;  ///< The target.
    std::vector<MissionRewardInfo> rewards;
};

struct MissionItemInfo : MissionItemBase {
    static void Describe(engine::Type<MissionItemInfo>& type);

    /// The counter of its kind.
    int32_t getCurrentStepCount() const;
    /// The counter has reached the target. A target of 0 is no mission and is never complete.
    bool isCompleted() const;
    bool IsGotRewards() const;
    /// Setting true saves the claim; false changes nothing.
    void SetGotRewards(bool value) const;
    int32_t getPoints() const;
    /// Grants its rewards; true when any was granted.
    bool getReward() const;

    int32_t currentCounts = 0;
};

/// The authored table of missions: entries 5 x day to 5 x day + 4 are the missions of event day `day`, one for
/// each counter kind in order.
class MissionProperty final : public engine::Asset {
public:
    static constexpr const char* kResourcePath = "Vanto/Config/MissionProperty";
    static void Describe(engine::Type<MissionProperty>& type);
    std::vector<MissionItemInfo> missionInfos;
};

/// The seven-day Halloween event: five missions a day, their counters, the points they pay and the exchange of
/// points for the event character's slices. Its menu shows it.
class VantoHalloweenManager {
public:
    static constexpr int32_t kDays = 7;
    static constexpr int32_t kMissionsPerDay = 5;
    static constexpr int32_t kMinMissions = kDays * kMissionsPerDay;
    static constexpr int32_t kExchangePrice = 300;
    static constexpr const char* SavedString = "Vanto_Halloween_";

    static VantoHalloweenManager& Instance() {
        static VantoHalloweenManager instance;
        return instance;
    }

    /// Starts the event for this run of the game: today's event day, the table, the menu and its entrance.
    void initialization();
    /// Every frame: opens the event's menu once in a run of the game.
    void inHalloween();
    /// Adds to a counter, capped at today's target of that kind.
    void addStepCount(MissionItemBase::MissionSaveType kind, int32_t amount);
    /// The five missions of `day` become the current ones.
    void RefreshCurrentMission(int32_t day);
    void ShowHalloweenEntrance();
    /// Completed missions first, each group by id.
    void RefreshMissionInfo();
    static int32_t getNewValue(int32_t currentCount, int32_t maxValue, int32_t stepCount);
    void getCurrentDay() {}

    /// The counter of a kind; nullptr for a kind outside the five.
    static InventoryItem* CounterItem(MissionItemBase::MissionSaveType kind);
    static InventoryItem* PointsItem();
    bool HasTable() const { return static_cast<int32_t>(vantoMissionInfos.size()) >= kMinMissions; }
    /// Puts a table of a test's own in place of the authored one.
    void UseTable(std::vector<MissionItemInfo> table) { vantoMissionInfos = std::move(table); }
    /// Forgets the event, as a new run of the game would.
    void Reset();

    std::vector<MissionItemInfo> vantoMissionInfos;
    std::array<const MissionItemInfo*, kMissionsPerDay> currentMissionInfo{};
    int32_t currentDay = 0;
    bool isActiveHalloween = false;
    bool isInto = false;
};
