#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/curve.h"
#include "engine/math/math.h"
#include "engine/platform/clock.h"
#include "engine/scene/component.h"
#include "foundation/date_time.h"

class DeliveryTruck;
class FontRenderer;
class MeshButton;
class NamedUIElement;
class NumericCounter;

class MainButtons;

/// What the end-of-run menu asks of the advert facade and the advert manager, which live above the menus.
struct MainButtonsAdverts {
    bool (*incentivisedAvailable)() = nullptr;
    bool (*showIncentivised)() = nullptr;
    void (*fetchIncentivised)() = nullptr;
    bool (*interstitialAvailable)() = nullptr;
    bool (*showInterstitial)() = nullptr;
    void (*fetchInterstitial)() = nullptr;
    /// The interstitial gate: whether the pacing rules allow one after this run.
    bool (*canShowInterstitial)() = nullptr;
    /// Marks the coming rewarded video as the end screen's own, so that no other placement is paid for it.
    void (*claimVideo)() = nullptr;
    /// A completed video that one of the advert manager's placements asked for is paid there: true then.
    bool (*placementPays)() = nullptr;
    /// A rewarded video closed, failed or ended without its reward.
    void (*videoClosed)() = nullptr;
    /// The coin amounts a coin video may offer; at least one.
    std::vector<int32_t> (*coinAmounts)() = nullptr;
    /// The panel that doubles a free gift for a video is up: the menu's buttons wait until it goes.
    bool (*freeGiftOfferUp)() = nullptr;
    /// Whether the prize button offers the prize machine's video now; it dresses the button for its offer, a
    /// video or coins.
    bool (*prizeVideoOffered)() = nullptr;
    /// The prize button has opened the machine: its video button is brought up to date.
    void (*prizeMachineOpened)() = nullptr;
};

/// What the end-of-run menu asks of the activity world's own end view, which lives above the menus. Without it the
/// menu's own buttons always show.
struct MainButtonsActivityEndView {
    /// The activity's end view stands in for the menu's own offer group and bottom row now.
    bool (*replacesEndScreen)() = nullptr;
    /// The activity's revive count-down is on screen: the rest of the menu waits for it.
    bool (*isReviveScreenOpen)() = nullptr;
    /// The menu's canvas was switched on or off.
    void (*refresh)() = nullptr;
    /// The offer group's state this frame: shown or not, and its vertical scale.
    void (*refreshSpecialButtons)(bool isShow, float scaleInAmount) = nullptr;
    /// Every frame, after the menu's own count-downs.
    void (*updateReviveMenuCounter)() = nullptr;
};

/// What the end-of-run menu asks of the holiday gift calendar, which lives above the menus. Without it the holiday
/// gift's button never shows.
struct MainButtonsHolidayGift {
    /// The calendar wants to be offered after this run.
    bool (*isActionable)() = nullptr;
    /// A gift can be opened now.
    bool (*isReady)() = nullptr;
    /// Whole seconds until the next gift may be opened.
    int64_t (*secondsUntilNextGift)() = nullptr;
    /// Opens the calendar.
    void (*open)() = nullptr;
};

/// The screen that follows a death, and the owner of every interface element that pops in and out by rule. At a
/// death it decides the offers (a revive paid with coins first of all); every frame it counts them down once the
/// camera has arrived, ends the game when they are over, slides the end-game buttons in and animates the elements.
class MainButtons final : public engine::Component {
public:
    /// What the choice of the main menu's offers looks at, read at the death.
    struct EndGameFacts {
        bool giftDue = false;
        bool giftFresh = false;  ///< Due, and offered fewer than twice since it fell due.
        int32_t giftsOpened = 0;
        int32_t games = 0;
        bool videoCandidate = false;  ///< A video is ready, none was watched lately, and a prize was bought once.
        int32_t watchAdSeen = 0;      ///< Menus that offered a coin video since one was last watched.
        int32_t winAPrizeSeen = 0;    ///< Menus that offered the prize machine with coins for a go.
        int32_t coins = 0;
        int32_t characterUnlockCount = 0;
        int32_t highestBadgePricePoint = -1;  ///< The dearest badge price within the coins, -1 for none.
        bool canAffordBadge = false;
        int32_t unlockedWorlds = 0;
        int32_t checkpointsInWorld = 0;  ///< Checkpoints passed in this world since its reminder last showed.
        int32_t checkpointLength = 0;    ///< Of the current world, in slabs.
        int32_t distanceReached = 0;     ///< The current world's best.
    };
    /// The main menu's offers besides the big button.
    struct EndGameChoice {
        bool gift = false, video = false, prize = false, badge = false, world = false, costume = false;
        bool operator==(const EndGameChoice&) const = default;
    };
    /// One menu's offers: a gift that waits comes first, then a coin video, the prize machine or the badge shop, by
    /// chance and by what the coins buy, with now and then a reminder of another world or of the costumes. Draws
    /// from the engine's random source, always in the same order.
    static EndGameChoice ChooseEndGameButtons(const EndGameFacts& facts);
    /// Whether a player at home in this world is reminded of the others: two or more open, 400 slabs' worth of
    /// checkpoints passed here since the last reminder, and the world's best past 500.
    static bool WorldReminderDue(const EndGameFacts& facts);

    /// One animated element: its rules, how far in it is, and where it rests.
    struct ButtonState {
        using ShouldBeVisible = bool (*)();
        using AnimationSpeed = float (*)(bool shouldBeVisible);
        ShouldBeVisible visibilityCheck = nullptr;
        AnimationSpeed animationSpeedCheck = nullptr;
        float visibility = 0.0f;  ///< 0 hidden, 1 fully in.
        float ensureVisibleUntilTime = 0.0f;
        engine::Vec3 initialPosition{0.0f};
        bool hasSetInitialPosition = false;
        engine::Vec3 defaultScale{1.0f};
        engine::Ref<NamedUIElement> namedUIElement;
    };

    /// A count-down's text, made again only when what it shows has changed: its seconds below an hour, its
    /// minutes from an hour on.
    struct CachedTimeSpanString {
        /// Takes `span` and answers whether `text` changed.
        bool Update(TimeSpan span);
        void Reset() { text.clear(); }
        std::string text;
        TimeSpan timeSpan{};
    };

    static void Describe(engine::Type<MainButtons>& type);
    static MainButtons* Instance();
    /// How far the camera has come from play to the menu: 0 at play, 1 at the menu; unclamped.
    float MenuArrival() const;
    /// "05h 07m" from an hour on, "04m 09s" below; nothing is shown as negative.
    static std::string FormattedTimeString(TimeSpan span);

    /// Tags register themselves as they are created; only those present when the menu starts are animated.
    void AddNamedElement(NamedUIElement* element);
    /// The menu's frame on the game clock: the elements, then the end of the game.
    void UpdateUnscaled();
    void UpdateButtonStates(float dt);
    /// Chooses the offers of this death. `reviveRule` says whether a revive may be offered; it is asked once, and
    /// only while no revive has been used this run, since asking counts towards it.
    void ResetMenuButtons(bool (*reviveRule)());

    // Adverts. The facade lives above the menus, so the events library hands in what the menu asks of it once,
    // from its registration (`adverts`); without it no advert is ever ready and nothing waits for one.
    using Adverts = MainButtonsAdverts;
    static inline Adverts adverts;
    static inline MainButtonsActivityEndView activityEndView;
    static inline MainButtonsHolidayGift holidayGift;

    /// An advert is open, or one closed less than 5 s of game clock ago.
    bool isWatchingAd() const;
    bool hideButtonsAndWatchAd() const {
        return hideButtonsAndWatchIncentivisedAd || hideButtonsAndWatchInterstitialAd;
    }
    /// The game and its music fall silent while this is true.
    bool shouldMuteSoundForAd() const { return muteSoundForAd || isWatchingAd(); }
    void SetShouldMuteSoundForAd(bool value) { muteSoundForAd = value; }
    bool isWatchingIncentivisedAd() const { return watchingIncentivisedAd; }
    bool isWatchingInterstitialAd() const { return watchingInterstitialAd; }
    /// An advert that stops being watched no longer silences the game.
    void SetIsWatchingIncentivisedAd(bool value);
    void SetIsWatchingInterstitialAd(bool value);
    static bool incentivisedAdIsReady();
    static bool forcedAdIsReady();

    /// The facade's two listeners.
    void IncentivisedAdListener(const std::string& adState, const std::string& adTag);
    void InterstitialAdListener(const std::string& adState, const std::string& adTag);
    /// Start the armed advert, when one is ready.
    void PlayIncentivisedAd();
    void PlayInterstitialAd();
    /// Pays what the completed rewarded video was for.
    void SuccessfullyWatchedAd();
    /// The confetti of a video's reward, four units in front of the camera.
    void SpawnConfettiInFrontOfCamera();
    /// What the armed rewarded video pays. Arming sets exactly one, so that a video skipped earlier never pays
    /// the purpose of the next.
    enum class VideoPurpose { Revive, Coins, DoubleCoins };
    void ArmIncentivisedAd(VideoPurpose purpose);
    /// A video that was armed for nothing pays nothing.
    void ForgetVideoPurpose();
    /// Whether the lighting should dim the world: while an offer stands in front of it.
    bool shouldDarkenWorld() const;
    /// The gift truck is out and holds the camera: links wait, and the menu's buttons step aside.
    static bool DeliveryTruckStopsDeepLink() { return deliveryHoldsTheView && deliveryHoldsTheView(); }
    /// Starts a delivery from its beginning: when forced (a reward's coins), or when a gift is due and the menu's
    /// buttons may be pressed.
    void OpenFreeGift(bool forceOpen);
    /// The free-gift button.
    void FreeGiftButtonPressed();
    /// The holiday gift's button: the calendar opens.
    void HolidayGiftButtonPressed();
    /// The collection says whether its truck holds the view.
    static inline bool (*deliveryHoldsTheView)() = nullptr;
    /// The truck is out (the coin counter of the activity world shows while it is).
    static inline bool deliveryTruckActiveSelf = false;

    /// The pop-in shape that every element of the game shares: x and y from their curves, z with x.
    engine::Vec3 GetScaleForInAmount(float inAmount) const;
    static float DefaultAnimationSpeed(bool shouldBeVisible) { return shouldBeVisible ? 2.0f : 5.0f; }
    /// 40 coins, and 20 more for every 50 points beyond 100.
    static int32_t GetReviveCoinCostForScore(int32_t score);
    /// The amount a coin video offers for a draw `r` from 0 to the number of amounts, both ends included: the first
    /// for 0, the one at `r` below the end, the last for the end itself (so the last comes up twice as often).
    static int32_t CoinAmountForDraw(const std::vector<int32_t>& amounts, int32_t r);
    int32_t currentReviveScoreCost() const;
    /// The camera is nearly at the menu, so its buttons may be pressed.
    static bool CanPressEndGameButton();
    static int32_t displayedCoins();
    /// The badge that this run unlocked (above 0), which it then shows on `preview`; -1 or 0 for none. The
    /// collection hands it in.
    static inline int32_t (*badgeUnlockedThisRun)(engine::SceneObject* preview) = nullptr;
    static inline void (*forgetUnlockedBadge)() = nullptr;
    /// The badge catalogue, which the collection hands in: some badge is for sale within the coins; the dearest
    /// price point within them (-1 for none); the shop opens on the first badge within them.
    static inline bool (*canAffordBadge)() = nullptr;
    static inline int32_t (*highestBadgePricePoint)() = nullptr;
    static inline void (*showFirstAffordableBadge)() = nullptr;
    /// The run's summary for the loyalty service, which the services hand in: whether this call was the run's one,
    /// after which the run's revive is forgotten. Unset, no summary goes out.
    static inline bool (*walkCompleted)(int32_t revivedIndex) = nullptr;
    /// Sends the run's summary, once a run: at a death with no revive to offer, when the offer is declined, and
    /// once the offers are up.
    void vantoLoyaltyWalkCompleted();

    /// Whether a run is worth sharing: a new best once more than five games have passed since the share prompt,
    /// or, after forty, a score (with a point for every game past forty) above three quarters of the best (or of
    /// 50, for a small best).
    static bool IsWorthSharing(bool newBest, int32_t gamesSinceSharePrompt, int32_t score, int32_t bestScore);
    /// The phone's class that asks the player for a review in the store.
    static constexpr const char* kStoreReviewClass = "platform.StoreReview";

    bool shouldShowReviveMenu() const { return reviveMenuTimer > 0.0f; }
    void SetShouldShowReviveMenu(bool value) { reviveMenuTimer = value ? totalReviveCountDownTime : 0.0f; }
    bool shouldShowDoubleCoinsMenu() const { return doubleCoinsMenuTimer > 0.0f; }
    bool shouldShowAnyUpsellsBeforeGameOver() const {
        return reviveMenuTimer > 0.0f || shouldShowDoubleCoinsMenu() || shouldShowBadgeMenu;
    }
    const ButtonState* ReviveMenuState() const { return reviveMenuState; }
    const ButtonState* UnpauseState() const { return unpauseState; }
    const ButtonState* DoubleCoinsMenuState() const { return doubleCoinsMenuState; }
    const std::vector<ButtonState>& buttonTransforms() const { return states; }

    // Handlers bound to the buttons in the scene.
    void ContinueButtonPressed();
    void RestartGameOrUnloadChallenge();
    void PayForRevive();
    void SkipReviveMenuPressed();
    /// Declines the new badge: the shop no longer opens on it.
    void SkipBadgeUnlockMenuPressed();
    void ModeSelectButtonPressed();
    void SettingsButtonPressed();
    /// The prize button: opens the prize machine.
    void WinAPrizeButtonPressed();
    /// The badge reminder: opens the badge shop on the first badge the coins buy.
    void BuyABadgeButtonPressed();
    /// After a free gift: the prize button stays out only with a prize's worth of coins, and comes out when the
    /// machine's video is offered.
    void RefreshPrizeButtonAfterGift();
    /// A video for coins, a video revive now (its video plays at the next run end), a video doubling the run's
    /// coins.
    void WatchAd();
    void WatchAdForRevive();
    void WatchAdForDoubleCoins();
    void SkipDoubleCoinsMenuPressed();

    engine::Ref<engine::SceneObject> mainMenuCanvas;
    engine::Ref<engine::SceneObject> specialButtons;
    engine::Ref<engine::SceneObject> bottomButtons;
    engine::Ref<MeshButton> buyBadgeButton;               ///< Into the badge shop, at its first badge within the coins.
    engine::Ref<MeshButton> worldReminderButton;          ///< Into the world select.
    engine::Ref<MeshButton> costumeReminderButton;        ///< Into the costumes.
    engine::Ref<engine::SceneObject> badgeUnlockPreview;  ///< Where the new badge of a run stands.
    engine::Ref<MeshButton> worldSelectButton;
    engine::Ref<MeshButton> freeGiftButton;
    engine::Ref<MeshButton> winAPrizeButton;         ///< Into the prize machine, for its video or with coins.
    engine::Ref<FontRenderer> timeTillFreeGiftText;  ///< On the gift button while the gift is not due yet.
    CachedTimeSpanString timeTillFreeGiftText_cachedTimeSpanString;
    engine::Ref<MeshButton> holidayGiftButton;
    engine::Ref<FontRenderer> holidayGiftText;       ///< Under it: a gift waits, or the time until the next.
    int64_t holidayGiftTextSeconds = -2;             ///< What the text shows: seconds left, -1 for a gift waiting.
    engine::Ref<engine::SceneObject> deliveryTruck;  ///< The gift truck's object; switching it on starts a delivery.
    engine::Ref<NumericCounter> reviveMenuCounter;
    engine::Ref<engine::SceneObject> reviveMenuRadialCounter;  ///< Its x scale is the share of the offer left.
    engine::Ref<FontRenderer> reviveCost;
    engine::Ref<MeshButton> watchAdButton;
    engine::Ref<FontRenderer> watchAdText;  ///< The watch-ad button's "Earn coins : 30".
    engine::Ref<NumericCounter> doubleCoinsCounter;
    engine::Ref<engine::SceneObject> doubleCoinsRadialCounter;
    engine::Ref<FontRenderer> doubleCoinsNumber;
    engine::Ref<FontRenderer> coinsEarnedFromAdText;  ///< The banner that says what an advert paid.
    engine::Ref<engine::SceneObject> confettiPrefab;
    std::vector<engine::Ref<engine::SceneObject>> reviveFromCoinsObjects;
    std::vector<engine::Ref<engine::SceneObject>> reviveFromVideoObjects;
    engine::Curve scaleCurveX, scaleCurveY, positionOffsetCurve;

    float reviveMenuTimer = 0.0f;           ///< Seconds left on the revive offer; above 0 means offered.
    float totalReviveCountDownTime = 5.0f;  ///< Seconds.
    float doubleCoinsMenuTimer = 0.0f;
    float totalDoubleCoinsCountDownTime = 5.0f;  ///< Seconds.
    bool shouldShowBadgeMenu = false;
    bool shouldShowSetReminderMenuVar = false;  ///< The gift truck asks for the reminder offer (not built yet).
    /// The row of small buttons waits a moment after the death: a new offer is shown for the first time.
    bool delayBottomButtons = false;
    int32_t coinsAtMainMenuReset = 0;
    int32_t revivedIndex = 0;  ///< 0 no revive this run, 1 with coins, 2 with a video.
    /// Ask for a store review once the camera reaches the menu: at times when a run worth sharing was recorded.
    bool requestReviewWhenCameraIsOnMenu = false;

    // The rewarded video or interstitial this run end plays: armed, the buttons slide away, then it starts.
    bool hideButtonsAndWatchIncentivisedAd = false;
    bool hideButtonsAndWatchInterstitialAd = false;
    bool watchAdAtEndOfGame = false;  ///< A video revive was taken; its video plays at the next run end.
    // What the armed rewarded video pays: exactly one of them.
    bool adWatchIsForRevive = false;
    bool adWatchIsForCoin = false;
    bool adIsForDoubleCoins = false;
    int32_t coinsEarned = 0;                         ///< What the video pays.
    float showedAdAtTime = -100.0f;                  ///< Game clock at the last advert's start.
    engine::WallTime callFetchIncentivisedAtTime{};  ///< On the trusted clock; unset is ticks 0.
    engine::WallTime callFetchInterstitialAtTime{};
    bool isIncentivisedAdClicked = false;
    bool isInterstitialAdClicked = false;
    /// Game clock at the last coins paid by an advert; below 0 none this run.
    static inline float earnedCoinAdCoinsAtTime = -1.0f;
    float specialButtonsInAmount = 0.0f;
    float bottomButtonsInAmount = 0.0f;
    bool inputWasHeld = false;

private:
    void OnStart() override;

    void BindElements();
    void AnimateElement(ButtonState& state, float dt);
    void ActivateElement(ButtonState& state);
    void UpdateEndGameButtons();
    void CountDownRevive(float m, float dt);
    void EndGameWhenOffersAreOver();
    void SlideButtonGroups(float m, float dt);
    void PlaceBottomButtons();
    void OfferRevive(bool adReady);
    void ArrangeReviveChoices(bool coins, bool video);
    void OfferDoubleCoins();
    void ChooseWatchAdButton();
    void ShowWatchAdButton();
    void CountDownDoubleCoins(float m, float dt);
    void ScheduleFetches();
    void StartArmedAdvert(float m);
    void HideCoinBannerWhenDone();
    static bool VideoCandidate();
    EndGameFacts ReadEndGameFacts() const;
    void ChooseEndGameButtonsAtDeath(bool adReady, bool videoCandidate, bool watchAdKept, EndGameChoice shown);
    void ReportMultiplayerUnlocked();
    void ShowFreeGiftButton(bool gift);
    void ConsiderSharing(bool challenge);
    void RequestReviewOnArrival(float m);
    void PlaceEndGameButtons();
    void ShowPrizeButton(bool show);
    void KeepPrizeButtonHonest();
    void UpdateFreeGiftButton();
    void UpdateHolidayGiftButton();
    void SendTheTruckHome();

    std::vector<engine::Ref<NamedUIElement>> namedUIElements;
    std::vector<ButtonState> states;
    ButtonState* reviveMenuState = nullptr;
    ButtonState* unpauseState = nullptr;
    ButtonState* doubleCoinsMenuState = nullptr;
    bool bound = false;
    bool muteSoundForAd = false;
    bool watchingIncentivisedAd = false;
    bool watchingInterstitialAd = false;
    float prizeOfferAskedAgo = 0.0f;  ///< Seconds of unscaled clock since the prize button's offer was checked.
};
