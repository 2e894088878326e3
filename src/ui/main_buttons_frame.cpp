// The end-of-run menu at a death and in every frame: the offers chosen, counted down once the camera has
// arrived, the end of the game, and the button groups sliding in.

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/math/random.h"
#include "engine/platform/native_bridge.h"
#include "engine/scene/scene_object.h"
#include "foundation/debug_options.h"
#include "foundation/inventory.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "presentation/camera/main_camera.h"
#include "publisher/analytics/vanto_current_analytics.h"
#include "ui/main_buttons.h"
#include "ui/mesh_button.h"
#include "ui/record_gameplay.h"
#include "ui/run_score.h"
#include "ui/text/font_renderer.h"
#include "ui/text/numeric_counter.h"
#include "ui/text/translations.h"

namespace {

constexpr float kFirstReviveOffers = 8.0f;  // Seconds the first two revive offers last.
constexpr float kLaterReviveOffers = 5.0f;
constexpr int32_t kLongOffersShown = 2;
constexpr float kCountDownFrom = 0.9f;  // Of the camera's way to the menu before an offer counts down.
constexpr float kCountDownVolume = 0.3f;
constexpr float kOffersAreUp = 0.9f;  // Of the offer group's way in: the run has ended for good.
constexpr float kSettledAfterReset = 0.5f;
constexpr float kSettingsOpen = 0.001f;
constexpr float kSelectionMenuHides = 0.7f;
constexpr float kGroupInSpeed = 2.0f;  // Of the in-amounts per second; groups leave twice as fast.
constexpr float kSnapSpeed = 100.0f;
constexpr float kRowStagger = 0.25f;  // The far ends of the row start this share of the slide late.
constexpr float kRowDrop = -8.0f;     // Local units the row sits below its place when out.
constexpr float kGroupHiddenBelow = 0.1f;
constexpr float kGroupCurveStart = 0.15f;
constexpr float kWaitingGiftChance = 0.5f;   // A gift not due yet is shown, counting down, at half the deaths.
constexpr float kReviveChoiceOffset = 4.0f;  // Canvas units either side of the middle, for two choices.
constexpr float kReviveChoiceWidth = 13.0f;
constexpr float kReviveChoiceWidthOfTwo = 7.5f;
constexpr int32_t kFreshGiftSeen = 2;   // Times a waiting gift is offered before a video may come first.
constexpr int32_t kVideoSeenFirst = 1;  // Menus that offer a coin video for sure before it is left to chance.
constexpr float kVideoChance = 0.33f;
constexpr int32_t kPrizeNearFrom = 75;  // Coins a little short of a go: the prize machine beside the video.
constexpr int32_t kPrizeNearTo = 94;
constexpr int32_t kPrizeSeenFirst = 4;  // Menus that offer a go of the machine for sure once the coins buy one.
constexpr float kPrizeChanceWithCoins = 0.5f;
constexpr int32_t kCharactersForBadges = 3;  // Figures unlocked before the badge shop is offered.
constexpr int32_t kBadgeDrawOutOf = 5;
constexpr float kBadgeInsteadOfPrize = 0.5f;
constexpr int32_t kWorldsForReminder = 2;
constexpr int32_t kReminderSlabs = 400;  // Walked in one world, in checkpoints, before the others are recalled.
constexpr int32_t kReminderDistance = 500;
constexpr int32_t kGamesBetweenCostumeReminders = 25;
constexpr int32_t kCharactersForCostumeReminder = 3;
constexpr int32_t kCityReachForMatches = 23;  // Of the city's best, with a few games played, that meets others.
constexpr int32_t kGamesForMatches = 6;
constexpr int32_t kCityReachAlone = 29;
constexpr float kBottomButtonsDelay = 2.0f;  // Seconds after the death before a held-back row comes.
constexpr int32_t kGamesBeforeFirstGift = 6;
constexpr int32_t kGamesBetweenBestShares = 5;  // A new best is worth sharing once more than this have passed.
constexpr int32_t kGamesBeforeAnyShare = 40;    // After this many, a good score is worth sharing too.
constexpr int32_t kSmallestBestToBeat = 50;
constexpr float kGoodShareOfBest = 0.75f;
constexpr float kReviewChance = 0.4f;        // Of the runs worth sharing that end with a review request.
constexpr float kReviewOnArrival = 0.9f;     // Of the camera's way to the menu.
constexpr int32_t kPrizeCost = 100;          // Coins a go of the prize machine costs.
constexpr float kPrizeOfferAskEvery = 0.2f;  // Seconds.
// Offers placed by the menu, relative to the big button: beside it on a tall screen, the badge shop over the prize
// machine and a reminder over the holiday gift; on a wide screen, where the holiday gift stands over the free
// gift, in a row above the coin video.
const engine::Vec3 kPrizePlaceTall{-9.6f, 0.0f, 0.0f};
const engine::Vec3 kPrizePlaceWide{-4.5f, 13.8f, 0.0f};
const engine::Vec3 kBadgePlaceTall{-11.0f, 6.6f, 0.0f};
const engine::Vec3 kBadgePlaceWide{2.0f, 13.8f, 0.0f};
const engine::Vec3 kReminderPlaceTall{11.0f, 13.6f, 0.0f};
const engine::Vec3 kReminderPlaceWide{8.0f, 13.8f, 0.0f};

Game* G() { return Game::Instance(); }

bool Asks(bool (*rule)()) { return rule && rule(); }

bool Shown(const engine::Ref<MeshButton>& button) { return button && button->Owner().ActiveSelf(); }

void Show(const engine::Ref<MeshButton>& button, bool show) {
    if (button) button->Owner().SetActive(show);
}

float EaseInOut(float t) { return Game::GetDistanceForTime(t); }

}  // namespace

void MainButtons::ResetMenuButtons(bool (*reviveRule)()) {
    Inventory& inventory = Inventory::Instance();
    Game* game = G();
    requestReviewWhenCameraIsOnMenu = false;
    inventory.GamesSinceShowedUploadCanvas->Add(1);
    totalReviveCountDownTime =
        inventory.ReviveOptionShowCount->Value() >= kLongOffersShown ? kLaterReviveOffers : kFirstReviveOffers;
    adWatchIsForRevive = false;
    delayBottomButtons = false;
    reviveMenuTimer = 0.0f;
    doubleCoinsMenuTimer = 0.0f;
    shouldShowBadgeMenu = false;
    coinsAtMainMenuReset = inventory.Coins->Value();
    earnedCoinAdCoinsAtTime = -1.0f;
    const bool adReady = incentivisedAdIsReady();
    bool videoCandidate = VideoCandidate();
    bool watchAdWasShown = watchAdButton && watchAdButton->Owner().ActiveSelf();
    // What the last menu showed: while an offer comes first, the menu keeps it.
    const EndGameChoice before{Shown(freeGiftButton),      false,
                               Shown(winAPrizeButton),     Shown(buyBadgeButton),
                               Shown(worldReminderButton), Shown(costumeReminderButton)};
    gameplay::BiPed* biPed = gameplay::BiPed::Instance();
    int32_t revives = biPed ? biPed->numberOfRevives : 0;
    bool canRevive = false;
    if (revives == 0 && game) {
        World* world = World::Instance();
        if (world && world->BestScoreWithoutRevive)
            world->BestScoreWithoutRevive->SetValue(
                std::max(world->BestScoreWithoutRevive->Value(), run_score::EffectiveScore()));
        canRevive = reviveRule && reviveRule();
    }
    bool reachedGoal = biPed && biPed->deathType() == gameplay::BiPed::DeathType::ReachedCheckpoint;
    bool challenge = game && game->IsChallengeLoaded();
    bool offerRevive = false;
    if (watchAdAtEndOfGame) {
        // The revive this run was paid for with the video it now plays.
        videoCandidate = watchAdWasShown = false;
        ArmIncentivisedAd(VideoPurpose::Revive);
        watchAdAtEndOfGame = false;
    } else {
        offerRevive = !challenge && !reachedGoal && (DebugOptions::ForceAlwaysShowReviveOption || canRevive);
    }
    World* world = World::Instance();
    const bool activity = world && world->isActivityWorldType(WorldType::AllWorlds);
    if (offerRevive && revives == 0) OfferRevive(adReady);
    // No revive to weigh up: the run is over now.
    if (!((offerRevive || activity) && revives == 0)) vantoLoyaltyWalkCompleted();
    if (!challenge && !shouldShowAnyUpsellsBeforeGameOver() && badgeUnlockedThisRun)
        shouldShowBadgeMenu = badgeUnlockedThisRun(badgeUnlockPreview.Get()) > 0;
    if (!shouldShowAnyUpsellsBeforeGameOver() && revives == 0 && !challenge && adReady && game &&
        game->thisGame().missionCompleted)
        OfferDoubleCoins();
    ConsiderSharing(challenge);
    if (forcedAdIsReady() && !shouldShowAnyUpsellsBeforeGameOver() && !hideButtonsAndWatchAd() &&
        adverts.canShowInterstitial && adverts.canShowInterstitial())
        hideButtonsAndWatchInterstitialAd = true;
    ChooseEndGameButtonsAtDeath(adReady, videoCandidate, watchAdWasShown && adReady, before);
    specialButtonsInAmount = 11.0f;
    bottomButtonsInAmount = delayBottomButtons ? 0.0f : 1.0f;
}

bool MainButtons::IsWorthSharing(bool newBest, int32_t gamesSinceSharePrompt, int32_t score, int32_t bestScore) {
    if (newBest && gamesSinceSharePrompt > kGamesBetweenBestShares) return true;
    if (gamesSinceSharePrompt <= kGamesBeforeAnyShare) return false;
    const float share = static_cast<float>(score + gamesSinceSharePrompt - kGamesBeforeAnyShare) /
                        static_cast<float>(std::max(bestScore, kSmallestBestToBeat));
    return share > kGoodShareOfBest;
}

// A run worth sharing, ended while its recording still runs, is a good moment to ask for a review. The share
// prompt itself never comes up: the achievements button stands where its button would, and the recording holds
// no frames.
void MainButtons::ConsiderSharing(bool challenge) {
    RecordGameplay* recorder = RecordGameplay::Instance();
    if (shouldShowAnyUpsellsBeforeGameOver() || challenge || !recorder || !recorder->IsRecording()) return;
    if (DebugOptions::NoEndGameButtons) return;
    InventoryItem* best = Inventory::BestScore();
    const bool worth =
        IsWorthSharing(run_score::IsNewBest(), Inventory::Instance().GamesSinceShowedUploadCanvas->Value(),
                       run_score::EffectiveScore(), best ? best->Value() : 0);
    if (worth && Utils::RandomBool(kReviewChance)) requestReviewWhenCameraIsOnMenu = true;
}

// Once, when the camera has all but reached the menu.
void MainButtons::RequestReviewOnArrival(float m) {
    if (m <= kReviewOnArrival || !requestReviewWhenCameraIsOnMenu) return;
    requestReviewWhenCameraIsOnMenu = false;
    if (engine::Engine::Exists()) engine::Engine::Instance().Bridge().CallStatic(kStoreReviewClass, "requestReview");
}

bool MainButtons::WorldReminderDue(const EndGameFacts& f) {
    // A world without checkpoints has nothing to count.
    if (f.checkpointLength <= 0) return false;
    return f.unlockedWorlds >= kWorldsForReminder && f.checkpointsInWorld >= kReminderSlabs / f.checkpointLength &&
           f.distanceReached > kReminderDistance;
}

MainButtons::EndGameChoice MainButtons::ChooseEndGameButtons(const EndGameFacts& f) {
    using engine::Random;
    EndGameChoice c;
    const int32_t g = f.coins;
    if (f.giftFresh || f.giftsOpened == 0) {
        // A fresh gift waits for the player's seventh run, so that a new player first learns to walk.
        c.gift = f.games > kGamesBeforeFirstGift;
        return c;
    }
    if (f.giftDue) {
        c.gift = c.prize = true;
    } else {
        if (f.videoCandidate && f.watchAdSeen <= kVideoSeenFirst) {
            c.video = true;
            c.prize = g >= kPrizeNearFrom && g <= kPrizeNearTo;
        } else {
            if (f.videoCandidate) c.video = Random::Value() < kVideoChance;
            if (!c.video) c.gift = Random::Value() < kWaitingGiftChance;
            c.prize = (g >= kPrizeCost && f.winAPrizeSeen < kPrizeSeenFirst) ||
                      Random::Value() < (g >= kPrizeCost ? kPrizeChanceWithCoins : kVideoChance);
            if (!c.prize && f.characterUnlockCount >= kCharactersForBadges)
                c.badge = Random::Range(0, kBadgeDrawOutOf) < f.highestBadgePricePoint;
            if (!c.gift && !c.video && !c.prize && !c.badge) {
                if (g < kPrizeCost) {
                    c.gift = true;
                } else {
                    const float r = Random::Value();
                    const float threshold = f.canAffordBadge ? kBadgeInsteadOfPrize : 0.0f;
                    c.prize = r > threshold;
                    c.badge = r <= threshold;
                }
            }
        }
    }
    c.world = WorldReminderDue(f);
    c.costume = !c.world && f.games % kGamesBetweenCostumeReminders == 0 &&
                f.characterUnlockCount > kCharactersForCostumeReminder;
    return c;
}

MainButtons::EndGameFacts MainButtons::ReadEndGameFacts() const {
    Inventory& inventory = Inventory::Instance();
    EndGameFacts f;
    f.giftDue = Inventory::CanOpenNextFreeGift();
    f.giftFresh = f.giftDue && inventory.FreeGiftSeenCountSinceAvaiable->Value() < kFreshGiftSeen;
    f.giftsOpened = inventory.GiftsOpened->Value();
    f.games = inventory.Games->Value();
    f.watchAdSeen = inventory.WatchAdSeenCountSinceAvailable->Value();
    f.winAPrizeSeen = inventory.WinAPrizeSeenCountSinceAvaiable->Value();
    f.coins = coinsAtMainMenuReset;
    f.characterUnlockCount = inventory.CharacterUnlockCount->Value();
    f.highestBadgePricePoint = highestBadgePricePoint ? highestBadgePricePoint() : -1;
    f.canAffordBadge = canAffordBadge && canAffordBadge();
    f.unlockedWorlds = World::NumberOfUnlockedWorlds();
    f.checkpointsInWorld = inventory.CheckpointsInCurrentWorld->Value();
    if (const World* world = World::Instance()) {
        f.checkpointLength = world->checkpointLength;
        f.distanceReached = world->DistanceReached ? world->DistanceReached->Value() : 0;
    }
    return f;
}

// The menu's offers at a death. While a revive, a doubling or a new badge comes first, the menu keeps what it
// showed last time (the coin video only while one is ready).
void MainButtons::ChooseEndGameButtonsAtDeath(bool adReady, bool videoCandidate, bool watchAdKept,
                                              EndGameChoice choice) {
    Inventory& inventory = Inventory::Instance();
    choice.video = watchAdKept;
    bool prizeShows = choice.prize;
    if (!shouldShowAnyUpsellsBeforeGameOver()) {
        ReportMultiplayerUnlocked();
        EndGameFacts facts = ReadEndGameFacts();
        facts.videoCandidate = videoCandidate;
        choice = ChooseEndGameButtons(facts);
        if (choice.world) inventory.CheckpointsInCurrentWorld->SetValue(0);
        if (DebugOptions::ForceAlwaysShowAdIfAvailable) {
            choice.video = choice.video || adReady;
            choice.gift = choice.gift && !adReady;
        }
        if (DebugOptions::NoEndGameButtons) choice = {};
        const int32_t g = coinsAtMainMenuReset;
        if (choice.prize && g >= kPrizeCost) inventory.WinAPrizeSeenCountSinceAvaiable->Add(1);
        if (choice.gift && facts.giftDue) {
            // The first time a gift is offered, its button has the screen to itself for a moment.
            if (inventory.FreeGiftSeenCountSinceAvaiable->Value() == 0) delayBottomButtons = true;
            inventory.FreeGiftSeenCountSinceAvaiable->Add(1);
        }
        if (choice.video && !Game::IsDemo) {
            if (inventory.WatchAdSeenCountSinceAvailable->Value() == 0) delayBottomButtons = true;
            inventory.WatchAdSeenCountSinceAvailable->Add(1);
        }
        // With coins for a go the machine is offered as chosen; without them (or when not chosen) the button is
        // there for the machine's video alone. Asking also dresses the button for its offer.
        const bool videoOffered = adverts.prizeVideoOffered && adverts.prizeVideoOffered();
        prizeShows = choice.prize ? g >= kPrizeCost : videoOffered;
        if (DebugOptions::NoEndGameButtons) prizeShows = false;
    }
    if (choice.gift) {
        VantoCurrentAnalytics::OrbisCustomEvent("OrbisAnalytics_GiftEndGame", {{"SHOW", "1"}});
        VantoCurrentAnalytics::CustomEvent("VantoAnalytics_FreeGift", {{"Endgame", "SHOW"}});
        VantoCurrentAnalytics::customEventMetrics("FreeGift", {{"Show", "1"}});
    }
    if (choice.video) ChooseWatchAdButton();
    if (choice.badge) VantoCurrentAnalytics::customEventMetrics("Badges", {{"EndgameShow", "1"}});
    if (choice.costume) VantoCurrentAnalytics::customEventMetrics("Costumes", {{"EndgameShow", "1"}});
    ShowFreeGiftButton(choice.gift);
    if (watchAdButton) {
        watchAdButton->Owner().SetActive(choice.video);
        watchAdButton->SetInteractable(true);
    }
    ShowPrizeButton(prizeShows);
    Show(buyBadgeButton, choice.badge);
    Show(worldReminderButton, choice.world);
    Show(costumeReminderButton, choice.costume);
    PlaceEndGameButtons();
}

// Once a player has walked far enough in the city to meet others, that is noted once. The challenges would be
// told of it, but this edition has none.
void MainButtons::ReportMultiplayerUnlocked() {
    Inventory& inventory = Inventory::Instance();
    if (inventory.HasFiredMultiplayerUnlockedAnalyticEvent->Value() != 0) return;
    const World* city = World::GetWorldForType(WorldType::City);
    const int32_t reached = city && city->DistanceReached ? city->DistanceReached->Value() : 0;
    if (!((reached >= kCityReachForMatches && inventory.Games->Value() >= kGamesForMatches) ||
          reached >= kCityReachAlone))
        return;
    inventory.HasFiredMultiplayerUnlockedAnalyticEvent->SetValue(1);
}

void MainButtons::ShowFreeGiftButton(bool gift) {
    timeTillFreeGiftText_cachedTimeSpanString.Reset();
    Show(freeGiftButton, gift);
    // The holiday calendar asks for itself by its own rule, every this-many-th run.
    Show(holidayGiftButton, !DebugOptions::NoEndGameButtons && holidayGift.isActionable && holidayGift.isActionable());
    holidayGiftTextSeconds = -2;
}

// While its button shows: a gift waiting, or the hours, minutes and seconds until the next.
void MainButtons::UpdateHolidayGiftButton() {
    MeshButton* button = holidayGiftButton.Get();
    FontRenderer* text = holidayGiftText.Get();
    if (!button || !text || !button->Owner().ActiveSelf()) return;
    const bool ready = holidayGift.isReady && holidayGift.isReady();
    int64_t seconds = -1;
    if (!ready && holidayGift.secondsUntilNextGift) seconds = std::max<int64_t>(0, holidayGift.secondsUntilNextGift());
    if (seconds == holidayGiftTextSeconds) return;
    holidayGiftTextSeconds = seconds;
    const char* key = ready ? "Present_Time" : "Next_Gift";
    if (text->translationKey.Key() != key) text->translationKey = TranslationReference(key, false);
    text->stringToInsert =
        ready ? std::string() : fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
    text->UpdateText();
}

void MainButtons::ShowPrizeButton(bool show) {
    MeshButton* button = winAPrizeButton.Get();
    if (!button) return;
    button->Owner().SetActive(show);
    if (!show) return;
    button->SetInteractable(true);
    PlaceEndGameButtons();
    VantoCurrentAnalytics::customEventMetrics("Gacha", {{"EndgameShow", "1"}});
}

void MainButtons::RefreshPrizeButtonAfterGift() {
    MeshButton* button = winAPrizeButton.Get();
    if (!button) return;
    if (button->Owner().ActiveSelf()) {
        // The offer's icon follows the coins: the gift may just have paid for a prize.
        if (adverts.prizeVideoOffered) adverts.prizeVideoOffered();
        if (Inventory::Instance().Coins->Value() < kPrizeCost) button->Owner().SetActive(false);
    } else if (!DebugOptions::NoEndGameButtons && adverts.prizeVideoOffered && adverts.prizeVideoOffered()) {
        ShowPrizeButton(true);
    }
}

// Each offer has its place on a tall screen and on a wide one, where the big button sits at the left edge and the
// fallen figure takes the middle.
void MainButtons::PlaceEndGameButtons() {
    const bool wide = Game::aspectRatio() >= 1.0f;
    const struct {
        const engine::Ref<MeshButton>& button;
        engine::Vec3 tall, wide;
    } places[] = {
        {winAPrizeButton, kPrizePlaceTall, kPrizePlaceWide},
        {buyBadgeButton, kBadgePlaceTall, kBadgePlaceWide},
        {worldReminderButton, kReminderPlaceTall, kReminderPlaceWide},
        {costumeReminderButton, kReminderPlaceTall, kReminderPlaceWide},
    };
    for (const auto& place : places) {
        MeshButton* button = place.button.Get();
        if (!button || !button->Owner().ActiveSelf()) continue;
        const engine::Vec3& at = wide ? place.wide : place.tall;
        if (button->Owner().LocalPosition() != at) button->Owner().SetLocalPosition(at);
    }
}

// Without coins for a prize the button is there for the video alone: when that goes (no video ready, or the
// machine's video cooling down) so does the button, and no press leads into a machine with nothing to launch.
void MainButtons::KeepPrizeButtonHonest() {
    MeshButton* button = winAPrizeButton.Get();
    if (!button || !button->Owner().ActiveSelf() || Inventory::Instance().Coins->Value() >= kPrizeCost) return;
    // Asking for the offer asks the advertising SDK: a few times a second is enough.
    prizeOfferAskedAgo += Game::unscaledDeltaTime();
    if (prizeOfferAskedAgo < kPrizeOfferAskEvery) return;
    prizeOfferAskedAgo = 0.0f;
    if (!(adverts.prizeVideoOffered && adverts.prizeVideoOffered())) button->Owner().SetActive(false);
}

// While the menu is up: a gift that falls due brings its button out (unless the truck is on its way already), and
// the button can be pressed exactly when the gift is due; until then it counts down the time left.
void MainButtons::UpdateFreeGiftButton() {
    MeshButton* button = freeGiftButton.Get();
    Game* game = G();
    if (!button || !game || !mainMenuCanvas || !mainMenuCanvas->ActiveInHierarchy() || DebugOptions::NoEndGameButtons)
        return;
    Inventory& inventory = Inventory::Instance();
    const bool due = Inventory::CanOpenNextFreeGift();
    const int32_t games = inventory.Games->Value();
    const bool quickMatchPopUp = games >= 1 && games == inventory.LastForcedQuickmatchPopupForGame->Value();
    const bool delivering = deliveryTruck && deliveryTruck->ActiveSelf();
    // A new player's first gift still waits for the seventh run, as at the fall.
    const bool firstGiftWaits = inventory.GiftsOpened->Value() == 0 && games <= kGamesBeforeFirstGift;
    if (due && !game->IsChallengeLoaded() && !quickMatchPopUp && !delivering && !firstGiftWaits &&
        !button->Owner().ActiveSelf()) {
        button->Owner().SetActive(true);
        if (watchAdButton) watchAdButton->Owner().SetActive(false);
    }
    button->SetInteractable(due);
    FontRenderer* text = timeTillFreeGiftText.Get();
    if (!text) return;
    text->Owner().SetActive(!due);
    if (due) return;
    CachedTimeSpanString& cached = timeTillFreeGiftText_cachedTimeSpanString;
    if (!cached.Update(inventory.TimeOfNextFreeGift->TimeUntil())) return;
    text->stringToInsert = cached.text;
    text->UpdateText();
}

// A new run sends the truck away, and so does the camera's return to the street.
void MainButtons::SendTheTruckHome() {
    Game* game = G();
    engine::SceneObject* truck = deliveryTruck.Get();
    if (!game || !truck || !truck->ActiveSelf()) return;
    if (!game->HasPlayerStartedStepping() || game->transitionBackTotal() > 0.99f) {
        truck->SetActive(false);
        deliveryTruckActiveSelf = false;
    }
}

// A revive is paid with coins or with a video: without either there is no offer.
void MainButtons::OfferRevive(bool adReady) {
    Inventory& inventory = Inventory::Instance();
    int32_t coins = inventory.Coins->Value();
    int32_t cost = currentReviveScoreCost();
    // The activity world offers its own revive, on its own end screen.
    World* world = World::Instance();
    if (world && world->isActivityWorldType(WorldType::AllWorlds)) return;
    reviveMenuTimer = coins < cost && !adReady ? 0.0f : totalReviveCountDownTime;
    if (reviveMenuTimer <= 0.0f) return;
    inventory.ReviveOptionShowCount->Add(1);
    inventory.LastShowedReviveOptionAtGameCount->SetValue(inventory.Games->Value());
    if (NumericCounter* counter = reviveMenuCounter.Get()) {
        counter->SetDesiredValue(reviveMenuTimer);
        counter->Reset();
    }
    ArrangeReviveChoices(coins >= cost, adReady);
    if (adReady) {
        VantoCurrentAnalytics::OrbisCustomEvent("OrbisAnalytics_VideoRevive", {{"SHOW", "1"}});
        VantoCurrentAnalytics::CustomEvent("VantoAnalytics_AD", {{"VideoRevive", "SHOW"}});
        VantoCurrentAnalytics::customEventMetrics("Ads", {{"Revive", "Show"}});
    }
    VantoCurrentAnalytics::customEventMetrics("Revive", {{"Show", "1"}});
    if (FontRenderer* text = reviveCost.Get()) text->SetActualText(std::to_string(cost));
}

// Side by side when both can pay, the one alone wide in the middle.
void MainButtons::ArrangeReviveChoices(bool coins, bool video) {
    const bool both = coins && video;
    auto place = [both](const std::vector<engine::Ref<engine::SceneObject>>& objects, bool active, float side) {
        for (const auto& object : objects) {
            if (!object) continue;
            object->SetActive(active);
            engine::Vec3 p = object->LocalPosition();
            object->SetLocalPosition({both ? side * kReviveChoiceOffset : 0.0f, p.y, p.z});
            if (MeshButton* button = object->GetComponent<MeshButton>())
                button->size.x = both ? kReviveChoiceWidthOfTwo : kReviveChoiceWidth;
        }
    };
    place(reviveFromCoinsObjects, coins, -1.0f);
    place(reviveFromVideoObjects, video, 1.0f);
}

float MainButtons::MenuArrival() const {
    Game* game = G();
    if (!game || !mainMenuCanvas) return 0.0f;
    if (!game->HasPlayerDied() && game->unscaledTimeSinceReset() > kSettledAfterReset) return 0.0f;
    float canvasX = mainMenuCanvas->Position().x;
    float span = game->preGameCameraPosition.x - canvasX;
    return span == 0.0f ? 0.0f : (MainCamera::InstancePos().x - canvasX) / span;
}

void MainButtons::UpdateEndGameButtons() {
    Game* game = G();
    if (!game) return;
    const float dt = Game::unscaledDeltaTime();
    const float m = MenuArrival();
    const bool held = game->IsInputHeld();
    CountDownRevive(m, dt);
    CountDownDoubleCoins(m, dt);
    EndGameWhenOffersAreOver();
    ScheduleFetches();
    SendTheTruckHome();
    UpdateFreeGiftButton();
    UpdateHolidayGiftButton();
    KeepPrizeButtonHonest();
    PlaceEndGameButtons();
    // The opening view looks along the street past where the menu stands, and flies through it on its way out:
    // the menu waits until that view has ended.
    const bool away = game->transitionBackTotal() > 0.99f || MainCamera::overrideCameraState.IsValid() ||
                      game->IsDoingStartupOrTransitionOut() || DeliveryTruckStopsDeepLink();
    SlideButtonGroups(away ? 0.0f : m, dt);
    if (specialButtonsInAmount > kOffersAreUp) vantoLoyaltyWalkCompleted();
    RequestReviewOnArrival(away ? 0.0f : m);
    StartArmedAdvert(m);
    HideCoinBannerWhenDone();
    if (activityEndView.updateReviveMenuCounter) activityEndView.updateReviveMenuCounter();
    inputWasHeld = held;
}

void MainButtons::CountDownRevive(float m, float dt) {
    if (reviveMenuTimer <= 0.0f) return;
    if (m > kCountDownFrom) reviveMenuTimer -= dt;
    if (reviveMenuTimer <= 0.0f) {
        reviveMenuTimer = 0.0f;
        return;
    }
    // The last second reads 1, never 0.
    float n = std::max(1.0f, std::ceil(reviveMenuTimer));
    if (NumericCounter* counter = reviveMenuCounter.Get()) {
        float shown = std::nearbyint(counter->desiredValue());
        if (n != shown) {
            counter->SetDesiredValue(n);
            GlobalReferences* refs = GlobalReferences::Instance();
            if (n < shown && refs)
                MainCamera::PlaySound(refs->reviveCountDownSound, AudioMixerType::UI, kCountDownVolume);
        }
    }
    if (engine::SceneObject* radial = reviveMenuRadialCounter.Get()) {
        engine::Vec3 s = radial->LocalScale();
        radial->SetLocalScale({std::clamp(reviveMenuTimer / totalReviveCountDownTime, 0.0f, 1.0f), s.y, s.z});
    }
}

// A bought revive keeps the run going: the player counts as dead until the rewind is over, but the run has not ended.
void MainButtons::EndGameWhenOffersAreOver() {
    Game* game = G();
    gameplay::BiPed* player = gameplay::BiPed::Instance();
    if (player && player->isReversingDeath()) return;
    // The activity's revive count-down still offers to go on: the run is not over while it shows.
    if (Asks(activityEndView.isReviveScreenOpen)) return;
    if (game->HasPlayerDied() && reviveMenuTimer <= 0.0f && doubleCoinsMenuTimer <= 0.0f && CanPressEndGameButton())
        game->GameEnded(false);
}

void MainButtons::SlideButtonGroups(float m, float dt) {
    Game* game = G();
    bool canvas = m > 0.0f && std::fabs(game->settingsMenuAmount - 1.0f) > kSettingsOpen &&
                  game->anySelectionMenuInAmount() < kSelectionMenuHides;
    bool atMenu = m > 0.0f && game->HasPlayerDied() && game->IsInGameplay();
    bool free = game->areCoinsFinished();
    // The row comes up from below only once the camera is at the menu, when its buttons may be pressed. The menu
    // stands where the menu's view will show it; on the way there the view is nearer and narrower, the menu larger
    // than the screen, and a row already in place would show cut by the screen's bottom edge.
    bool bottom = free && CanPressEndGameButton();
    if (delayBottomButtons) {
        const gameplay::BiPed* dead = gameplay::BiPed::ActiveDeadInstance();
        bottom = bottom && dead && dead->unscaledTimeSinceDeath() >= kBottomButtonsDelay;
    }
    bool special = free && atMenu;
    // An armed advert waits for both groups to be gone.
    if (shouldShowAnyUpsellsBeforeGameOver() || hideButtonsAndWatchAd() || Asks(activityEndView.isReviveScreenOpen)) {
        bottom = special = false;
        specialButtonsInAmount = bottomButtonsInAmount = 0.0f;
    }
    float speed = kGroupInSpeed * dt;
    if (canvas && mainMenuCanvas && !mainMenuCanvas->ActiveSelf() && adverts.freeGiftOfferUp &&
        adverts.freeGiftOfferUp())
        canvas = false;
    if (mainMenuCanvas && canvas != mainMenuCanvas->ActiveSelf()) {
        mainMenuCanvas->SetActive(canvas);
        if (activityEndView.refresh) activityEndView.refresh();
        speed = kSnapSpeed;
    }
    auto follow = [speed](float& amount, bool in) {
        amount = Utils::MoveUnilateralTowards(amount, in, 2.0f * speed, 4.0f * speed);
    };
    follow(specialButtonsInAmount, special);
    follow(bottomButtonsInAmount, bottom);
    if (engine::SceneObject* group = specialButtons.Get()) {
        float a = specialButtonsInAmount;
        float y = a < kGroupHiddenBelow
                      ? 0.0f
                      : (scaleCurveY.Empty() ? 1.0f
                                             : scaleCurveY.Evaluate(std::clamp(
                                                   (a - kGroupCurveStart) / (1.0f - kGroupCurveStart), 0.0f, 1.0f)));
        const bool replaced = Asks(activityEndView.replacesEndScreen);
        group->SetActive(a > 0.0f && !replaced);
        group->SetLocalScale({1.0f, y, 1.0f});
        if (activityEndView.refreshSpecialButtons) activityEndView.refreshSpecialButtons(a > 0.0f, y);
        if (engine::SceneObject* row = bottomButtons.Get(); row && row->ActiveSelf() == replaced)
            row->SetActive(!replaced);
    }
    PlaceBottomButtons();
}

void MainButtons::PlaceBottomButtons() {
    engine::SceneObject* row = bottomButtons.Get();
    if (!row) return;
    float reach = 0.0f;
    for (size_t i = 0; i < row->ChildCount(); ++i) reach = std::max(reach, std::fabs(row->Child(i).LocalPosition().x));
    for (size_t i = row->ChildCount(); i-- > 0;) {
        engine::SceneObject& child = row->Child(i);
        engine::Vec3 p = child.LocalPosition();
        float h = reach > 0.0f ? kRowStagger * std::clamp(std::fabs(p.x) / reach, 0.0f, 1.0f) : 0.0f;
        float l = std::clamp((bottomButtonsInAmount - h) / (1.0f - kRowStagger), 0.0f, 1.0f);
        child.SetLocalPosition({p.x, kRowDrop * EaseInOut(1.0f - l), p.z});
    }
}
