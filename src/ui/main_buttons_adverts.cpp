// The end-of-run menu's adverts: the two listeners of the advert facade, its own fetch schedule, the rewarded
// videos it offers (a revive, a few coins, the run's coins doubled) and the interstitial after a run. An advert
// goes idle, armed (the buttons slide away), started (silence), open, closed, then 5 s of grace. A video revive
// pays first: the figure gets up at once and the video plays at the end of that run.

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "engine/math/random.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "foundation/inventory.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "game/world/world_type.h"
#include "gameplay/biped.h"
#include "presentation/camera/main_camera.h"
#include "publisher/analytics/loyalty_reports.h"
#include "publisher/analytics/vanto_current_analytics.h"
#include "ui/main_buttons.h"
#include "ui/mesh_button.h"
#include "ui/text/font_renderer.h"
#include "ui/text/numeric_counter.h"
#include "ui/text/translations.h"

namespace {

using std::chrono::seconds;

// These waits set the earliest next fetch on the trusted clock. The 45 s after a fetch is only a
// fallback: the listener replaces it with 60 s when an advert becomes available, or with 10 s when
// the fetch failed.
constexpr auto kWaitWhileWatching = seconds(5);
constexpr auto kAfterFetch = seconds(45);
constexpr auto kAfterAvailable = seconds(60);
constexpr auto kAfterFetchFailed = seconds(10);
constexpr auto kAfterVideoStart = seconds(30);
constexpr auto kAfterInterstitialStart = seconds(60);
constexpr float kMenuArrived = 0.99f;
constexpr float kRecordingStops = 2.0f;  // Seconds after a death; the interstitial waits half a second more.
constexpr float kInterstitialAfterRecording = 0.5f;
constexpr float kCoinGap = 0.05f;  // Seconds between the coins a video pays.
constexpr float kConfettiDistance = 4.0f;
// Must not be smaller than kBannerShows, because the banner shows while the age of the grant is
// below that value.
constexpr float kBannerBeforeNow = 3.0f;  // A grant of nothing dates itself back past the banner's time.
constexpr float kBannerShows = 3.0f;
constexpr int32_t kVideoRestMinutes = 2;  // A coin video waits more than two and a half minutes after the last.
constexpr int32_t kVideoRestSeconds = 30;

using Params = VantoCurrentAnalytics::Params;

Game* G() { return Game::Instance(); }

// The clock of the fetch schedule. Times stored for it have to come from here, since
// ScheduleFetches compares them with this same clock and not with the game's unscaled time.
engine::WallTime Now() { return engine::Clocks::Trusted().Now(); }

// A default-constructed time sits at the clock's epoch, a count of 0, and so reads as not
// scheduled.
bool IsSet(engine::WallTime t) { return t.time_since_epoch().count() > 0; }

void Hook(const char* key, const char* value) {
    VantoCurrentAnalytics::CustomEvent("VantoAnalytics_AD", {{key, value}});
}

// Runs for each video that SuccessfullyWatchedAd pays, a revive's included. The time stamp starts
// the rest period that VideoCandidate checks.
void CountAdWatched() {
    Inventory& inventory = Inventory::Instance();
    inventory.AdsWatched->Add(1);
    inventory.TimeOfLastAdWatch->SetToNow();
    inventory.WatchAdSeenCountSinceAvailable->SetValue(0);
}

}  // namespace

// Turns the facade's state strings into the watching and mute flags, the fetch schedule and the
// payment. A state not named here is only logged.
void MainButtons::IncentivisedAdListener(const std::string& adState, const std::string&) {
    engine::Log::Info("IncentivisedAdListener {}", adState);
    if (adState == "incentivized_result_complete") {
        SetShouldMuteSoundForAd(false);
        // Either the placement pays or this menu does, not both. The analytics call comes first
        // because SuccessfullyWatchedAd clears adWatchIsForRevive, which would turn a revive's
        // reward type into "coins".
        if (!(adverts.placementPays && adverts.placementPays())) {
            Game::SendEngineAnalytics("watchedIncentivizedAd",
                                      {{"rewardType", adWatchIsForRevive ? "revive" : "coins"}});
            SuccessfullyWatchedAd();
        }
        SetIsWatchingIncentivisedAd(false);
    } else if (adState == "incentivized_result_incomplete" || adState == "failed" || adState == "hide") {
        SetIsWatchingIncentivisedAd(false);
        if (adverts.videoClosed) adverts.videoClosed();
    } else if (adState == "show") {
        SetIsWatchingIncentivisedAd(true);
    } else if (adState == "available") {
        callFetchIncentivisedAtTime = Now() + kAfterAvailable;
    } else if (adState == "fetch_failed") {
        callFetchIncentivisedAtTime = Now() + kAfterFetchFailed;
    } else if (adState == "audio_starting") {
        SetShouldMuteSoundForAd(true);
    } else if (adState == "audio_finished") {
        SetShouldMuteSoundForAd(false);
    } else if (adState == "click") {
        isIncentivisedAdClicked = true;
    }
}

// The same mapping for the interstitial, which pays nothing, so its impression is reported on
// closing with zero coins. The click flag it reads was cleared when the advert started.
void MainButtons::InterstitialAdListener(const std::string& adState, const std::string&) {
    if (adState == "show") {
        SetIsWatchingInterstitialAd(true);
    } else if (adState == "failed") {
        SetIsWatchingInterstitialAd(false);
    } else if (adState == "hide") {
        SetIsWatchingInterstitialAd(false);
        LoyaltyReports::Report("AD_IMPRESSION", {{"adType", "AUTOMATED"},
                                                 {"ad_clicked", isInterstitialAdClicked ? "True" : "False"},
                                                 {"coins_received", "0"}});
    } else if (adState == "available") {
        callFetchInterstitialAtTime = Now() + kAfterAvailable;
    } else if (adState == "fetch_failed") {
        callFetchInterstitialAtTime = Now() + kAfterFetchFailed;
    } else if (adState == "audio_starting") {
        SetShouldMuteSoundForAd(true);
    } else if (adState == "audio_finished") {
        SetShouldMuteSoundForAd(false);
    } else if (adState == "click") {
        isInterstitialAdClicked = true;
    }
}

// Leaves coinsEarned alone: a coin video pays the amount drawn earlier for the button. Nothing
// plays yet; StartArmedAdvert waits for the buttons to slide out.
void MainButtons::ArmIncentivisedAd(VideoPurpose purpose) {
    hideButtonsAndWatchIncentivisedAd = true;
    adWatchIsForRevive = purpose == VideoPurpose::Revive;
    adWatchIsForCoin = purpose == VideoPurpose::Coins;
    adIsForDoubleCoins = purpose == VideoPurpose::DoubleCoins;
}

// Clearing the three flags would not be enough, because SuccessfullyWatchedAd pays whatever
// coinsEarned holds without asking for the coin flag.
void MainButtons::ForgetVideoPurpose() {
    adWatchIsForRevive = adWatchIsForCoin = adIsForDoubleCoins = false;
    coinsEarned = 0;
}

// With no video ready it returns before touching the clock, the schedule or the sound. The caller
// has already disarmed the video by then, so it is not tried again on the next frame.
void MainButtons::PlayIncentivisedAd() {
    if (!incentivisedAdIsReady()) return;
    showedAdAtTime = Game::unscaledTime();
    callFetchIncentivisedAtTime = Now() + kAfterVideoStart;
    // Muted before the video is shown, so that a listener event arriving during that call has the
    // last word on the sound.
    SetShouldMuteSoundForAd(true);
    // The claim comes before the video opens, because on completion the listener asks
    // placementPays who has to pay.
    if (adverts.claimVideo) adverts.claimVideo();
    // With no advert opening after all, nothing will unmute the game but this.
    if (!adverts.showIncentivised || !adverts.showIncentivised()) SetShouldMuteSoundForAd(false);
    isIncentivisedAdClicked = false;
}

void MainButtons::PlayInterstitialAd() {
    if (!forcedAdIsReady()) return;
    callFetchInterstitialAtTime = Now() + kAfterInterstitialStart;
    showedAdAtTime = Game::unscaledTime();
    const bool shown = adverts.showInterstitial && adverts.showInterstitial();
    isInterstitialAdClicked = false;
    Inventory::Instance().TimeOfLastInterstitial->SetToNow();
    // Follows the result of the show call, so an interstitial that did not open leaves the game
    // audible.
    SetShouldMuteSoundForAd(shown);
    VantoCurrentAnalytics::OrbisCustomEvent("OrbisAnalytics_Interstitial", {{"SHOW", "1"}});
    Hook("Interstitial", "SHOWInterstitial");
    VantoCurrentAnalytics::customEventMetrics("Interstitials", {{"Interstitial", "Show"}});
}

// Does nothing without a prefab or a scene. The point is the camera's position plus its rotated
// forward direction times the distance.
void MainButtons::SpawnConfettiInFrontOfCamera() {
    const engine::Vec3 p =
        MainCamera::InstancePos() + MainCamera::InstanceRot() * engine::math::kForward * kConfettiDistance;
    if (const engine::SceneObject* confetti = confettiPrefab.Get(); confetti && GetScene())
        GetScene()->Instantiate(*confetti, nullptr, p, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// Settles the amount in coinsEarned first, purpose by purpose, then pays it in one place. The
// purpose flags are cleared on the way, so the same arming does not count twice.
void MainButtons::SuccessfullyWatchedAd() {
    Game* game = G();
    // Comes before the purposes are looked at, so it affects the drawn amount of a coin video: 30
    // becomes 60. A revive then resets the amount to 0, and double coins overwrites it.
    if (Game::CoinDoublerOwned()) coinsEarned *= 2;
    if (adWatchIsForRevive) {
        coinsEarned = 0;
        adWatchIsForRevive = false;
        VantoCurrentAnalytics::OrbisCustomEvent("OrbisAnalytics_VideoRevive", {{"SUCCESS", "1"}});
        Hook("VideoRevive", "SUCCESS");
        VantoCurrentAnalytics::customEventMetrics("Ads", {{"Revive", "Success"}});
    }
    if (adWatchIsForCoin) {
        adWatchIsForCoin = false;
        Hook("VideoCoin", "SUCCESS");
        VantoCurrentAnalytics::customEventMetrics("Ads", {{"GetCion", "Success"}});
    }
    if (adIsForDoubleCoins) {
        // Pays the run's coins once more, which is what doubles them: 37 collected bring another
        // 37. Without a game the video pays nothing.
        coinsEarned = game ? game->thisGame().coinsCollected() : 0;
        adIsForDoubleCoins = false;
    }
    CountAdWatched();
    if (MeshButton* button = watchAdButton.Get()) button->SetInteractable(false);
    if (FontRenderer* banner = coinsEarnedFromAdText.Get()) {
        banner->numberToInsert = coinsEarned;
        banner->UpdateText();
    }
    SpawnConfettiInFrontOfCamera();
    const engine::Vec3 p =
        MainCamera::InstancePos() + MainCamera::InstanceRot() * engine::math::kForward * kConfettiDistance;
    const float now = Game::unscaledTime();
    if (coinsEarned <= 0) {
        // At 120 s this stores 117, an age of 3 s, which already fails the banner's test. The
        // floor of 0.01 keeps the value positive early in a session, since a negative one means
        // that no advert has paid this run.
        earnedCoinAdCoinsAtTime = std::max(now - kBannerBeforeNow, 0.01f);
    } else {
        earnedCoinAdCoinsAtTime = now;
        if (game)
            game->AddCollectedCoin(p, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f), Coin::Destination::CoinCounter_MainMenu,
                                   coinsEarned, kCoinGap, false, false, 1);
        VantoCurrentAnalytics::customEventMetrics("CoinGet", {{"Ads", std::to_string(coinsEarned)}});
        if (InventoryItem* coins = Inventory::Instance().Coins)
            LoyaltyReports::Coins(coinsEarned, coins->Value(), "Ads");
    }
    LoyaltyReports::Report("AD_IMPRESSION", {{"adType", "MANUAL"},
                                             {"ad_clicked", isIncentivisedAdClicked ? "True" : "False"},
                                             {"coins_received", std::to_string(std::max(coinsEarned, 0))}});
    // Puts the offer group back at the start of its slide.
    specialButtonsInAmount = 0.0f;
    if (MeshButton* button = watchAdButton.Get()) button->Owner().SetActive(false);
}

// Only arms the video; the amount is the one ShowWatchAdButton put on the button.
void MainButtons::WatchAd() {
    if (!incentivisedAdIsReady() || !CanPressEndGameButton()) return;
    ArmIncentivisedAd(VideoPurpose::Coins);
    Hook("VideoCoin", "CLICK");
    VantoCurrentAnalytics::customEventMetrics("Ads", {{"GetCion", "Click"}});
}

// Arms nothing now: the player gets up first, and watchAdAtEndOfGame keeps the video owed until
// the run ends. A video must still be ready at the press for the revive to be granted.
void MainButtons::WatchAdForRevive() {
    Game* game = G();
    gameplay::BiPed* biPed = gameplay::BiPed::Instance();
    if (!game || !biPed || !CanPressEndGameButton() || !game->HasPlayerDied() || !incentivisedAdIsReady()) return;
    // A refused revive leaves no trace: the flags and reports below are set only once the figure
    // has really started to get up.
    if (!biPed->StartRevive()) return;
    revivedIndex = 2;
    watchAdAtEndOfGame = true;
    VantoCurrentAnalytics::OrbisCustomEvent("OrbisAnalytics_VideoRevive", {{"CLICK", "1"}});
    Hook("VideoRevive", "CLICK");
    VantoCurrentAnalytics::customEventMetrics("Revive", {{"Ad", "1"}});
    VantoCurrentAnalytics::customEventMetrics("Ads", {{"Revive", "Click"}});
    LoyaltyReports::Report("REVIVAL", {{"map_name", std::string(engine::EnumName(game->currentWorldType()))},
                                       {"coins_spent", "0"},
                                       {"ad_clicked", "True"}});
}

// Ending the timer closes the offer at once. If the press is refused, the count-down goes on.
void MainButtons::WatchAdForDoubleCoins() {
    if (!CanPressEndGameButton() || !incentivisedAdIsReady()) return;
    ArmIncentivisedAd(VideoPurpose::DoubleCoins);
    doubleCoinsMenuTimer = 0.0f;
}

// Ignored until the camera is nearly at the menu, like the other buttons here.
void MainButtons::SkipDoubleCoinsMenuPressed() {
    if (CanPressEndGameButton()) doubleCoinsMenuTimer = 0.0f;
}

// With amounts 10, 20, 30 the draws 0, 1, 2, 3 give 10, 20, 30, 30. Draws outside the range are
// clamped to the first or last amount, and an empty list gives 0.
int32_t MainButtons::CoinAmountForDraw(const std::vector<int32_t>& amounts, int32_t r) {
    if (amounts.empty()) return 0;
    const int32_t n = static_cast<int32_t>(amounts.size());
    return amounts[static_cast<size_t>(r <= 0 ? 0 : r < n ? r : n - 1)];
}

// One coin amount of the configured ones: the first and the middle ones a chance each, the last the rest.
void MainButtons::ChooseWatchAdButton() {
    std::vector<int32_t> amounts = adverts.coinAmounts ? adverts.coinAmounts() : std::vector<int32_t>{};
    // Without amounts the button and coinsEarned stay as they are, and no random number is drawn.
    if (amounts.empty()) return;
    const int32_t n = static_cast<int32_t>(amounts.size());
    coinsEarned = CoinAmountForDraw(amounts, engine::Random::Range(0, n + 1));
    ShowWatchAdButton();
}

// Expects coinsEarned to be set already, as it goes into the text. Making the button interactable
// again undoes what the last paid video did to it.
void MainButtons::ShowWatchAdButton() {
    MeshButton* button = watchAdButton.Get();
    if (!button) return;
    button->Owner().SetActive(true);
    button->SetInteractable(true);
    if (FontRenderer* text = watchAdText.Get()) {
        std::string earn = "Earn coins";
        if (Translations* table = Translations::Instance())
            earn = table->GetTranslation(table->GetTranslationIndex("EarnCoins", false));
        text->SetActualText(fmt::format("{} : {}", earn, coinsEarned));
    }
    if (GlobalReferences* refs = GlobalReferences::Instance()) {
        button->icon = refs->VantoUIButtonIconAdForCoins;
        button->mainColor = refs->VantoWatchAdButtonMainColor;
        button->borderColor = engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    }
    Hook("VideoCoin", "SHOW");
    VantoCurrentAnalytics::customEventMetrics("Ads", {{"GetCion", "Show"}});
}

// Runs both schedules by one rule. A time that was never set stays idle until a listener event or
// an advert's start sets it.
void MainButtons::ScheduleFetches() {
    const engine::WallTime now = Now();
    auto follow = [&](engine::WallTime& at, void (*fetch)()) {
        if (!IsSet(at) || now <= at) return;
        // No fetch while an advert is open or in its grace period; the check is put off in short
        // steps instead.
        if (isWatchingAd()) {
            at = now + kWaitWhileWatching;
            return;
        }
        // Moved on before the fetch is called, so that an answer arriving inside the call, such as
        // a failure with its 10 s, is not overwritten. A demo moves the time on but fetches
        // nothing.
        at = now + kAfterFetch;
        if (!Game::IsDemo && fetch) fetch();
    };
    follow(callFetchIncentivisedAtTime, adverts.fetchIncentivised);
    follow(callFetchInterstitialAtTime, adverts.fetchInterstitial);
}

// Starts at most one advert per call, the rewarded video first. An interstitial armed as well
// stays armed for a later call.
void MainButtons::StartArmedAdvert(float m) {
    // Both slide amounts are compared with exactly 0, so the slide has to end on that value; one
    // that merely came close would leave the advert armed for good.
    if (!hideButtonsAndWatchAd() || specialButtonsInAmount != 0.0f || m <= kMenuArrived ||
        bottomButtonsInAmount != 0.0f)
        return;
    if (hideButtonsAndWatchIncentivisedAd) {
        hideButtonsAndWatchIncentivisedAd = false;
        PlayIncentivisedAd();
        return;
    }
    gameplay::BiPed* biPed = gameplay::BiPed::Instance();
    // Stays armed and tries again until more than 2.5 s have passed since the death. Without a
    // figure there is nothing to wait for.
    if (biPed && biPed->unscaledTimeSinceDeath() <= kRecordingStops + kInterstitialAfterRecording) return;
    hideButtonsAndWatchInterstitialAd = false;
    PlayInterstitialAd();
}

// Derives the banner's visibility from the time of the last grant, and touches the object only
// when that changes.
void MainButtons::HideCoinBannerWhenDone() {
    FontRenderer* banner = coinsEarnedFromAdText.Get();
    if (!banner) return;
    const bool show = earnedCoinAdCoinsAtTime > 0.0f && Game::unscaledTime() - earnedCoinAdCoinsAtTime < kBannerShows;
    if (banner->Owner().ActiveSelf() != show) banner->Owner().SetActive(show);
}

// The stored chance is in tenths and grows by one with each run that gets no offer, so an offer
// cannot stay away for long.
void MainButtons::OfferDoubleCoins() {
    Game* game = G();
    Inventory& inventory = Inventory::Instance();
    InventoryItem* chance = inventory.DoubleCoinsChance;
    if (!game || !chance) return;
    // The draw is 0 to 9, so a chance of 3 wins on 0, 1 or 2, and a chance of 10 wins for certain.
    if (engine::Random::Range(0, 10) < chance->Value()) {
        doubleCoinsMenuTimer = totalDoubleCoinsCountDownTime;
        if (FontRenderer* number = doubleCoinsNumber.Get()) {
            number->numberToInsert = game->thisGame().coinsCollected();
            number->UpdateText();
        }
        if (NumericCounter* counter = doubleCoinsCounter.Get()) {
            counter->SetDesiredValue(doubleCoinsMenuTimer);
            counter->Reset();
        }
        // The increment below also runs after an offer, so the next chance is 3. From there seven
        // misses in a row raise it to 10.
        chance->SetValue(2);
    }
    chance->Add(1);
}

// Time runs only once the camera is past 0.9 of its way, so the player does not lose seconds of
// the offer during the move.
void MainButtons::CountDownDoubleCoins(float m, float dt) {
    if (doubleCoinsMenuTimer <= 0.0f) return;
    if (m > 0.9f) doubleCoinsMenuTimer = std::max(0.0f, doubleCoinsMenuTimer - dt);
    // Rounded up and held at 1 or more: 4.2 s left shows 5, and the last frame shows 1 rather than
    // 0.
    if (NumericCounter* counter = doubleCoinsCounter.Get())
        counter->SetDesiredValue(std::max(1.0f, std::ceil(doubleCoinsMenuTimer)));
    if (engine::SceneObject* radial = doubleCoinsRadialCounter.Get()) {
        engine::Vec3 s = radial->LocalScale();
        radial->SetLocalScale({std::clamp(doubleCoinsMenuTimer / totalDoubleCoinsCountDownTime, 0.0f, 1.0f), s.y, s.z});
    }
}

// True when a video is ready, the last one was never or more than 150 s ago, and at least one
// prize has been bought. Exactly 150 s is still too soon.
bool MainButtons::VideoCandidate() {
    Inventory& inventory = Inventory::Instance();
    return incentivisedAdIsReady() &&
           (!inventory.TimeOfLastAdWatch->HasBeenSet() ||
            inventory.TimeOfLastAdWatch->TimeSince() >
                std::chrono::minutes(kVideoRestMinutes) + seconds(kVideoRestSeconds)) &&
           inventory.WinAPrizePurchaseCount->Value() > 0;
}
