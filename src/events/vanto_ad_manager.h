#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "foundation/date_time.h"
#include "foundation/saved_items.h"

class FontRenderer;
class MeshButton;

/// Turns rewarded videos into rewards at the game's placements: the prize machine's video launch with its
/// cool-down and the prize retry. Not built yet: the world-select and end-of-run prize buttons, the free gift
/// doubled, the mission stand's button and the activity's placements; none of their buttons shows.
/// A placement asks for a video (`showVideo`), and when a video reports its reward complete the end-of-run menu asks
/// here first (`isVantoAdLogic`), so that the placement that asked is paid. Buttons show only when their online
/// switch is on and a video is ready.
class VantoAdManager final : public engine::Component {
public:
    static constexpr std::string_view ADPOSITION_GACHA = "ADPOSITION_GACHA";
    static constexpr std::string_view ADPOSITION_GACHA_RETRY = "ADPOSITION_GACHA_RETRY";
    static constexpr std::string_view ADPOSITION_FREEGIFT = "ADPOSITION_FREEGIFT";
    static constexpr std::string_view ADPOSITION_MISSION = "ADPOSITION_MISSION";
    static constexpr std::string_view ADPOSITION_REVIVE_COIN = "ADPOSITION_REVIVE_COIN";
    static constexpr std::string_view ADPOSITION_ACTIVITY_DOUBLE = "ADPOSITION_ACTIVITY_DOUBLE";
    static constexpr std::string_view ADPOSITION_ACTIVITY_PLAYCOUNT = "ADPOSITION_ACTIVITY_PLAYCOUNT";
    static constexpr std::string_view ADPOSITION_ACTIVITY_REVIVE = "ADPOSITION_ACTIVITY_REVIVE";

    static void Describe(engine::Type<VantoAdManager>& type);
    static VantoAdManager* instance();

    /// The placement of the video in progress; empty when none asked.
    static inline std::string AdPosition;

    /// Asks for a video for a placement. A video that does not open leaves the game's sound as it was.
    void showVideo(std::string_view position);
    /// Pays the placement that asked for the completed video; false when none here did.
    bool isVantoAdLogic();

    // The prize machine's video launch.
    void showGachaAdButton();
    void refreshGachaAdButton();
    /// The cool-down is over (an unset date counts as over).
    bool isShowGachaAdButton() const;
    /// The end of the cool-down; saved.
    SavedDate* showGachaAdButtonTime() const { return cooldownEnd.get(); }

    // The retry on the prize result.
    void showGachaAdButtonRetry();
    void refreshGachaAdButtonRetry();
    void controlGachaAdButtonObj(bool visible);

    // The world-select prize button.
    void showGachaAdButtonMenu();
    void refreshGachaAdButtonMenu();
    void WinAPrizeButtonPressed();
    /// Whether the end-of-run prize button offers the machine's video.
    bool isShowGachaAdButtonEndGame();

    /// Mission stand: doubles the next mission reward.
    void showMissionAdButton();
    bool isMissionDoubleCoin() const { return isDoubleCoin; }
    void SetIsMissionDoubleCoin(bool value) { isDoubleCoin = value; }
    bool isActivityDoublePresent() const { return isDoublePresent; }
    void SetIsActivityDoublePresent(bool value) { isDoublePresent = value; }

    /// Hours and minutes and seconds of a wait, "59:59", "01:00:00", "25:00:00".
    static std::string FormattedTimeString(TimeSpan span);
    /// Forwards to the prize machine's video launch.
    void VantoPurchaseLaunch();

    bool isVantoPurchaseLaunch = false;  ///< The current prize launch was paid by a video.
    bool isIncentivisedAdClicked = false;
    // Where the buttons go: the first two within the prize machine, the third in the scene.
    std::string buttonPath = "LauncherMachine/LauncherBackCanvas/BottomButtons";
    std::string buttonRetryPath = "LauncherMachine/LauncherDoneCanvas/SafeAreaSizer/CapsuleRewardInfo";
    std::string LeaderboardsPath = "WorldSelectMenu/WorldSelectCanvas/CanvasSafeArea/BottomOffset/Buttons";
    std::string showGachaAdButtonTimeKey = "VantoGachaAdButtonTime";
    engine::Ref<engine::SceneObject> adButtonObj, adButtonRetryObj, adButtonMenuObj;
    engine::Ref<FontRenderer> gachaAdButtonTimeFR;
    bool isClickRetryButton = false;  ///< The retry's video was paid; its launch is under way.
    int32_t gachaAdButtonTime = 6;    ///< Hours the prize machine's advert button cools down.
    /// Free-gift waits by the number of gifts opened so far; the last one stands for every later gift.
    std::vector<TimeSpan> giftTimes{std::chrono::minutes(2), std::chrono::minutes(20), std::chrono::hours(1),
                                    std::chrono::hours(3)};
    engine::Ref<engine::SceneObject> missionAdButton;
    bool isDoubleCoin = false;
    bool isDoublePresent = false;

private:
    void OnCreate() override;
    void OnAfterFrame() override;

    /// The online switch of a placement, by its key.
    static bool Switched(std::string_view key);
    static bool VideoReady();
    void PayActivityDouble();
    void PayActivityPlays();
    engine::SceneObject* Clone(std::string_view templatePath, std::string_view parentPath,
                               const engine::Vec3& localPosition);
    void DressAsVideoButton(engine::SceneObject* button) const;
    void ShowCountDown();

    std::unique_ptr<SavedDate> cooldownEnd;
};
