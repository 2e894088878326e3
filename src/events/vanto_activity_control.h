#pragma once

#include <cstdint>

#include "gameplay/activity_course.h"

namespace gameplay {
class BiPed;
}

// Not built yet: the activity world's missions, its revive offer, its end view and its buttons. What the figure and
// the game controller ask of it is here: the run's clock, its step and present counts and how the run ended. Without
// missions play may start at once, there is no count-down and nobody dies of the activity's rules.
class VantoActivityControl final : public gameplay::ActivityCourse {
public:
    static VantoActivityControl& Instance() {
        static VantoActivityControl instance;
        return instance;
    }

    /// What the run must do: walk the course within a number of steps, or within a time.
    struct MissionInfo {
        enum class ActionType { Step = 0, Time = 1 };
        ActionType action = ActionType::Step;
        int stepsTarget = 0;
        int secTarget = 0;
    };

    /// Reads the activity's saved state as the game starts.
    void Initialize() {}
    bool isStartGame() const { return true; }
    bool isShowDownTimer() const { return false; }
    /// Checks the activity's own death rule.
    void cheackDied() {}
    void showReviveMenu(bool /*flag*/) {}
    void RefreshActivityEntranButton(bool /*show*/) {}
    void RefreshCharacterPresentCounter() {}
    void RefreshMissionDisplay(bool /*flag*/) {}
    void RefreshPausePresentCounter() {}

    /// One physics step of the player's figure: the run's clock runs while the activity world is played live, the
    /// mission has not failed and the figure is alive and not rewinding.
    void fixedFrameCountUpdate(const gameplay::BiPed& player);
    /// The run's time allowance in tenths of a second; 0 without a mission.
    int getCurrentSecTarget() const {
        return currentMissionInfo ? currentMissionInfo->secTarget * kTenthsPerSecond : 0;
    }
    /// The presents this run has earned.
    int getCurrentPresentCounts() const { return presentCount; }

    // What the walk asks of the course.
    bool CountsSteps() const override { return isCount; }
    int32_t AllowanceInTenths() const override { return getCurrentSecTarget(); }
    int32_t PhysicsStepsPlayed() const override { return fixedFrameCount; }
    bool IsOver() const override { return isGameOver; }
    void SetOver(bool over) override { isGameOver = over; }

    // What the walk tells it, heard through the game's outcomes.
    /// A present picked up counts for the run and goes into the saved balance at once; the win pays the run's
    /// presents again.
    void TakePresent();
    void ReportPresentTaken() const;
    /// The course was walked out and home: the run is won and its presents go into the saved balance.
    void Win();
    void ReportWin() const;

    static constexpr int kTenthsPerSecond = 10;
    const MissionInfo* currentMissionInfo = nullptr;  ///< None until missions are built.
    int fixedFrameCount = 0;                          ///< Physics steps of live activity play.
    int stepsCount = 0;                               ///< Steps counted this run.
    int presentCount = 0;                             ///< Presents picked up this run.
    bool isCount = false;                             ///< Steps are being counted: a foot has landed since a revive.
    bool playerDied = false;                          ///< The run's mission has failed.
    bool isGameOver = false;                          ///< The run is over as a win.
    bool isWon = false;
    bool isAnalytics = false;  ///< The end view has already reported the way back to world select.
};
