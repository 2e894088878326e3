#pragma once

#include <cstdint>
#include <string_view>

#include "publisher/bridges/vanto_kz3_analytics.h"
#include "publisher/net/vanto_json_object.h"

/// The analytics vocabulary: the event ids every part of the game reports with, and the senders that pass an id
/// and its text parameters to the publisher's analytics. Once-per-install events are marked in the key-value store
/// under their own id, so they stay sent across restarts.
class VantoCurrentAnalytics {
public:
    using Params = AnalyticsParams;

    // The event ids. The native side counts on these exact texts.
    static constexpr std::string_view OrbisAnalytics_VideoRevive = "OrbisAnalytics_VideoRevive";
    static constexpr std::string_view OrbisAnalytics_VideoFreeGacha = "OrbisAnalytics_VideoFreeGacha";
    static constexpr std::string_view OrbisAnalytics_VideoRestart = "OrbisAnalytics_VideoRestart";
    static constexpr std::string_view OrbisAnalytics_VideoGiftDoubleCoin = "OrbisAnalytics_VideoGiftDoubleCoin";
    static constexpr std::string_view OrbisAnalytics_VideoMissionDoubleCoin = "OrbisAnalytics_VideoMissionDoubleCoin";
    static constexpr std::string_view OrbisAnalytics_Interstitial = "OrbisAnalytics_Interstitial";
    static constexpr std::string_view OrbisAnalytics_GiftEndGame = "OrbisAnalytics_GiftEndGame";
    static constexpr std::string_view OrbisAnalytics_MenuCoinForGacha = "OrbisAnalytics_MenuCoinForGacha";
    static constexpr std::string_view OrbisAnalytics_MenuVideoForGacha = "OrbisAnalytics_MenuVideoForGacha";

    static constexpr std::string_view VantoAnalytics_AD = "VantoAnalytics_AD";
    static constexpr std::string_view VantoAnalytics_AD_ALL = "VantoAnalytics_AD_ALL";
    static constexpr std::string_view VantoAnalytics_FreeGift = "VantoAnalytics_FreeGift";
    static constexpr std::string_view VantoAnalytics_MenuCoinForGacha = "VantoAnalytics_MenuCoinForGacha";
    static constexpr std::string_view VantoAnalytics_MenuVideoForGacha = "VantoAnalytics_MenuVideoForGacha";
    static constexpr std::string_view VantoAnalytics_Community_Button = "VantoAnalytics_Community_Button";
    static constexpr std::string_view VantoAnalytics_Community_Push = "VantoAnalytics_Community_Push";
    static constexpr std::string_view VantoAnalytics_ChineseNewYear_Button = "VantoAnalytics_ChineseNewYear_Button";
    static constexpr std::string_view VantoAnalytics_ChineseNewYear_FreeGift = "VantoAnalytics_ChineseNewYear_FreeGift";
    static constexpr std::string_view VantoAnalytics_HolidayEntrance = "VantoAnalytics_HolidayEntrance";
    static constexpr std::string_view VantoAnalytics_HolidayGet = "VantoAnalytics_HolidayGet";
    static constexpr std::string_view VantoAnalytics_Moxbellow = "VantoAnalytics_Moxbellow";
    static constexpr std::string_view VantoMetrics_Moxbellow = "VantoMetrics_Moxbellow";

    static constexpr std::string_view VantoMetrics_TutorialsBegin = "TutorialsBegin";
    static constexpr std::string_view VantoMetrics_TutorialsBegins = "TutorialsBegins";
    static constexpr std::string_view VantoMetrics_TutorialsDeath_Stretch = "TutorialsDeath_Stretch";
    static constexpr std::string_view VantoMetrics_TutorialsDeath_Crack = "TutorialsDeath_Crack";
    static constexpr std::string_view VantoMetrics_TutorialsPassed = "TutorialsPassed";
    static constexpr std::string_view VantoMetrics_TutorialsPasses = "TutorialsPasses";
    static constexpr std::string_view VantoMetrics_FreeGift = "FreeGift";
    static constexpr std::string_view VantoMetrics_Gacha = "Gacha";
    static constexpr std::string_view VantoMetrics_Missions = "Missions";
    static constexpr std::string_view VantoMetrics_Badges = "Badges";
    static constexpr std::string_view VantoMetrics_Costumes = "Costumes";
    static constexpr std::string_view VantoMetrics_Revive = "Revive";
    static constexpr std::string_view VantoMetrics_Ads = "Ads";
    static constexpr std::string_view VantoMetrics_All_Ads = "All_Ads";
    static constexpr std::string_view VantoMetrics_Interstitials = "Interstitials";
    static constexpr std::string_view VantoMetrics_Game = "Game";
    static constexpr std::string_view VantoMetrics_Death = "Death";
    static constexpr std::string_view VantoMetrics_Setting = "Setting";
    static constexpr std::string_view VantoMetrics_Share = "Share";
    static constexpr std::string_view VantoMetrics_CoinGet = "CoinGet";
    static constexpr std::string_view VantoMetrics_CoinConsume = "CoinConsume";
    static constexpr std::string_view VantoMetrics_Coffe = "CoffeGet";
    static constexpr std::string_view VantoMetrics_PlayerTotal = "PlayerTotal";
    static constexpr std::string_view VantoMetrics_PlayerLow = "PlayerLow";
    static constexpr std::string_view VantoMetrics_PlayerMiddle = "PlayerMiddle";
    static constexpr std::string_view VantoMetrics_PlayerHigh = "PlayerHigh";
    static constexpr std::string_view VantoMetrics_FreeUlock = "FreeUlock";
    static constexpr std::string_view VantoMetrics_LoyaltyEntrance = "LoyaltyEntrance";
    static constexpr std::string_view VantoMetrics_LoyaltyRedeem = "LoyaltyRedeem";

    static constexpr std::string_view VantoMetricsUser_GameStart = "MetricsGameStart";
    static constexpr std::string_view VantoMetricsUser_World = "World";
    static constexpr std::string_view VantoMetricsUser_Ads = "Ads";
    static constexpr std::string_view VantoMetricsUser_AdsRevive = "AdsRevive";
    static constexpr std::string_view VantoMetricsUser_AdsGacha = "AdsGacha";
    static constexpr std::string_view VantoMetricsUser_AdsGetCion = "AdsGetCion";
    static constexpr std::string_view VantoMetricsUser_AdsDoubleCion = "AdsDoubleCion";
    static constexpr std::string_view VantoMetricsUser_Interstitials = "Interstitials";
    static constexpr std::string_view VantoMetricsUser_Distance = "Distance";

    static constexpr std::string_view VantoAppsflyer_TutorialComplete = "TutorialComplete";
    static constexpr std::string_view VantoHalloween = "Halloween_event";
    static constexpr std::string_view VantoATT = "ATT";

    /// Distances at which the "PlayerTotal" bucket steps up; every distance below the second is in the first.
    static constexpr int32_t PlayerTotalRule[] = {1,    51,   101,  201,  301,  401,  501,  1001, 2001,
                                                  3001, 4001, 5001, 6001, 7001, 8001, 9001, 10001};
    static constexpr int32_t PlayerLowRule = 5;      ///< Bucket width for scores 1 to 100.
    static constexpr int32_t PlayerMiddleRule = 10;  ///< For scores 101 to 300.
    static constexpr int32_t PlayerHighRule = 100;   ///< For scores 301 to 1000.

    /// Scratch maps for callers that build parameters.
    static inline Params events;
    static inline VantoJSONObject::Map tempDic;

    /// Sends `eventId`; without a map, with an empty one. "Ads" is not sent itself: each of its values "Click",
    /// "Show" or "Success" sends "All_Ads" with that value mapped to "1".
    static void customEventMetrics(std::string_view eventId);
    static void customEventMetrics(std::string_view eventId, const Params& map);
    /// The same, except that "Ads" values go out as "VantoAnalytics_AD_ALL".
    static void vantoCustomEvent(std::string_view eventId);
    static void vantoCustomEvent(std::string_view eventId, const Params& map);
    /// Sends once per installation: the id is marked in the key-value store.
    static void onceCustomEventMetrics(std::string_view eventId);
    static void onceCustomEventMetrics(std::string_view eventId, const Params& map);
    /// An attribution event, once per installation; it shares its marks with `onceCustomEventMetrics`.
    static void onceCustomEventAppsflyer(std::string_view eventId);
    static void onceCustomEventAppsflyer(std::string_view eventId, const Params& map);
    /// "PlayerTotal" with {world type name: the distance's bucket}.
    static void vantoAnalyicsPlayerTotal(std::string_view worldTypeName, int32_t distance);
    /// "PlayerLow", "PlayerMiddle" or "PlayerHigh" with {world type name: the score's bucket}; nothing for 0.
    static void vantoAnalyicsPlayerScore(std::string_view worldTypeName, int32_t score);
    /// Passes the event on to the engine's own analytics service, unchanged.
    static void OrbisCustomEvent(std::string_view customEventName, const VantoJSONObject::Map& eventData);

    // Callers still call these; they do nothing.
    static void CustomEvent(std::string_view, const VantoJSONObject::Map&) {}
    static void onceCustomEvent(std::string_view, const VantoJSONObject::Map&) {}
    static void UserUpdateMetrics(const Params&) {}
    static void onceUserUpdateMetrics(const Params&) {}
    static void VideoUserUpdateMetrics(const Params&) {}
    static void AddUserUpdateMetrics(const Params&) {}

    /// The native class of the engine's analytics service and its one method.
    static constexpr std::string_view kEngineAnalyticsClass = "engine.Analytics";
    static constexpr std::string_view kEngineAnalyticsMethod = "customEvent";

    static int32_t PlayerTotalBucket(int32_t distance);
};
