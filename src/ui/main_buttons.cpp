// The end-of-run menu's data, the named elements it animates and the handlers of its buttons.

#include "ui/main_buttons.h"
#include "publisher/analytics/loyalty_reports.h"

#include <fmt/format.h>
#include <glm/gtx/norm.hpp>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "foundation/debug_options.h"
#include "foundation/inventory.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "publisher/analytics/vanto_current_analytics.h"
#include "ui/mesh_button.h"
#include "ui/named_ui_element.h"
#include "ui/run_score.h"
#include "ui/text/font_renderer.h"
#include "ui/text/numeric_counter.h"

namespace {

/// The name of the world played, as reports name maps.
std::string CurrentWorldName() {
    Game* game = Game::Instance();
    // With no game controller yet, a report still gets a valid name, that of City.
    return std::string(engine::EnumName(game ? game->currentWorldType() : WorldType::City));
}

constexpr float kSnap = 100.0f;         // A frame this long puts every element straight at its target.
constexpr float kOfferWindow = 10.0f;   // Seconds after a death in which an offer may still show.
constexpr float kResetSettle = 0.5f;    // Seconds after a new run before the world switch shows.
constexpr float kTutorialWait = 2.5f;   // Seconds of standing still before the hint comes back.
constexpr float kTutorialReach = 2.0f;  // Units past the scoring start in which the hint stays.
constexpr float kSlicesCounterSpeed = 4.0f;
constexpr float kMinimalOffset = 1e-10f;     // Squared length below which an element has no disappearing offset.
constexpr float kActivityCoinDepth = 50.0f;  // Pushes the coin counter's target out of sight in the activity world.
constexpr float kContinueTapAfterDeath = 0.4f;
constexpr int32_t kReviveBaseCost = 40;
constexpr int32_t kReviveCostStep = 20;
constexpr int32_t kReviveFreeScore = 100;
constexpr int32_t kReviveScorePerStep = 50;

Game* G() { return Game::Instance(); }

bool Overlay() { return G() && G()->inGameMenuState() != InGameMenuState::None; }

// False when there is no game, so a rule that tests this first can go on to use G() without
// checking it again.
bool Died() { return G() && G()->HasPlayerDied(); }

bool InActivityWorld() {
    World* world = World::Instance();
    return world && world->isActivityWorldType(WorldType::AllWorlds);
}

}  // namespace

// The visibility rules, one per element name. Names without a rule are never animated.
namespace element_rules {

// Looks at menus only, not at death, so the score stays up after a fall; ActivateElement makes the
// one exception, in the activity world.
bool ScoreShouldBeVisible() { return !Overlay(); }
bool NewBestShouldBeVisible() { return run_score::ShouldShowNewBest(); }
bool CoinCounterShouldBeVisible() { return !Overlay(); }
bool PauseShouldBeVisible() { return G() && G()->CanPause(); }
bool UnpauseShouldBeVisible() { return G() && G()->IsPaused(); }

// A bought revive leaves the offer's clock alone, but the offer has been taken: it goes while the fall rewinds.
bool ReviveMenuShouldBeVisible() {
    MainButtons* menu = MainButtons::Instance();
    gameplay::BiPed* player = gameplay::BiPed::Instance();
    // Died() has to come before the G() call in the next term, because it also proves that the
    // game exists. The window is strict: at exactly 10 seconds after the death the offer starts to
    // leave, even if its timer still has time on it.
    return menu && menu->reviveMenuTimer > 0.0f && Died() && !(player && player->isReversingDeath()) &&
           G()->timeSincePlayerLastDied() < kOfferWindow;
}

bool DoubleCoinsMenuShouldBeVisible() {
    MainButtons* menu = MainButtons::Instance();
    return menu && menu->shouldShowDoubleCoinsMenu() && Died() && G()->timeSincePlayerLastDied() < kOfferWindow;
}

bool BadgeUnlockMenuShouldBeVisible() {
    MainButtons* menu = MainButtons::Instance();
    // Unlike the two timed offers this has no window: it stays until SkipBadgeUnlockMenuPressed
    // clears the flag or the player no longer counts as dead.
    return menu && menu->shouldShowBadgeMenu && Died();
}

bool WorldSwitchShouldBeVisible() {
    Game* game = G();
    return game && !Overlay() && !Died() && game->IsInGameplay() && !game->HasPlayerStartedStepping() &&
           game->unscaledTimeSinceReset() > kResetSettle;
}

// The game's name greets a run that has not begun, and steps aside at the first step or a fall.
bool TitleLogoShouldBeVisible() { return WorldSwitchShouldBeVisible(); }

bool TutorialAnimationShouldBeVisible() {
    Game* game = G();
    if (!game || Overlay() || Died() || !game->IsInGameplay()) return false;
    World* world = World::Instance();
    gameplay::BiPed* biPed = gameplay::BiPed::Instance();
    // In a world that forces the hint, it shows by distance and ignores whether the player has
    // already stepped. The cast drops the fraction: a scoring start of 3.5 gives 5.5, so the limit
    // is 5 and the hint goes once the distance reaches 5.
    if (world && biPed && world->forceTutorialAtStart &&
        game->GetDistanceForWorldPosition(biPed->averageFootPos().z) <
            static_cast<int32_t>(world->scoreStartDistance + kTutorialReach))
        return true;
    // Elsewhere, or past that reach, the first step removes the hint until the next run, and a
    // player who sets off within 2.5 seconds does not see it.
    return !game->HasPlayerStartedStepping() && game->unscaledTimeSinceReset() > kTutorialWait;
}

bool CharacterSlicesUnlockedCounterShouldBeVisible() {
    // Both tests are needed: the flag hides the counter as soon as world select opens, and the
    // amount keeps it hidden after closing until the menu has almost gone.
    return G() && G()->worldSelectMenuAmount <= 0.01f && !G()->IsInWorldSelect();
}
// The direction is ignored, so the counter comes and goes at the same rate: at 4 per second a full
// change takes a quarter of a second.
float CharacterSlicesUnlockedCounterAnimationSpeed(bool) { return kSlicesCounterSpeed; }

// Ties an element's name to the functions that drive it. A null animationSpeed makes
// AnimateElement fall back to DefaultAnimationSpeed; shouldBeVisible is called unchecked, so a row
// must supply it.
struct Rule {
    std::string_view name;
    MainButtons::ButtonState::ShouldBeVisible shouldBeVisible;
    MainButtons::ButtonState::AnimationSpeed animationSpeed;
};

// To animate a new element, add a row here whose name equals the tag's uiName exactly, including
// case. Names are unique, so the order of rows does not affect the result.
constexpr Rule kRules[] = {
    {"CharacterSlicesUnlockedCounter", CharacterSlicesUnlockedCounterShouldBeVisible,
     CharacterSlicesUnlockedCounterAnimationSpeed},
    {"TutorialAnimation", TutorialAnimationShouldBeVisible, nullptr},
    {"WorldSwitch", WorldSwitchShouldBeVisible, nullptr},
    {"TitleLogo", TitleLogoShouldBeVisible, nullptr},
    {"ReviveMenu", ReviveMenuShouldBeVisible, nullptr},
    {"DoubleCoinsMenu", DoubleCoinsMenuShouldBeVisible, nullptr},
    {"BadgeUnlockMenu", BadgeUnlockMenuShouldBeVisible, nullptr},
    {"Score", ScoreShouldBeVisible, nullptr},
    {"NewBest", NewBestShouldBeVisible, nullptr},
    {"CoinCounter", CoinCounterShouldBeVisible, nullptr},
    {"Unpause", UnpauseShouldBeVisible, nullptr},
    {"Pause", PauseShouldBeVisible, nullptr},
};

// The result points into the constant table and stays valid for the whole program; null tells
// BindElements to leave the tag out of its states.
const Rule* Find(std::string_view name) {
    for (const Rule& rule : kRules)
        if (rule.name == name) return &rule;
    return nullptr;
}

}  // namespace element_rules

void MainButtons::Describe(engine::Type<MainButtons>& type) {
    // The text names are what data refers to, so renaming a member must not change them. They can
    // differ from the C++ name: "OpenFreeGift" leads to FreeGiftButtonPressed, which reports the
    // click and opens without force, not to the OpenFreeGift method that takes a flag.
    type.Field("mainMenuCanvas", &MainButtons::mainMenuCanvas)
        .Field("specialButtons", &MainButtons::specialButtons)
        .Field("bottomButtons", &MainButtons::bottomButtons)
        .Field("buyBadgeButton", &MainButtons::buyBadgeButton)
        .Field("worldReminderButton", &MainButtons::worldReminderButton)
        .Field("costumeReminderButton", &MainButtons::costumeReminderButton)
        .Field("badgeUnlockPreview", &MainButtons::badgeUnlockPreview)
        .Field("freeGiftButton", &MainButtons::freeGiftButton)
        .Field("winAPrizeButton", &MainButtons::winAPrizeButton)
        .Field("timeTillFreeGiftText", &MainButtons::timeTillFreeGiftText)
        .Field("holidayGiftButton", &MainButtons::holidayGiftButton)
        .Field("holidayGiftText", &MainButtons::holidayGiftText)
        .Field("deliveryTruck", &MainButtons::deliveryTruck)
        .Field("worldSelectButton", &MainButtons::worldSelectButton)
        .Field("reviveMenuCounter", &MainButtons::reviveMenuCounter)
        .Field("reviveMenuRadialCounter", &MainButtons::reviveMenuRadialCounter)
        .Field("reviveCost", &MainButtons::reviveCost)
        .Field("reviveFromCoinsObjects", &MainButtons::reviveFromCoinsObjects)
        .Field("reviveFromVideoObjects", &MainButtons::reviveFromVideoObjects)
        .Field("watchAdButton", &MainButtons::watchAdButton)
        .Field("watchAdText", &MainButtons::watchAdText)
        .Field("doubleCoinsCounter", &MainButtons::doubleCoinsCounter)
        .Field("doubleCoinsRadialCounter", &MainButtons::doubleCoinsRadialCounter)
        .Field("doubleCoinsNumber", &MainButtons::doubleCoinsNumber)
        .Field("coinsEarnedFromAdText", &MainButtons::coinsEarnedFromAdText)
        .Field("confettiPrefab", &MainButtons::confettiPrefab)
        .Field("scaleCurveX", &MainButtons::scaleCurveX)
        .Field("scaleCurveY", &MainButtons::scaleCurveY)
        .Field("positionOffsetCurve", &MainButtons::positionOffsetCurve)
        .Method("ContinueButtonPressed", &MainButtons::ContinueButtonPressed)
        .Method("OpenFreeGift", &MainButtons::FreeGiftButtonPressed)
        .Method("OpenHolidayGift", &MainButtons::HolidayGiftButtonPressed)
        .Method("RestartGameOrUnloadChallenge", &MainButtons::RestartGameOrUnloadChallenge)
        .Method("PayForRevive", &MainButtons::PayForRevive)
        .Method("SkipReviveMenuPressed", &MainButtons::SkipReviveMenuPressed)
        .Method("SkipBadgeUnlockMenuPressed", &MainButtons::SkipBadgeUnlockMenuPressed)
        .Method("ModeSelectButtonPressed", &MainButtons::ModeSelectButtonPressed)
        .Method("WinAPrizeButtonPressed", &MainButtons::WinAPrizeButtonPressed)
        .Method("BuyABadgeButtonPressed", &MainButtons::BuyABadgeButtonPressed)
        .Method("SettingsButtonPressed", &MainButtons::SettingsButtonPressed)
        .Method("WatchAd", &MainButtons::WatchAd)
        .Method("WatchAdForRevive", &MainButtons::WatchAdForRevive)
        .Method("WatchAdForDoubleCoins", &MainButtons::WatchAdForDoubleCoins)
        .Method("SkipDoubleCoinsMenuPressed", &MainButtons::SkipDoubleCoinsMenuPressed);
}

MainButtons* MainButtons::Instance() {
    Game* game = Game::Instance();
    // The menu is reached through the game controller, so this is null while there is no
    // controller or its reference is empty; callers have to check.
    return game ? game->mainButtons.Get() : nullptr;
}

void MainButtons::AddNamedElement(NamedUIElement* element) {
    // Registration closes once BindElements has run. A tag that arrives later is turned away,
    // since the states have already been built from the list.
    if (!element || bound) return;
    for (const auto& e : namedUIElements)
        if (e == element) return;
    namedUIElements.emplace_back(element);
}

void MainButtons::OnStart() {
    bottomButtonsInAmount = 1.0f;
    if (!Game::IsDemo) {
        // Both kinds of advert get the same first fetch time, five seconds from now. A demo sets
        // none, and the two ready checks refuse adverts there anyway.
        const engine::WallTime firstFetch = engine::Clocks::Trusted().Now() + std::chrono::seconds(5);
        callFetchIncentivisedAtTime = callFetchInterstitialAtTime = firstFetch;
    }
    // Rewards and offers start switched off, whatever state the scene was saved in, so none of
    // them flashes up before its conditions have been looked at.
    if (watchAdButton) watchAdButton->Owner().SetActive(false);
    if (coinsEarnedFromAdText) coinsEarnedFromAdText->Owner().SetActive(false);
    if (MeshButton* gift = freeGiftButton.Get()) gift->Owner().SetActive(false);
    if (MeshButton* holiday = holidayGiftButton.Get()) holiday->Owner().SetActive(false);
    for (MeshButton* offer :
         {winAPrizeButton.Get(), buyBadgeButton.Get(), worldReminderButton.Get(), costumeReminderButton.Get()})
        if (offer) offer->Owner().SetActive(false);
    // Binding must come before the snap, which works on the states that binding creates. With a
    // frame of 100 seconds the slices counter may move 4 * 100 = 400, far more than its 0 to 1
    // range, so it reaches its target in one call and does not animate at start.
    BindElements();
    UpdateButtonStates(kSnap);
}

void MainButtons::BindElements() {
    // Tags made before the game controller existed could not register; find them in the scene as well.
    if (engine::Scene* scene = GetScene()) {
        std::vector<NamedUIElement*> found;
        scene->Root().GetComponentsInChildren(found, true);
        // Tags that did manage to register turn up here again; AddNamedElement drops the
        // duplicates, so no element is animated twice.
        for (NamedUIElement* e : found) AddNamedElement(e);
    }
    // Set only after the scan, because AddNamedElement refuses every tag once this is true.
    bound = true;
    states.clear();
    for (const engine::Ref<NamedUIElement>& ref : namedUIElements) {
        NamedUIElement* tag = ref.Get();
        // The list holds references, and a tag may have gone since it registered.
        if (!tag) continue;
        const element_rules::Rule* rule = element_rules::Find(tag->uiName());
        if (!rule) continue;
        ButtonState s;
        s.visibilityCheck = rule->shouldBeVisible;
        s.animationSpeedCheck = rule->animationSpeed;
        // The scale set in the scene counts as full size. It has to be read before the first
        // AnimateElement, which overwrites the object's scale with a fraction of it.
        s.defaultScale = tag->Owner().LocalScale();
        s.namedUIElement = tag;
        states.push_back(s);
    }
    // The slots point into the list, which no longer grows.
    for (ButtonState& s : states) {
        // If several elements share one of these names, the first in the list gets the slot; the
        // others are still animated but are not the one the slot points to.
        const std::string& name = s.namedUIElement->uiName();
        if (name == "ReviveMenu" && !reviveMenuState) reviveMenuState = &s;
        if (name == "Unpause" && !unpauseState) unpauseState = &s;
        if (name == "DoubleCoinsMenu" && !doubleCoinsMenuState) doubleCoinsMenuState = &s;
    }
}

engine::Vec3 MainButtons::GetScaleForInAmount(float a) const {
    // An empty curve means a straight line, so 0.5 gives half size. Depth follows the x curve, and
    // a separate y curve lets an element stretch or squash on its way in.
    float x = scaleCurveX.Empty() ? a : scaleCurveX.Evaluate(a);
    float y = scaleCurveY.Empty() ? a : scaleCurveY.Evaluate(a);
    return {x, y, x};
}

// Uses the unscaled clock, so the elements keep moving when game time is slowed or stopped.
void MainButtons::UpdateUnscaled() { UpdateButtonStates(Game::unscaledDeltaTime()); }

void MainButtons::UpdateButtonStates(float dt) {
    for (ButtonState& s : states) AnimateElement(s, dt);
    // Runs after the loop, so the end-of-run buttons see the visibility the elements have in this
    // frame and not the last one.
    UpdateEndGameButtons();
}

void MainButtons::AnimateElement(ButtonState& s, float dt) {
    NamedUIElement* tag = s.namedUIElement.Get();
    if (!tag) return;
    engine::SceneObject& object = tag->Owner();
    bool v = s.visibilityCheck();
    // The rule gets the direction, so an element can come in at one speed and leave at another.
    float speed = s.animationSpeedCheck ? s.animationSpeedCheck(v) : DefaultAnimationSpeed(v);
    float target = v ? 1.0f : 0.0f;
    float step = speed * dt;
    float old = s.visibility;
    // Moves towards the target without passing it. At speed 4 and frames of 0.1 seconds the step
    // is 0.4: from 0 it goes to 0.4, then 0.8, then exactly 1, since the remaining 0.2 is within a
    // step. Landing exactly is what lets the next line, and the menu's other tests for 1, compare
    // directly.
    s.visibility = std::fabs(target - old) <= step ? target : old + std::copysign(step, target - old);
    // Needs two updates in a row at full visibility, so the update that arrives at 1 still writes
    // the final position below.
    bool steady = s.visibility == 1.0f && old == 1.0f;
    // The resting place is read when the element first appears and again on each steady update, so
    // a move made while it rests is kept. Reading it in the middle of an animation would take the
    // shifted position for the resting one, and the element would drift.
    if (s.visibility > 0.0f && (steady || !s.hasSetInitialPosition)) {
        s.initialPosition = object.LocalPosition();
        s.hasSetInitialPosition = true;
    }
    object.SetLocalScale(GetScaleForInAmount(s.visibility) * s.defaultScale);
    const engine::Vec3& offset = tag->positionalOffsetWhenDissaperaing;
    if (s.hasSetInitialPosition && glm::length2(offset) >= kMinimalOffset && !steady) {
        // Without a curve the shift is the hidden share: at visibility 0.25 the element sits 0.75
        // of the offset away from its resting place, and at 1 it is exactly on it.
        float o = positionOffsetCurve.Empty() ? 1.0f - s.visibility : positionOffsetCurve.Evaluate(1.0f - s.visibility);
        object.SetLocalPosition(s.initialPosition + offset * o);
    }
    // Comes last, so an element that has just become visible already has its scale and position
    // when it is switched on.
    ActivateElement(s);
}

void MainButtons::ActivateElement(ButtonState& s) {
    // The reference is used unchecked here; AnimateElement has already returned if the tag is
    // gone.
    engine::SceneObject& object = s.namedUIElement->Owner();
    const std::string& name = s.namedUIElement->uiName();
    if (name == "CoinCounter" && Died()) {
        // After a death the counter stays where it is; only the target that coins fly to moves.
        if (engine::SceneObject* coinPos = object.Find("CoinPos")) {
            engine::Vec3 p = coinPos->LocalPosition();
            coinPos->SetLocalPosition({p.x, p.y, InActivityWorld() ? kActivityCoinDepth : 0.0f});
        }
        return;
    }
    // The score's own rule ignores death, so its visibility would keep it on; here it is switched
    // off at once, with no way out animated.
    if (name == "Score" && InActivityWorld() && Died()) {
        object.SetActive(false);
        return;
    }
    // An element stays active until its visibility reaches 0, so the leaving animation plays to
    // its end. Its rule is asked from the menu's loop, not by the object, so a switched-off
    // element can still come back.
    object.SetActive(s.visibility > 0.0f);
}

// The offers that stand in front of the world while they run; the town dims behind them. The end-of-run screen
// is drawn by the overlay camera in its own light, so the dimming never reaches the offer itself.
bool MainButtons::shouldDarkenWorld() const {
    static constexpr std::string_view kOverlays[] = {"SetReminderMenu", "ReviveMenu", "DoubleCoinsMenu",
                                                     "BadgeUnlockMenu"};
    Game* game = G();
    // With the end-of-run buttons turned off there may be no offer to go by, so the world dims
    // once the camera is more than halfway to the menu. This returns before the recording test,
    // which therefore has no say in this mode.
    if (DebugOptions::NoEndGameButtons) return game && game->currentCameraLerpBetweenInGameAndMenu() > 0.5f;
    // While the run is still being recorded the clip keeps the world in its own light.
    if (game && game->IsRecordingGameplay()) return false;
    for (const ButtonState& s : states) {
        // An offer counts while any of it is visible, so the world stays dim until the offer has
        // finished leaving.
        if (!s.namedUIElement || s.visibility <= 0.0f) continue;
        const std::string& name = s.namedUIElement->uiName();
        for (std::string_view overlay : kOverlays)
            if (name == overlay) return true;
    }
    // The share panel, the other thing the world dims behind, is not offered in this game; an advert covers the
    // whole screen by itself.
    return false;
}

namespace {
constexpr float kAdvertGrace = 5.0f;  // Seconds after an advert's start in which the game still counts it on.
}

bool MainButtons::isWatchingAd() const {
    // An advert started at 100 seconds counts as on until 105, even if both flags are cleared
    // before then. This holds back taps that arrive around the advert's opening and closing.
    return watchingIncentivisedAd || watchingInterstitialAd || Game::unscaledTime() - showedAdAtTime < kAdvertGrace;
}

void MainButtons::SetIsWatchingIncentivisedAd(bool value) {
    watchingIncentivisedAd = value;
    // The end of an advert lifts the mute, but its start does not set it; whoever wants silence
    // sets that separately.
    if (!value) muteSoundForAd = false;
}

void MainButtons::SetIsWatchingInterstitialAd(bool value) {
    watchingInterstitialAd = value;
    if (!value) muteSoundForAd = false;
}

bool MainButtons::incentivisedAdIsReady() {
    // The hook is tested before it is called because calling an empty std::function throws. With
    // no advert provider attached, the answer is simply no.
    return !Game::IsDemo && adverts.incentivisedAvailable && adverts.incentivisedAvailable();
}

bool MainButtons::forcedAdIsReady() {
    return !Game::IsDemo && adverts.interstitialAvailable && adverts.interstitialAvailable();
}

int32_t MainButtons::GetReviveCoinCostForScore(int32_t score) {
    // Integer division makes the price rise in steps, and the maximum keeps low scores at the base
    // cost. A score of 149 costs 40, 150 costs 60, and 275 costs 40 + 20 * 3 = 100, as 175 / 50
    // rounds down to 3.
    return kReviveBaseCost + kReviveCostStep * (std::max(0, score - kReviveFreeScore) / kReviveScorePerStep);
}

int32_t MainButtons::currentReviveScoreCost() const { return GetReviveCoinCostForScore(run_score::EffectiveScore()); }

// Guards the end-of-run buttons: a press counts only when the camera has covered more than nine
// tenths of its way to the menu, so taps left over from play are ignored.
bool MainButtons::CanPressEndGameButton() { return G() && G()->currentCameraLerpBetweenInGameAndMenu() > 0.9f; }

int32_t MainButtons::displayedCoins() {
    InventoryItem* coins = Inventory::Instance().Coins;
    // Holds back the collected coins that still count as transient: with 120 owned and 5 of them
    // transient it gives 115. This is for display; PayForRevive checks the full balance.
    return (coins ? coins->Value() : 0) - (G() ? G()->transientCollectedCoinValue() : 0);
}

void MainButtons::ContinueButtonPressed() {
    Game* game = G();
    if (!game || InActivityWorld() || isWatchingAd() || hideButtonsAndWatchAd()) return;
    if (reviveMenuTimer > 0.0f) {
        // Each tap on a fully shown offer takes a second off it, so an impatient player gets through quickly.
        if (reviveMenuState && reviveMenuState->visibility >= 1.0f) reviveMenuTimer -= 1.0f;
        // Returns even when the tap took no time off, so a tap cannot restart the run while the
        // offer's clock is running.
        return;
    }
    // Reached only when the revive timer has run out, so if both offers have time left, taps use
    // up the revive first.
    if (doubleCoinsMenuTimer > 0.0f) {
        if (DoubleCoinsMenuState() && DoubleCoinsMenuState()->visibility >= 1.0f) doubleCoinsMenuTimer -= 1.0f;
        return;
    }
    // With no offer left, a tap restarts the run, but only after 0.4 seconds, with the camera at
    // the menu and the buttons in place. The last tap of the walk therefore cannot skip the
    // end-of-run screen.
    if (CanPressEndGameButton() && Died() && specialButtonsInAmount > 0.5f &&
        game->timeSincePlayerLastDied() > kContinueTapAfterDeath && game->menuState() == MenuState::Gameplay &&
        bottomButtonsInAmount >= 1.0f)
        RestartGameOrUnloadChallenge();
}

void MainButtons::RestartGameOrUnloadChallenge() {
    Game* game = G();
    if (!game) return;
    game->SetMenuState(MenuState::Gameplay);
    game->ReloadScene();
}

void MainButtons::PayForRevive() {
    Game* game = G();
    gameplay::BiPed* biPed = gameplay::BiPed::Instance();
    InventoryItem* coins = Inventory::Instance().Coins;
    // Read once, so the check, the charge and the reports all use the same price. A balance equal
    // to the price is enough.
    int32_t cost = currentReviveScoreCost();
    if (!game || !biPed || !coins || !CanPressEndGameButton() || coins->Value() < cost) return;
    // The revive has to start before any coins are taken: if it is refused, the player pays
    // nothing and nothing is reported.
    if (!biPed->StartRevive()) return;
    // Remembered for vantoLoyaltyWalkCompleted, which passes it on when the walk is finally over.
    revivedIndex = 1;
    coins->SetValue(coins->Value() - cost);
    VantoCurrentAnalytics::customEventMetrics("Revive", {{"Coin", "1"}});
    VantoCurrentAnalytics::customEventMetrics("CoinConsume", {{"Revive", std::to_string(cost)}});
    // Follows the charge, so the balance sent is the one after paying; the amount is negative
    // because coins were spent.
    LoyaltyReports::Coins(-int64_t{cost}, coins->Value(), "Revive");
    LoyaltyReports::Report(
        "REVIVAL", {{"map_name", CurrentWorldName()}, {"coins_spent", std::to_string(cost)}, {"ad_clicked", "False"}});
}

void MainButtons::SkipBadgeUnlockMenuPressed() {
    if (!CanPressEndGameButton()) return;
    shouldShowBadgeMenu = false;
    if (forgetUnlockedBadge) forgetUnlockedBadge();
}

void MainButtons::SkipReviveMenuPressed() {
    if (!CanPressEndGameButton()) return;
    // Emptying the timer makes the offer's rule false, so the menu animates out by itself, and
    // later taps on continue are no longer taken by the revive.
    reviveMenuTimer = 0.0f;
    VantoCurrentAnalytics::customEventMetrics("Revive", {{"Cancel", "1"}});
    vantoLoyaltyWalkCompleted();
}

void MainButtons::vantoLoyaltyWalkCompleted() {
    // The revive mark is cleared only when the handler is set and returns true; otherwise it is
    // kept for the next call.
    if (walkCompleted && walkCompleted(revivedIndex)) revivedIndex = 0;
}

void MainButtons::ModeSelectButtonPressed() {
    Game* game = G();
    if (!game) return;
    Inventory::Instance().HasSeenModeSelectButton->SetValue(1);
    game->SetIsInWorldSelect(true);
}

void MainButtons::WinAPrizeButtonPressed() {
    Game* game = G();
    if (!game || !CanPressEndGameButton()) return;
    Game::SendEngineAnalytics("prizeMachineOpened",
                              {{"coinsBefore", std::to_string(Inventory::Instance().Coins->Value())}});
    VantoCurrentAnalytics::customEventMetrics("Gacha", {{"EndgameClick", "1"}});
    game->SetIsInLauncherSelect(true);
    if (adverts.prizeMachineOpened) adverts.prizeMachineOpened();
}

void MainButtons::BuyABadgeButtonPressed() {
    Game* game = G();
    if (!game || !CanPressEndGameButton()) return;
    if (showFirstAffordableBadge) showFirstAffordableBadge();
    game->SetIsInBadgeSelect(true);
    VantoCurrentAnalytics::customEventMetrics("Badges", {{"EndgameClick", "1"}});
}

void MainButtons::SettingsButtonPressed() {
    if (Game* game = G()) game->SetIsInSettings(true);
}

std::string MainButtons::FormattedTimeString(TimeSpan span) {
    using namespace std::chrono;
    // A moment already past shows as zero, not as a negative time, and part seconds are dropped.
    const int64_t totalSeconds = std::max<int64_t>(0, duration_cast<seconds>(span).count());
    const int64_t hours = totalSeconds / 3600, minutes = totalSeconds / 60 % 60, secs = totalSeconds % 60;
    // From an hour up the seconds are left out: 3725 seconds gives "01h 02m", while 125 gives "02m
    // 05s". Hours do not roll over into days, so 30 hours reads "30h 00m".
    if (hours > 0) return fmt::format("{:02}h {:02}m", hours, minutes);
    return fmt::format("{:02}m {:02}s", minutes, secs);
}

bool MainButtons::CachedTimeSpanString::Update(TimeSpan span) {
    using namespace std::chrono;
    const bool sameMinutes = duration_cast<minutes>(span) == duration_cast<minutes>(timeSpan);
    const bool sameSeconds = duration_cast<seconds>(span) == duration_cast<seconds>(timeSpan);
    // Rebuilds only when the visible text would differ. From 1:02:05 to 1:02:04 nothing changes,
    // as seconds are not shown there, but below an hour each new second counts. An empty text
    // forces the first build. The result tells the caller whether there is a new text.
    if (!text.empty() && sameMinutes && (span >= hours(1) || sameSeconds)) return false;
    timeSpan = span;
    text = FormattedTimeString(span);
    return true;
}

void MainButtons::FreeGiftButtonPressed() {
    // Counted before the checks, so clicks that OpenFreeGift turns down are in the figure as well.
    VantoCurrentAnalytics::customEventMetrics("FreeGift", {{"Click", "1"}});
    OpenFreeGift(false);
}

void MainButtons::HolidayGiftButtonPressed() {
    if (!CanPressEndGameButton() || !holidayGift.open) return;
    holidayGift.open();
}

void MainButtons::OpenFreeGift(bool forceOpen) {
    // Force skips both conditions, the gift being due and the camera being at the menu; the
    // delivery truck is required either way.
    if (!forceOpen && !(Inventory::CanOpenNextFreeGift() && CanPressEndGameButton())) return;
    engine::SceneObject* truck = deliveryTruck.Get();
    // Leaves before the gift button is hidden, so without a truck the offer stays as it was.
    if (!truck) return;
    // Off and on again: the delivery starts from the top, also when one is under way.
    truck->SetActive(false);
    truck->SetActive(true);
    deliveryTruckActiveSelf = true;
    // The gift is on its way: its button has done its job.
    if (MeshButton* gift = freeGiftButton.Get()) gift->Owner().SetActive(false);
}
