#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "game/world/world_type.h"
#include "ui/text/translations.h"

namespace engine {
class Template;
}

/// One kind of mission, authored under "Missions/": what counts, how many, for how many coins, and where. A
/// mission comes in `numOfMissions` sizes; size k asks for `minTarget + incrTarget * k` and pays
/// `minReward + incrReward * k`.
class MissionInfo final : public engine::Asset {
public:
    enum class ActionType : int32_t {
        Distance = 0,
        Score = 1,
        Coins = 2,
        Coffee = 3,
        Checkpoint = 4,
        Step = 5,
        Paver = 6,
        Landmark = 7,
        Highscore = 8,  ///< Counts Score reports, towards a share of a world's best score.
        UniquePaver = 9,
    };

    static void Describe(engine::Type<MissionInfo>& type);

    int32_t GetTarget(int32_t increment) const { return minTarget + incrTarget * increment; }
    int32_t GetReward(int32_t increment) const { return minReward + incrReward * increment; }
    /// The asset's name, which is what the save keeps: "Missions/WalkSteps" is "WalkSteps".
    std::string AssetName() const;

    float chance = 1.0f;  ///< Weight in the draw; 0 or less is never drawn (a tutorial mission may still be).
    TranslationReference startStr;
    ActionType action = ActionType::Distance;
    std::string tagType;  ///< Only actions reported with this tag count; also the tag's translation key.
    WorldType world = WorldType::AllWorlds;
    int32_t exludeWorld = 0;  ///< Bit n: never offered in world type n.
    bool resetOnFall = false;
    bool showIncrementFootEffect = false;
    int32_t minTarget = 1, incrTarget = 0;
    float minPercentage = 0.0f, incrPercentage = 0.0f;  ///< Fractions of the best score, for Highscore.
    int32_t minReward = 0, incrReward = 0;
    int32_t numOfMissions = 1;
};

/// The mission in hand: a definition, its size and the world it counts in. The count itself lives in the save
/// store ("missionValue"), so that a mission survives a restart; only the fraction not yet saved is kept here.
class MissionController {
public:
    /// Takes up a saved mission.
    void Load(const MissionInfo& mi);
    /// Gets a new mission ready to offer: a random size, and the world it will count in.
    void Prepare(const MissionInfo& mi);
    /// Accepted: the save now holds it, from a count of 0.
    void Activate();
    /// Whether the action counts; if so it is added.
    bool OnAction(MissionInfo::ActionType type, float delta, const std::string& tag);
    void OnFall();
    /// Clears the saved mission.
    void Destroy();

    int32_t Target() const;
    int32_t Remaining() const;
    int32_t Reward() const;
    bool IsComplete() const { return Remaining() == 0; }
    bool IsWorldMatch() const;
    bool IsWorldExcluded() const;
    bool ShowProgress() const;

    const MissionInfo* mission = nullptr;
    int32_t increment = 0;
    WorldType world = WorldType::AllWorlds;
    float progress = 0.0f;  ///< Counted but not yet saved; never saved.
};

/// Writes the parts of a mission sentence: "{0:t}" the target, "{0:r}" what remains, "{0:l}" the tag's name and
/// "{0:w}" the world's title, each in the current language (or in `language` when one is given).
class MissionFormatProvider {
public:
    std::optional<std::string> Format(const MissionController& mission, std::string_view format) const;
    /// The sentence of `mission`, formatted, in `language`.
    std::string Sentence(const MissionController& mission, int language) const;
};

/// The mission system: the definitions, the one active mission, the choice of the next, and the count of what
/// gameplay reports. It lives on a copy of "Missions/MissionSystem" under the game's root, made on first use.
class Mission final : public engine::Component {
public:
    static constexpr int32_t PrevMissionCount = 5;

    static void Describe(engine::Type<Mission>& type);

    /// The system, made from its template on first use; nullptr without a game scene.
    static Mission* Instance();
    static const MissionFormatProvider& FormatProvider();

    const MissionController* ActiveMission() const { return controller.get(); }
    bool HasActiveMission() const { return controller != nullptr; }
    int32_t LastMissionUpdateIndex() const { return lastMissionUpdateIndex; }

    /// A mission ready to offer, not yet accepted; none when nothing can be offered.
    std::unique_ptr<MissionController> FindNewMission() const;
    const MissionInfo* GetTutorialMission() const;
    bool IsAvailable(size_t index) const;
    void ActivateMission(const MissionController& mc);
    /// What gameplay reports: `delta` of `type`, under `tag`.
    void OnAction(MissionInfo::ActionType type, float delta, const std::string& tag);
    void OnFall();
    void ForceComplete();
    void CancelActiveMission();
    const std::vector<MissionInfo*>& Definitions() const { return missionInfo; }

    /// Whether the rewarded advert doubles a finished mission's coins (the answer clears that offer), handed in by
    /// the live events. Without it the reward is paid once.
    static inline std::function<bool()> takeDoubleReward;

    std::vector<MissionInfo*> tutorialMissions;
    engine::Template* incrementPrefab = nullptr;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void LoadDefinitions();
    void LoadSavedMission();
    void RememberAccepted(const std::string& name);
    void Complete();
    void ShowFootEffect() const;

    std::vector<MissionInfo*> missionInfo;
    std::unique_ptr<MissionController> controller;
    int32_t lastMissionUpdateIndex = 0;
};
