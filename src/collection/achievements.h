#pragma once

// Not built yet: the achievement table. Only what the game controller asks of it so far, with neutral answers.
class Achievements {
public:
    static Achievements& Instance() {
        static Achievements instance;
        return instance;
    }
    /// Totals the worlds' best distances and unlocks newly met achievements; there are none yet.
    void CheckAchievements() {}
};
