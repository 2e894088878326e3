#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "game/world/world_type.h"
#include "publisher/bridges/vanto_kz3_analytics.h"

/// What the end of a run tells the loyalty service about it, gathered where the run's pieces are known.
struct LoyaltyWalkFacts {
    WorldType worldType = WorldType::City;  ///< The race and the checkpoint challenge say more of themselves.
    int32_t coinsNow = 0;                   ///< The saved coins.
    int32_t revivedIndex = 0;               ///< 0 no revive this run, 1 with coins, 2 with a video.
    int32_t bestScore = 0;                  ///< The world's saved best score.
    int32_t startingPoint = 0;              ///< Distance units: where the run began.
    int32_t distanceReached = 0;            ///< Distance units: the world's saved distance reached.
    int32_t chunkLength = 1;                ///< Distance units of one chunk.
    float runtime = 0.0f;                   ///< Seconds of unscaled time since the run began.
    bool coinDoubler = false;
    std::string legs, body, head;  ///< The characters the turntable's rows have selected.
};

/// The loyalty service: it rewards players for what they do in the game. The manager starts its session, puts a
/// loyalty button on the world select and on the end-of-run menu, reports the player's actions and coin balance,
/// and grants what the player redeems in the service's own view: coins, badges, character slices and time without
/// interstitial adverts. Everything but the session start and the language change waits for the service to be
/// active: the edition's online switch is on and the session has been started.
///
/// The service answers as JSON messages to `kObjectName`.`kMethodName`; each goes through the JSON codec's limits.
/// No key and no device id is ever written to the log or the save store.
class VantoLoyalty {
public:
    static constexpr std::string_view kObjectName = "VantoLoyaltyCallback";
    static constexpr std::string_view kMethodName = "VantoLoyaltyResult";

    static constexpr std::string_view Loyalty_AD = "AD_IMPRESSION";
    static constexpr std::string_view Loyalty_WALK_COMPLETED = "WALK_COMPLETED";
    static constexpr std::string_view Loyalty_QUEST_COMPLETED = "QUEST_COMPLETED";
    static constexpr std::string_view Loyalty_REVIVAL = "REVIVAL";
    static constexpr std::string_view Loyalty_MAP_UNLOCKED = "MAP_UNLOCKED";
    static constexpr std::string_view Loyalty_SPECIAL_DELIVERY_CLAIMED = "SPECIAL_DELIVERY_CLAIMED";
    static constexpr std::string_view Loyalty_ITEM_BOUGHT = "ITEM_BOUGHT";
    static constexpr std::string_view Loyalty_GIF_SHARED = "GIF_SHARED";
    static constexpr std::string_view Loyalty_BALANCE_TYPE = "COINS";
    static constexpr std::string_view Loyalty_StartsString_Coin = "coin";
    static constexpr std::string_view Loyalty_StartsString_Badge = "badge_";
    static constexpr std::string_view Loyalty_StartsString_Item = "item_";
    static constexpr std::string_view Loyalty_StartsString_Time = "time";
    /// The save store's list of redemptions already granted, so that the same answer never pays twice.
    static constexpr std::string_view kRedeemedKey = "VantoLoyaltyRedeemed";
    /// How many granted redemptions are remembered; the oldest are forgotten first.
    static constexpr size_t kRememberedRedemptions = 64;

    static constexpr const char* kButtonTemplate = "Vanto/Loyalty_Button";
    static constexpr std::string_view kWorldSelectButtonsPath =
        "Menus/WorldSelectMenu/WorldSelectCanvas/BottomOffset/Buttons";
    static constexpr std::string_view kEndGameButtonsPath = "Menus/MainButtons/MenuView/Canvas/SpecialButtons";

    /// Starts the session for this device; called once by the edition controller when its switch is on. An empty
    /// identifier starts nothing.
    static void Initialization(const std::string& _IDFA);
    /// The online switch is on and the session has been started.
    static bool isActive() { return isActiveLoyalty && isInitialization; }
    /// Starts the session again in a new language; asked whatever the switch says.
    static void ChangeToThisLanguage(const std::string& localeID);

    /// The end-of-run button: hidden while the player is in the service's control group, else shown exactly when
    /// `isAuto`. Nothing while inactive or without the button.
    static void RefreshLoyaltyButton(bool isAuto);
    /// The world-select button, asked on entering the world select.
    static void RefreshLoyaltyButtonForWorldselcet();
    /// Opens the service's loyalty view, saying where from.
    static void showLoyaltyView(const std::string& referrer);
    static void showLoyaltyButton(int width, int height, int x, int y, const std::string& referrer);
    static void hideLoyaltyButton();

    /// Reports something the player did, with its details.
    static void trackAction(std::string_view action, const AnalyticsParams& data = {});
    /// The details of "WALK_COMPLETED" for a run, in the order the service reads them.
    static AnalyticsParams WalkCompletedData(const LoyaltyWalkFacts& facts);
    /// Reports the run that just ended, once a run (`isLoyaltyWalkerComplete`, set again by every new run):
    /// whether this call was the run's one. `facts` is asked only then.
    static bool TrackWalkCompleted(const std::function<std::optional<LoyaltyWalkFacts>()>& facts);
    /// Reports a change of a balance: the signed amount, the balance after it and why.
    static void trackBalance(std::string_view balanceType, int64_t amount, int64_t balance, std::string_view reason);
    /// The store's exits are not reported to this service; kept for the menu that leaves the store.
    static void trackStoreExit(const std::string& /*name*/) {}

    /// Grants one redemption of the loyalty view and confirms it to the service: whether anything was granted.
    static bool redeemDelegate(const std::string& redeemableItem, const std::string& redemptionId, int64_t quantity);
    /// An answer of the service.
    static void Receive(const std::string& text);
    /// Forgets the session, the buttons and the switch, as at the program's start.
    static void ResetForTests();

    /// The edition's online switch "isActiveLoyalty", copied here when the online parameters are read.
    static inline bool isActiveLoyalty = false;
    static inline bool isInitialization = false;
    /// The player is in the service's control group: its buttons stay hidden.
    static inline bool controlFlag = true;
    /// Seconds without interstitials redeemed since the program started; not saved.
    static inline int32_t removeAdsXSeconds = 0;
    static inline engine::Ref<engine::SceneObject> loyaltyButtonWorldselcetObj;
    static inline engine::Ref<engine::SceneObject> loyaltyButtonEndgameObj;
    /// The end of a run shows its button at every third death: 0 shows, then it counts 1, 2 and back to 0.
    static inline int showLoyaltyCount = 0;
    /// The player's run has ended and the menu's offers have not come up for it yet.
    static inline bool runEnded = false;

    static inline bool isIntoCharcterSelect = false;
    /// The run's summary may still go out: set by every new run, taken by its first summary.
    static inline bool isLoyaltyWalkerComplete = true;
    /// The saved coins when the run began, and what the run has counted since.
    static inline int currentCoins = 0;
    static inline int coffeecaps = 0;
    static inline int checkpoint_passed = 0;
    static inline int slipped = 0;
    static inline int burned = 0;
};

/// The receiver of the loyalty service's messages, kept across scene loads.
class VantoLoyaltyCallback final : public engine::Component {
public:
    static void Describe(engine::Type<VantoLoyaltyCallback>& type);
    void VantoLoyaltyResult(const std::string& text) { VantoLoyalty::Receive(text); }

private:
    void OnCreate() override;
};

/// Watches the end-of-run menu for its loyalty button: each time the menu's offers come up after a run, the
/// button follows them, at every third end of a run.
class VantoLoyaltyEndGameButton final : public engine::Component {
public:
    static void Describe(engine::Type<VantoLoyaltyEndGameButton>&) {}

private:
    void OnFrame() override;
    bool offersWereUp = false;
};
