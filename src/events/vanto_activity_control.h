#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/platform/clock.h"
#include "engine/scene/object.h"
#include "gameplay/activity_course.h"

namespace engine {
class SceneObject;
}
namespace gameplay {
class BiPed;
}
class MeshButton;
class TranslationReference;
class VantoActivityEndView;
class VantoControl;

/// The activity world's run: the mission the entrance stand offers (walk the course out and home within a number
/// of steps, or within a time), its clock, its steps and presents, its failure, its one revive by video and its
/// win. It also dresses the world-select, character-select, in-run and end-of-run elements that belong to the
/// activity. The window and its numbers are the edition controller's; one instance lives for the whole program.
class VantoActivityControl final : public gameplay::ActivityCourse {
public:
    static VantoActivityControl& Instance() {
        static VantoActivityControl instance;
        return instance;
    }

    enum class ActivityType { Moxbellow = 0, Christmas = 1 };

    /// What the run must do: walk the course within a number of steps, or within a time.
    struct MissionInfo {
        enum class ActionType { Step = 0, Time = 1 };
        ActionType action = ActionType::Step;
        int stepsTarget = 0;
        int secTarget = 0;  ///< Whole seconds.
        int rewards = 0;    ///< Presents a win pays on top of those picked up, at the most.
    };
    using ActionType = MissionInfo::ActionType;

    /// The game scene starts: the two missions.
    void Initialize();
    /// The controller found the window open: on the first such start of a new day the plays are refilled with the
    /// built-in count, whatever the online parameters say. Outside the window nothing of the activity is saved.
    void RefillPlaysOnNewDay();
    /// A world was accepted in the world select: a new activity run, when the window is open and it is the
    /// activity world. It costs one play.
    void restart();
    /// Draws the run's mission: never the same kind twice in a row.
    void randomMission();
    void setCurrentMissionInfo();

    // The entrance stand's and the run's texts; all empty without a mission.
    std::string getCurrentMissionInfoStartStr() const;
    std::string getCurrentMissionInfoStartStrRewards() const;
    /// The steps left as a text, for a step mission; nothing shows it.
    std::string getCurrentMissionInfoprocessStr() const;

    /// Steps left; 0 without a mission.
    int getCurrentStepCount() const;
    /// The run's time allowance in tenths of a second; 0 without a mission.
    int getCurrentSecTarget() const;
    /// The run's present total: those picked up, and for a won run the mission's bonus.
    int getCurrentPresentCounts() const;

    /// The activity world with a time mission: the game shows its count-down before the run.
    bool isShowDownTimer() const;
    /// The same while the window is open: the score counter shows the time.
    bool isCurrentActionTypeTime() const;
    /// Play may start: outside the activity world always, in it once the mission is accepted.
    bool isStartGame() const;
    /// The end view's revive count-down is showing.
    bool isActivedReviveMenu() const;

    /// Every physics step in the activity world: the mission fails when its time or its steps run out.
    void cheackDied();
    /// After a failed mission (true) or a plain death (false): the one revive offer of the run, when a video is
    /// ready.
    void showReviveMenu(bool isMissionFail);
    /// The extra steps or seconds a revive after a failed mission buys, set as it is asked for.
    int getMoreForRevive();
    /// The end view's revive button: the video for a revive.
    void watchAd();
    /// The revive video paid: the plain-death bonus where due, and the figure comes back.
    void ReviveRewarded();
    /// The revive video closed without paying: the clock must not stay stopped for it.
    void ReviveVideoEnded();
    /// The mission was accepted at the entrance stand.
    void Accept();

    /// One physics step of the player's figure: the run's clock runs while the activity world is played live,
    /// the mission is accepted and has neither failed nor been won, no revive is offered or watched, the
    /// count-down is not showing and the figure is alive and not rewinding.
    void fixedFrameCountUpdate(const gameplay::BiPed& player);

    // What the world select, the turntable, the game and the end-of-run menu ask to be refreshed.
    void RefreshCostumesButton();
    void RefreshActivityCooldownTime();
    void RefreshActivityEntranButton(bool isShow);
    void RefreshPausePresentCounter();
    void RefreshCharacterPresentCounter();
    void RefreshActivityEndView();
    void RefreshMissionDisplay(bool isShow);
    void showLoyaltyView(const std::string& position);
    /// "3 days left" from a whole day on; else minutes and seconds, with the hours in front when there are any.
    static std::string FormattedTimeString(engine::Ticks span);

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

    /// The saved plays left today.
    static int PlaysLeft();
    /// The key's text in the current language with `value` in its "{0}".
    static std::string Filled(TranslationReference& key, int value);
    /// The window is open (the edition controller's answer; false without one).
    static bool IsWindowOpen();
    /// The current world runs the activity's rules.
    static bool InActivityWorld();
    /// The end view, once it has been made.
    VantoActivityEndView* EndView() const;

    static constexpr int kTenthsPerSecond = 10;
    ActivityType vantoActivityType = ActivityType::Christmas;
    std::array<MissionInfo, 2> CurrentMissionInfos{};
    const MissionInfo* currentMissionInfo = nullptr;
    int currentMissionIndex = 0;
    int prevMissionIndex = -1;
    int fixedFrameCount = 0;                   ///< Physics steps of live activity play.
    int stepsCount = 0;                        ///< Steps counted this run.
    int reviveAddSteps = 0, reviveAddSec = 0;  ///< Bought by a revive after a failed mission.
    int reviveSteps = 0, reviveSec = 0;        ///< Set by a revive after a plain death; may be negative.
    int presentCount = 0;                      ///< Presents picked up this run.
    bool hasActivated = false;                 ///< The mission was accepted at the stand.
    bool isCount = false;                      ///< Steps are being counted: a foot has landed since a revive.
    bool playerDied = false;                   ///< The run's mission has failed.
    bool hasRevived = false;                   ///< The run's one revive offer has been made.
    bool isMissionFailDead = false;
    bool isGameOver = false;  ///< The run is over as a win.
    bool isWon = false;
    bool isWatching = false;  ///< The revive video is being watched.
    bool isShowedAdForDoubles = false;
    bool isAnalytics = false;  ///< The end view has already reported the way back to world select.
    bool hasReportedFailure = false;

    // The elements it made, each once.
    engine::Ref<engine::SceneObject> cooldownObj, playCountObj, entranceButton, pausePresentCounter,
        characterPresentCounter, endViewObj, loyaltyEndgame, missionDisplay, normalEndScreen, coinCounter;

private:
    static VantoControl* Control();
    /// Reads every template of the activity now: a file read in the middle of play would stall its frame.
    static void PreloadTemplates();
    const std::array<int32_t, 4>& BaseOf(ActionType action) const;
    void Report(const std::string& key, const std::string& value) const;
};
