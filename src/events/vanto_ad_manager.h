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
/// cool-down, the prize retry, the world-select prize button, the free gift doubled and the mission stand's doubled
/// reward. The activity's placements are paid here too; their buttons belong to the activity world.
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

    /// The delivery truck opens a free gift of `coins`: true when the panel that doubles it for a video is up, and
    /// then the panel pays the gift, doubled or not.
    bool OfferToDoubleFreeGift(int32_t coins);
    /// Whether the panel that doubles a free gift can be offered now; puts it up when it can.
    bool isShowFreeGiftDoubleAdButton();
    /// The panel's other button: the gift as it is.
    void BackFromFreeGift();
    /// Takes the panel down and pays the crate's number of coins.
    void backFreeGift();

    /// Mission stand: the button beside its accept button that doubles the mission's reward for a video.
    void showMissionAdButton();
    bool isMissionDoubleCoin() const { return isDoubleCoin; }
    /// Set while a stand is open, its board shows the doubled reward and the video button goes.
    void SetIsMissionDoubleCoin(bool value);
    bool isActivityDoublePresent() const { return isDoublePresent; }
    void SetIsActivityDoublePresent(bool value) { isDoublePresent = value; }

    /// Hours and minutes and seconds of a wait, "59:59", "01:00:00", "25:00:00".
    static std::string FormattedTimeString(TimeSpan span);
    /// Forwards to the prize machine's video launch.
    void VantoPurchaseLaunch();

    bool isVantoPurchaseLaunch = false;  ///< The current prize launch was paid by a video.
    bool isIncentivisedAdClicked = false;
    // Where the buttons go: the first two within the prize machine, the third beside the world select menu.
    std::string buttonPath = "LauncherMachine/LauncherBackCanvas/BottomButtons";
    std::string buttonRetryPath = "LauncherMachine/LauncherDoneCanvas/SafeAreaSizer/CapsuleRewardInfo";
    std::string LeaderboardsPath = "WorldSelectMenu/WorldSelectCanvas/BottomOffset/Buttons";
    std::string showGachaAdButtonTimeKey = "VantoGachaAdButtonTime";
    engine::Ref<engine::SceneObject> adButtonObj, adButtonRetryObj, adButtonMenuObj;
    engine::Ref<FontRenderer> gachaAdButtonTimeFR;
    engine::Ref<engine::SceneObject>
        freeLabel;                    ///< "Free go!" under the machine's video button, but for the count-down.
    bool isClickRetryButton = false;  ///< The retry's video was paid; its launch is under way.
    int32_t gachaAdButtonTime = 6;    ///< Hours the prize machine's advert button cools down.
    /// Free-gift waits by the number of gifts opened so far; the last one stands for every later gift.
    std::vector<TimeSpan> giftTimes{std::chrono::minutes(2), std::chrono::minutes(20), std::chrono::hours(1),
                                    std::chrono::hours(3)};
    engine::Ref<engine::SceneObject> freeGiftDoubleButtonObj, giftDoubleButtonObj;
    engine::Ref<FontRenderer> coinsEarnedText;  ///< The number on the gift crate.
    int32_t currentFreeGiftCoin = 0;            ///< The coins of the gift waiting on the panel.
    bool isDoubleCoinForFreeGift = false;
    bool isShowFreeGiftAdButton = false;  ///< The panel is up, and holds the gift's coins.
    engine::Ref<engine::SceneObject> missionAdButton;
    bool isDoubleCoin = false;
    bool isDoublePresent = false;

private:
    void OnCreate() override;
    void OnStart() override;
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
    void RunCountDown();
    void KeepFreeGiftPanelHonest();
    void KeepMissionButtonHonest();
    void KeepMachineButtonsHonest();
    void AskForVideoNowAndThen();
    void AddFreeGiftCoins(int32_t coins);
    void PayGiftLeftOnThePanel();

    std::unique_ptr<SavedDate> cooldownEnd;
    bool machineHeldBack = false, retryHeldBack = false;  ///< Made unpressable here for want of a video.
    float videoGoneFor = 0.0f;                            ///< Seconds of unscaled clock without a video ready.
    float sinceVideoAsked = 1.0f;  ///< Seconds of unscaled clock since the SDK was last asked for a video.
    bool videoWasReady = false;    ///< Its answer.
};
