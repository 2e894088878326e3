#pragma once

#include <cstdint>
#include <string_view>

// Not built yet: the achievement table. Only what the game controller and the badges ask of it so far, with
// neutral answers: there are no achievements, so nothing they would unlock is unlocked by them.
class Achievements {
public:
    /// One long-term goal, unlocked once.
    struct Achievement {
        bool IsUnlocked() const { return false; }
        /// Unlocked during the run being played.
        bool HasUnlockedThisGame() const { return false; }
    };

    static Achievements& Instance() {
        static Achievements instance;
        return instance;
    }
    /// Totals the worlds' best distances and unlocks newly met achievements; there are none yet.
    void CheckAchievements() {}
    /// The achievement of that id, or nullptr when the table has none.
    static const Achievement* GetAchievementById(std::string_view /*id*/) { return nullptr; }
    /// How much of its requirement the achievement still lacks; 0 for an unknown one.
    static int32_t RemainingAcheivementValue(std::string_view /*id*/) { return 0; }
};
