#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"

namespace engine {
class KeyValueStore;
class SceneObject;
}  // namespace engine
class VantoAdManager;

/// A live event's switch, start date and end date, as the online parameters give them. Dates read "2019.9.10".
using DateTriple = std::array<std::string, 3>;

/// The edition controller: what turns the plain game into the publisher's edition. It reads the online parameters
/// (with a built-in value for each), runs the edition's start chain, sets up the holiday calendar, the tester panel,
/// the title logo and the activity spotlight, and keeps the live events' date rules, the character lists and the
/// revive and interstitial rules. The consent panel is never created.
class VantoControl final : public engine::Component {
public:
    static void Describe(engine::Type<VantoControl>& type);

    /// Where the online parameters come from: the text under a key, empty when there is none.
    using ParamSource = std::function<std::string(std::string_view key)>;

    /// Reads the fourteen online parameters from the game SDK and keeps what reads.
    void getStringParams();
    /// The same from any source; `adManager` takes the two rewarded-placement values (none: they are skipped).
    void getStringParams(const ParamSource& source, VantoAdManager* adManager);
    /// The re-check while no online parameter has arrived; stops for good once one has.
    void InitializationAll();
    /// Starts the loyalty service when the online switch says so.
    void InitializationLoyalty();
    /// Creates the spring-festival or second-holiday calendar once a holiday has started; a second call replaces
    /// the first set rather than adding another.
    void SetUpHoliday();
    /// The tester panel: three buttons in world select for the devices the online list names.
    void AdsDebugButton();
    /// Whether `id` is one of the tester devices of `deviceId`.
    bool isShowAdButton(std::string_view id) const;
    /// Sets the title logo for the current language.
    void ChangeLogo();
    void isShowReplaykitButton(bool /*show*/) {}
    /// The consent panel is showing; world select waits for it. It is never created.
    bool isShowedGDPRView() const;
    /// Follows the player with the activity world's spotlight, and hides it everywhere else.
    void RefreshSpotLight();
    /// The spotlight's new depth: it closes the whole gap from 10 units away, a share of it when nearer.
    static float SpotLightDepth(float light, float player);

    /// The tester panel's video: no placement and no reward, whatever was offered before it.
    static void ShowTesterVideo();
    /// Forgets the placement and the offer a rewarded video was armed for; the advert flow hands it in.
    static inline std::function<void()> forgetAdvertPurpose;

    /// What the interstitial gate needs to know, in seconds and slabs. A saved date never set lies far back.
    struct InterstitialFacts {
        bool activityWorld = false;
        double secondsSinceStart = 0.0;        ///< Since the application started.
        double secondsSinceAdFreeStart = 0.0;  ///< Since the loyalty service's advert-free reward began.
        double adFreeSeconds = 0.0;            ///< How long that reward lasts.
        int64_t totalDistance = 0;
        double secondsSinceRewardedAd = 0.0;
        double secondsSinceInterstitial = 0.0;
    };
    /// Whether an interstitial may show now, by the four thresholds of `vantoInterstitialData`; the first rule that
    /// fails says why in the log.
    bool CanShowInterstitial(const InterstitialFacts& facts) const;

    // The advertising SDK's events, each turned into an advert state for the facade's live provider
    // (vanto_control_adverts.cpp). After every failure and every close the same format loads again at once.

    /// Subscribe to one format's events and load its first advert; the start chain calls them in this order.
    void RequestAppOpenAds();
    void RequestInterstitialAds();
    void RequestRewardedAds();
    static bool InterstitialIsReady();
    static void ShowInterstitial();
    static bool VideoIsReady();
    static void ShowVideo();
    /// Installed by the live advert provider; a state that arrives while its callback is missing is dropped.
    static inline std::function<void(const std::string&)> vantoInterstitialAdDelegate;
    static inline std::function<void(const std::string&)> vantoRewardVideoDelegate;
    /// The open rewarded advert has earned its reward.
    static inline bool isReward = false;

    // Event and holiday dates. The activity runs on the UTC clock, the holiday calendar on the local one, and
    // the Halloween window and any other triple on the trusted clock. A date that cannot be read makes its triple
    // count as switched off: never open, and over.

    /// True once per calendar day of the local clock, remembering the day under the three keys; a clock set back
    /// gives no new day until the remembered one is passed again.
    static bool isNewDay(std::string_view yearKey, std::string_view monthKey, std::string_view dayKey);
    static bool isNewDay(engine::KeyValueStore& store, std::string_view yearKey, std::string_view monthKey,
                         std::string_view dayKey);
    /// Whether the activity window is open: switched exactly "on", a full minute past its start and before its end.
    /// Also stores the time left in `showActivityCooldownTime`.
    bool isActivedActivity();
    /// The activity has run and its stored time left has since gone below zero.
    bool isAfterActivity() const;
    /// The activity's end minus now, also stored in `showActivityCooldownTime`.
    engine::Ticks GetActivityCooldownTime();
    /// The current holiday (spring festival or the second holiday) has started; sets `HolidayMenu::holidayType`.
    bool isHolidayActive() const;
    /// Strictly between the triple's start and end, unless switched "off".
    bool isHolidayActive(const DateTriple& dates) const;
    /// The current holiday's end day is over.
    bool isAfterHoliday() const;
    /// Switched "off", or past the triple's end day.
    bool isAfterHoliday(const DateTriple& dates) const;
    /// Shows the holiday entrance button when a gift is waiting in a running holiday and `limit` allows it (only
    /// at a run reset); hides it otherwise.
    void isShowHolidayEntranceButon(bool limit);
    /// Whether the roadside holiday entrance should be placed now; it is placed once per program run.
    bool isShowHolidayEntranceForPlaying() const;
    /// A date text "year.month.day" as the start of that day, held without a time zone; nothing when unreadable.
    static std::optional<engine::WallTime> ParseDate(std::string_view text);

    // Which of the Halloween and activity characters the turntable lists, sorts first and sells.
    /// A Halloween-set character, once the Halloween window has opened.
    bool isExclusionCharacter(std::string_view name) const;
    /// Sorted first: once the window of `dates` has opened, a name of `sortCharacterName`.
    bool isSortCharacter(std::string_view name, const DateTriple& dates) const;
    /// Kept off the turntable: a name of `dontShowCharacterName`, unless the Halloween event runs and the trusted
    /// clock is past the start of `dates`.
    bool isShowCharacter(std::string_view name, const DateTriple& dates) const;

    // Which event characters the prize machine and the turntable may show or give, by asset name (exact case).
    // The holiday set is bought with presents and given by the machine only through `CNYLaunchIndex`.
    static const std::array<std::string_view, 5> exclusionCharacterName;
    static const std::array<std::string_view, 2> exclusionHolidayCharacterName;
    static const std::array<std::string_view, 3> sortCharacterName;
    static const std::array<std::string_view, 3> dontShowCharacterName;
    static const std::array<std::string_view, 8> dontGachaCharacterName;
    static bool isExclusionCharacterName(std::string_view name);
    static bool isExclusionCharacterName(std::span<const std::string_view> list, std::string_view name);
    static bool isDontGachaAndUpsellCharacter(std::string_view name);
    /// Among the machine's holiday-set tiles in runway order, the one the next launch must land on; -1 none.
    static inline int32_t CNYLaunchIndex = -1;

    /// Whether a death may be offered a revive: a run long enough for the player's best, or the same joint
    /// failing them several times in a row.
    bool VantoShowReviveVideoRule();
    /// Counts crack deaths on one joint; answers true on the `sameCrackRule`-th in a row, and starts again.
    bool isSameCrackDead();
    /// One death through the same-joint count: `crackDeath` says whether a joint killed the player.
    bool CountSameCrackDeath(bool crackDeath);
    /// The run score that earns a revive for a player with this best; -1 where the rule sets none.
    static int32_t ReviveScoreThreshold(const std::array<int32_t, 8>& rule, int32_t bestScore);

    /// Best-score ranges and the run score each asks for: [lo, hi) -> threshold, twice, then from -> threshold.
    std::array<int32_t, 8> distanceRule{0, 50, 10, 50, 100, 20, 100, 30};
    int32_t sameCrackRule = 3;
    /// The joint that a foot of the player touched last, and the one the count is about, by their place in the lane:
    /// the place names the same joint from one run to the next, whichever slab object the pool gives it.
    std::optional<int32_t> vantoCurrentCrack;
    std::optional<int32_t> vantoDeathCrack;
    int32_t vantoSameCrackDeadCount = 0;

    DateTriple chineseNewYearData{"off", "2019.2.19", "2019.3.19"};
    DateTriple janpanHolidayData{"on", "2019.2.4", "2019.4.17"};
    DateTriple halloweenHolidayDate{"off", "2020.9.22", "2020.11.11"};
    DateTriple activityActiveDate{"off", "2019.9.10", "2019.12.26"};
    /// The activity's end minus the UTC clock, as last computed.
    engine::Ticks showActivityCooldownTime{0};
    /// Presents a holiday-set character costs, by the mask of its slices still locked (legs 1, body 2, head 4).
    std::array<int32_t, 8> activityPresentPrice{0, 60, 60, 120, 60, 120, 120, 180};
    std::array<int32_t, 8> activityPresentPriceUncommon{0, 80, 80, 160, 80, 160, 160, 240};
    std::array<int32_t, 8> activityPresentPriceRare{0, 120, 120, 240, 120, 240, 240, 360};

    bool isShowHolidayEntrance = true;  ///< The roadside holiday entrance has not been placed since the start.
    engine::Ref<engine::SceneObject> HolidayObj, HolidayBackButton, HolidayEntranceButton;
    engine::Ref<engine::SceneObject> GDPRObj;  ///< Never created.
    engine::Ref<engine::SceneObject> SpotLightobj;
    bool isMoving = false;  ///< The player has started walking this run.
    bool notNormalAnalytic = false;
    bool isActiveActivity = false;
    bool isVantoReplayOn = false;  ///< The player's screen-recording switch.
    int startingPoint = 0;
    float startingTime = 0.0f;

    // The online parameters not listed above, each with its built-in value.
    /// One switch per rewarded placement, in the order of `videoKeys`.
    std::array<bool, 6> vantoVideoData{};
    static constexpr std::array<std::string_view, 6> videoKeys{"gachaSelectworld", "gachaEndGame", "gacha",
                                                               "gachaRetry",       "mission",      "freegift"};
    /// Seconds since the start, slabs walked in all, seconds since the last rewarded advert and since the last
    /// interstitial, each the least an interstitial waits for.
    std::array<int32_t, 4> vantoInterstitialData{90, 100, 60, 120};
    static constexpr std::array<std::string_view, 4> InterstitialKeys{
        "secTimeAfterGameStart", "minDistance", "minTimeAfterRewardAd", "minTimeAfterInterstitial"};
    /// The member names of every date triple the parameters send.
    static constexpr std::array<std::string_view, 3> chineseNewYearKeys{"chineseNewYearActive", "startDate", "endDate"};
    /// Activity missions: target range low and high, revive base, reward base; in steps and in seconds.
    std::array<int32_t, 4> activityBaseStep{40, 44, 52, 62};
    std::array<int32_t, 4> activityBaseSec{23, 27, 30, 45};
    int32_t activityPlayCount = 5;                 ///< Activity plays granted a day and per video.
    std::vector<int32_t> coinsEarned{20, 30, 50};  ///< What a coin video may offer.
    std::string deviceId;                          ///< Tester devices, separated by commas.
    bool isShowCommunity = false;
    bool isActiveLoyalty = false;
    /// An online parameter has arrived; the re-check stops for good.
    bool isGetStringParams = false;

private:
    void OnStart() override;
    void OnFrame() override;
    engine::Routine RecheckEveryTenSeconds();
    void StartHalloweenIfOpen();
    void ResetOncePerDay();

    engine::RoutineHandle recheck;
    bool recheckRunning = false;
    bool spotLightTried = false;  ///< The spotlight's template was looked for once; a missing one is not sought again.

    /// The handlers this controller added to the SDK's events; they go with it.
    struct AdvertSubscriptions {
        AdvertSubscriptions() = default;
        AdvertSubscriptions(const AdvertSubscriptions&) {}
        AdvertSubscriptions& operator=(const AdvertSubscriptions&) { return *this; }
        ~AdvertSubscriptions();
        std::vector<std::function<void()>> removers;
    };
    AdvertSubscriptions adverts;
};
