#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/resources.h"

class InventoryItem;

/// An achievement has just unlocked: the services that follow the player's progress hear of it.
struct AchievementUnlocked {
    std::string_view id;
};

/// The game's long-term goals, which are also its unlock switches: a world, a badge or an unlock stand names the
/// achievement that opens it. An achievement unlocks once, for good, when every save item it requires has reached
/// its minimum and its coded condition, if it has one, holds. Authored at "Achievements"; the check runs when the
/// game controller is created and then every frame.
class Achievements final : public engine::Asset {
public:
    /// One goal, unlocked once.
    struct Achievement {
        /// A save item that must reach a minimum.
        struct InventoryRequirement {
            static void Describe(engine::Type<InventoryRequirement>& type);

            /// The save item, bound on first use; nullptr when no name is given.
            InventoryItem* inventoryItem();

            InventoryItem* _inventoryItem = nullptr;
            std::string inventoryItemName;
            int32_t minimumValue = 0;
        };
        /// A coded condition: called with true, it leaves whether the goal is met.
        using IsUnlockedMethod = void (*)(bool& ioUnlocked);

        static void Describe(engine::Type<Achievement>& type);

        bool IsUnlocked() const;
        /// Unlocked during live play in the run that has just ended, by the saved games count.
        bool HasUnlockedThisGame() const;

        std::string id;  ///< Also the stem of its save key and of its condition's name.
        std::string androidId;
        std::string androidUpdateToken;
        int32_t pointValue = 0;
        bool isSecret = false;
        std::vector<InventoryRequirement> requirements;
        IsUnlockedMethod isUnlockedMethod = nullptr;
        bool hasUnlockedThisSession = false;  ///< Reported to the game services since the program started.
        int32_t unlockedOnGame = -1;          ///< The saved games count when it unlocked in live play; -1 never.
        InventoryItem* unlockedSaveValue = nullptr;
    };

    static void Describe(engine::Type<Achievements>& type);

    /// The table, loaded on first use; empty when the file is missing.
    static Achievements& Instance();
    /// Puts `table` in the place of the authored one (nullptr: the authored one again), binding it.
    static void UseForTests(Achievements* table);

    /// Binds each achievement's condition and saved flag.
    void InitAchievements();
    /// Totals the worlds' best distances and unlocks every achievement newly met.
    void CheckAchievements();
    /// The first achievement of exactly that id, or nullptr.
    static Achievement* GetAchievementById(std::string_view id);
    /// How much the achievement's requirements still lack, summed; negative once passed, 0 for an unknown one.
    static int32_t RemainingAcheivementValue(std::string_view id);
    /// The map a world's achievement opens: its id after "WorldUnlocked"; nothing when the id is no longer.
    static std::optional<std::string_view> MapNameOfWorldUnlock(std::string_view id);

    // The coded conditions, found by id + "IsUnlocked".
    static void EquipWholeSetIsUnlocked(bool& ioUnlocked);
    static void SeeTheDevelopersIsUnlocked(bool& ioUnlocked);
    /// Offers the coded conditions for lookup by name.
    static void RegisterConditions();

    std::vector<Achievement> achievements;

private:
    void Unlock(Achievement& a);
    /// Tells the game services, once a start of the program.
    static void Report(Achievement& a);
    static void SumWorldDistances();

    bool initialised = false;
    // The game services' last answer to whether the player is signed in, and the sign-in change it was asked at.
    bool signedIn = false;
    int32_t signedInAskedAt = -1;
};
