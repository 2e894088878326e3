#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "collection/achievements.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "game/world/world_type.h"

class InventoryItem;
namespace engine {
class SceneObject;
}

/// A roadside stand at a checkpoint that announces what playing has unlocked: a new world, a character, the prize
/// machine or a menu. Each stand belongs to an achievement and to a distance. It stands on the checkpoint of its
/// distance, bursts into confetti the first time the player walks past it after its achievement unlocked, and then
/// offers a button into the menu it advertises. The candidates are templates in "Environments/Unlockables"; a
/// placed stand is a copy named exactly like its template, and that name is the key of its saved items.
class Unlockable final : public engine::Component {
public:
    enum class GameState : int32_t {
        NONE = 0,
        LAUNCHER_SELECT = 1,
        CHARACTER_SELECT = 2,
        WORLD_SELECT = 3,
        SETTINGS = 4
    };

    static void Describe(engine::Type<Unlockable>& type);
    static void RegisterEnums();

    /// Builds the list of candidate stands, once for the program's life.
    static void FindUnlockables();
    /// On the first load after a stand's world unlocked: that world, once, in `ioNewMode`, and true. On false
    /// `ioNewMode` is left as it was.
    static bool NewModeSwitch(WorldType& ioNewMode);
    /// Places at most one stand at a checkpoint gate the street has just laid, at run distance `checkpointDistance`,
    /// under `parent` so that it goes with the chunk; true when it did.
    static bool ShowUnlockables(engine::SceneObject& parent, const engine::SceneObject& checkpoint,
                                int32_t checkpointDistance);
    /// How far from `currentDistance` the nearest stand of this very world stands, at or beyond it; true when
    /// that is not behind. With no stand the distance is 0 less `currentDistance`, which only a start at 0 meets.
    static bool IsThereAnUnlockAhead(int32_t currentDistance, int32_t& distToUlock);
    /// Whether a placed stand lies within half a checkpoint of run distance `distance`.
    static bool HasLiveUnlockAtDistance(int32_t distance);

    /// The checkpoint distance the stand belongs to in the world being played.
    int32_t GetDistance() const;
    /// The stand may be placed in this world: its own or any, but never the world it unlocks.
    bool WorldIsMatch() const;
    bool DistanceIsCorrect(int32_t dist) const;
    bool ShowAsRepeat(int32_t dist) const;
    InventoryItem* HasSeenUnlockItem() const;
    InventoryItem* IsUnlockedItem() const;
    /// The achievement that unlocks it, looked up by id; nullptr for an unknown one, which keeps the stand locked.
    Achievements::Achievement* achievement() const;
    bool IsAchievementUnlocked() const;
    /// The button on the stand: opens the menu it advertises.
    void SwitchGameState();

    /// Forgets the candidates and the placed stands, so that the next call looks again; for tests.
    static void ForgetForTests();
    static const std::vector<Unlockable*>& Candidates() { return unlockableList; }
    static size_t LiveCount();

    WorldType worldSpawn = WorldType::AllWorlds;   ///< Where it stands; AllWorlds: any world.
    WorldType worldUnlock = WorldType::AllWorlds;  ///< What it unlocks; AllWorlds: no world.
    int32_t distance = 0;                          ///< Distance units; for any world, of all worlds' best summed.
    std::string achievementId;
    bool showAfterUnlock = false;
    bool repeatUntilUsed = false;
    bool switchToWorldOnFirstLoad = false;
    engine::Ref<engine::SceneObject> unlockEffect;
    engine::Ref<engine::SceneObject> worldButton;
    GameState gameStateSwitch = GameState::NONE;
    std::string premiumProductName;  ///< A save key set to 1 by the stand; for a character also the one shown.
    bool largeStandReq = false;
    engine::Ref<engine::SceneObject> standTransform;
    float worldButtonInAmount = 0.0f;  ///< 0 hidden .. 1 popped in.
    bool killOnBackOut = false;
    int32_t spawnedAtDistance = 0;

private:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

    const std::string& StandName() const;
    static void LoadCharacterStands();
    void PlaceCharacterStand();
    void MarkReached();
    void ShowUnlockWhenPassed();
    void Grant();
    void UpdateWorldButton();
    static bool IsPlaced(const std::string& name);

    static inline bool s_found = false;
    static inline std::vector<Unlockable*> unlockableList;
    static inline std::vector<engine::Ref<Unlockable>> liveUnlockables;

    mutable InventoryItem* seenUnlockItem = nullptr;
    mutable InventoryItem* _isUnlockedItem = nullptr;
    engine::Vec3 buttonScale{1.0f};
    bool granted = false;
};
