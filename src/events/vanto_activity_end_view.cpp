/*
 * Fills the end screen of an activity run and drives its revive count-down. Each shown call of
 * RefreshSpecialButtons redoes the titles, present count, offers and plays left, so texts are
 * compared before being set and reports are guarded by flags. The count-down is one shared value,
 * reviveMenuTimer: showReviveMenu fills it, updateReviveMenuCounter drains it, and
 * SkipReviveMenuPressed empties it. Video presses go out through the activity control or
 * VantoAdManager, and the double reward comes back as a flag that the next refresh reads. reset()
 * has to run between runs, because the click and failure flags otherwise carry over.
 */
#include "events/vanto_activity_end_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "events/vanto_activity_control.h"
#include "events/vanto_ad_manager.h"
#include "events/vanto_control.h"
#include "events/wendle_ads.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "presentation/camera/main_camera.h"
#include "publisher/analytics/vanto_current_analytics.h"
#include "ui/main_buttons.h"
#include "ui/mesh_button.h"
#include "ui/text/font_renderer.h"
#include "ui/text/numeric_counter.h"
#include "ui/text/strings.h"
#include "ui/world_select_menu.h"

namespace {

constexpr float kCountDownFrom = 0.9f;  // Of the camera's way to the menu before the count-down runs.
constexpr float kSettledAfterReset = 0.5f;
constexpr float kTickVolume = 0.3f;
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

using Analytics = VantoCurrentAnalytics;

// Gates the two methods driven per frame, RefreshSpecialButtons and updateReviveMenuCounter. The
// button handlers do not check it.
bool Applies() { return VantoActivityControl::IsWindowOpen() && VantoActivityControl::InActivityWorld(); }

// Accepts null, so callers can pass unbound references straight in, and calls SetActive only on a
// real change, which keeps repeated refreshes cheap.
void Show(engine::SceneObject* object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

void Show(MeshButton* button, bool shown) { Show(button ? &button->Owner() : nullptr, shown); }

}  // namespace

// The template binds by these strings, so a spelling such as hightHeelledCount has to match on
// both sides. The run's own state (reviveMenuTimer, isFailed, isClickWatchAdForDouble) is not
// registered.
void VantoActivityEndView::Describe(engine::Type<VantoActivityEndView>& type) {
    type.Field("bottomButtons", &VantoActivityEndView::bottomButtons)
        .Field("specialButtons", &VantoActivityEndView::specialButtons)
        .Field("reviveButtons", &VantoActivityEndView::reviveButtons)
        .Field("watchAdForReviveButton", &VantoActivityEndView::watchAdForReviveButton)
        .Field("watchAdForDoubleButton", &VantoActivityEndView::watchAdForDoubleButton)
        .Field("freeGiftButton", &VantoActivityEndView::freeGiftButton)
        .Field("acceptButton", &VantoActivityEndView::acceptButton)
        .Field("reviveMenuCounter", &VantoActivityEndView::reviveMenuCounter)
        .Field("reviveMenuRadialCounter", &VantoActivityEndView::reviveMenuRadialCounter)
        .Field("totalReviveCountDownTime", &VantoActivityEndView::totalReviveCountDownTime)
        .Field("endViewTitleWin", &VantoActivityEndView::endViewTitleWin)
        .Field("endViewTitleFail", &VantoActivityEndView::endViewTitleFail)
        .Field("hightHeelledCount", &VantoActivityEndView::hightHeelledCount)
        .Field("reviveTitle", &VantoActivityEndView::reviveTitle)
        .Field("reviveContent", &VantoActivityEndView::reviveContent)
        .Field("playCount", &VantoActivityEndView::playCount)
        .Field("replayKitObj", &VantoActivityEndView::replayKitObj)
        .Method("watchAdForDouble", &VantoActivityEndView::watchAdForDouble)
        .Method("watchAdForRevive", &VantoActivityEndView::watchAdForRevive)
        .Method("SkipReviveMenuPressed", &VantoActivityEndView::SkipReviveMenuPressed)
        .Method("AcceptButton", &VantoActivityEndView::AcceptButton)
        .Method("IsInWorldSelect", &VantoActivityEndView::IsInWorldSelect)
        .Method("IsInCharacterSelect", &VantoActivityEndView::IsInCharacterSelect)
        .Method("ModeSelectButtonPressed", &VantoActivityEndView::ModeSelectButtonPressed)
        .Method("WinAPrizeButtonPressed", &VantoActivityEndView::WinAPrizeButtonPressed)
        .Method("openFreeGift", &VantoActivityEndView::openFreeGift)
        .Method("ReplaykitShow", &VantoActivityEndView::ReplaykitShow);
}

void VantoActivityEndView::Pair(const char* key, const char* value) const {
    Analytics::CustomEvent(Analytics::VantoAnalytics_Moxbellow, {{key, value}});
    Analytics::customEventMetrics(Analytics::VantoMetrics_Moxbellow, {{key, value}});
}

// The panel has no field of its own: it is whatever object the counter's owner sits under. Moving
// the counter in the hierarchy therefore changes what gets shown and hidden. Null without a
// counter or a parent.
engine::SceneObject* VantoActivityEndView::CountDownPanel() const {
    NumericCounter* counter = reviveMenuCounter.Get();
    return counter ? counter->Owner().Parent() : nullptr;
}

bool VantoActivityEndView::IsCountDownShowing() const {
    engine::SceneObject* panel = CountDownPanel();
    return panel && panel->ActiveSelf();
}

// Clearing isClickWatchAdForDouble is what lets the double offer appear again, and clearing
// isFailed lets the next failure be reported. The flag isShowedAdForDoubles belongs to the
// activity control and is left alone here.
void VantoActivityEndView::reset() {
    if (MeshButton* button = watchAdForDoubleButton.Get()) button->SetInteractable(true);
    RefreshReplaykitButton(false);
    isClickWatchAdForDouble = false;
    isFailed = false;
    reviveMenuTimer = 0.0f;
    Show(CountDownPanel(), false);
}

void VantoActivityEndView::RefreshSpecialButtons(bool isShow, float scaleInAmount) {
    if (!Applies() || !specialButtons) return;
    Show(specialButtons.Get(), isShow);
    if (!isShow) return;
    // Only the height scales: at 0.5 the group is full width and half as tall.
    specialButtons->SetLocalScale({1.0f, scaleInAmount, 1.0f});
    RefreshEndViewWinOrFailTitle(VantoActivityControl::Instance().isWon);
}

void VantoActivityEndView::RefreshEndViewWinOrFailTitle(bool isWon) {
    VantoActivityControl& activity = VantoActivityControl::Instance();
    RefreshEndViewTitle(isWon);
    if (FontRenderer* label = hightHeelledCount.Get()) {
        VantoAdManager* ads = VantoAdManager::instance();
        const int n = activity.getCurrentPresentCounts();
        // Doubling here is display only. With 7 presents the label reads +7, and +14 once the
        // video has paid; the saved total gets its extra 7 in VantoAdManager::PayActivityDouble,
        // so n itself must stay undoubled.
        const int shown = ads && ads->isActivityDoublePresent() ? 2 * n : n;
        if (n <= 0) {
            Show(watchAdForDoubleButton.Get(), false);
            Inventory::CanOpenNextFreeGift();
        } else {
            isShowWatchAdForDouble(WendleAds::IsIncentivisedAvailable());
        }
        isShowFreeGift(false);
        const std::string text = n > 0 ? "+" + std::to_string(shown) : std::to_string(shown);
        if (label->text != text) label->SetActualText(text);
        // Hides the label's parent, so whatever is grouped with the number goes too when no
        // presents were earned.
        Show(label->Owner().Parent(), n > 0);
    }
    Game* game = Game::Instance();
    // This only ever turns the replay button on; reset() takes it away for the next run.
    if (game && game->vantoControl && game->vantoControl->isVantoReplayOn) RefreshReplaykitButton(true);
    if (MeshButton* accept = acceptButton.Get()) {
        const int plays = VantoActivityControl::PlaysLeft();
        // The check on plays left is made here alone: AcceptButton does not repeat it, so a button
        // left pressable would start a world with none left.
        accept->SetInteractable(plays > 0);
        if (FontRenderer* count = playCount.Get()) {
            const std::string text = VantoActivityControl::Filled(Strings::ActivityPlayCount, plays);
            if (count->text != text) count->SetActualText(text);
        }
    }
    if (!isWon) {
        // The refresh repeats while the screen is up, so isFailed limits the report to one per
        // run.
        if (!isFailed) {
            isFailed = true;
            Pair("GameCount", "Failed");
        }
    } else if (game && game->IsInGameplay() && activity.currentMissionInfo &&
               activity.currentMissionInfo->action == VantoActivityControl::ActionType::Step) {
        activity.RefreshMissionDisplay(true);
    }
}

void VantoActivityEndView::isShowWatchAdForDouble(bool isShow) {
    MeshButton* button = watchAdForDoubleButton.Get();
    // After a press the offer stays hidden until reset(), whether or not the video paid, because
    // later refreshes stop here.
    if (isClickWatchAdForDouble || !button) return;
    Show(button, isShow);
    if (GlobalReferences* refs = GlobalReferences::Instance()) {
        button->icon = refs->VantoUIButtonIconAdForRevive;
        button->mainColor = refs->VantoActivityButtonMainColor;
    }
    button->borderColor = kWhite;
    VantoActivityControl& activity = VantoActivityControl::Instance();
    if (isShow && !activity.isShowedAdForDoubles) {
        activity.isShowedAdForDoubles = true;
        Pair("AdForDouble", "Show");
    }
}

void VantoActivityEndView::RefreshReplaykitButton(bool isShow) { Show(replayKitObj.Get(), isShow); }

void VantoActivityEndView::isShowFreeGift(bool /*isShow*/) {
    // The free gift has its own place on the ordinary end screen; here it never shows.
    Show(freeGiftButton.Get(), false);
}

void VantoActivityEndView::RefreshEndViewTitle(bool isWin) {
    Show(endViewTitleWin ? &endViewTitleWin->Owner() : nullptr, isWin);
    Show(endViewTitleFail ? &endViewTitleFail->Owner() : nullptr, !isWin);
}

void VantoActivityEndView::showReviveMenu(bool isMissionFail) {
    NumericCounter* counter = reviveMenuCounter.Get();
    if (!counter) return;
    Show(CountDownPanel(), true);
    // Timer and counter start from the same number, so the first frame (4.98 rounds up to 5) sees
    // no change and plays no tick.
    reviveMenuTimer = totalReviveCountDownTime;
    counter->SetDesiredValue(std::ceil(totalReviveCountDownTime));
    counter->Reset();
    VantoActivityControl& activity = VantoActivityControl::Instance();
    // The count-down is already running by now; without these references or a mission, only the
    // texts and the video button are left as they were.
    if (!reviveTitle || !reviveContent || !activity.currentMissionInfo) return;
    // Every action other than Time takes the Step wording.
    const bool timed = activity.currentMissionInfo->action == VantoActivityControl::ActionType::Time;
    if (isMissionFail) {
        reviveTitle->translationKey = timed ? Strings::ActivityReviveTitle_Time : Strings::ActivityReviveTitle_Step;
        TranslationReference& content =
            timed ? Strings::ActivityReviveContent_Time : Strings::ActivityReviveContent_Step;
        reviveContent->SetActualText(VantoActivityControl::Filled(content, activity.getMoreForRevive()));
    } else {
        reviveTitle->translationKey = Strings::ActivityReviveTitle_Dead;
        reviveContent->translationKey = Strings::ReviveTitle;
        // Drops the filled-in sentence that an earlier mission failure may have left in this
        // label.
        reviveContent->text.clear();
    }
    Show(watchAdForReviveButton.Get(), true);
}

void VantoActivityEndView::updateReviveMenuCounter() {
    if (!Applies() || !IsCountDownShowing()) return;
    Game* game = Game::Instance();
    MainButtons* menu = MainButtons::Instance();
    if (!game || !menu) return;
    const float p = menu->MenuArrival();
    // The timer drains only once the player has died or within half a second of a reset; otherwise
    // it holds its value.
    const bool settled = game->HasPlayerDied() || game->unscaledTimeSinceReset() <= kSettledAfterReset;
    if (p > kCountDownFrom && settled) reviveMenuTimer -= Game::unscaledDeltaTime();
    if (reviveMenuTimer <= 0.0f) reviveMenuTimer = 0.0f;
    if (reviveMenuTimer > 0.0f) {
        // The last second reads 1, never 0.
        const float digit = std::max(1.0f, std::ceil(reviveMenuTimer));
        // Cannot be null here: IsCountDownShowing returned true, and it finds the panel through
        // this counter.
        NumericCounter* counter = reviveMenuCounter.Get();
        const float was = counter->desiredValue();
        if (digit != was) {
            counter->SetDesiredValue(digit);
            GlobalReferences* refs = GlobalReferences::Instance();
            // Ticks only when the digit falls. From 5 seconds, 4.2 still reads 5, 3.9 reads 4 and
            // ticks, and 0.3 reads 1, so a full run ticks at 4, 3, 2 and 1.
            if (digit < was && refs) MainCamera::PlaySound(refs->reviveCountDownSound, AudioMixerType::UI, kTickVolume);
        }
        if (engine::SceneObject* radial = reviveMenuRadialCounter.Get()) {
            const engine::Vec3 s = radial->LocalScale();
            // The bar shrinks along x only: 2 of 5 seconds left gives 0.4. The division needs a
            // positive total, which holds because a total of zero starts the timer at zero and
            // never reaches this branch.
            radial->SetLocalScale({std::clamp(reviveMenuTimer / totalReviveCountDownTime, 0.0f, 1.0f), s.y, s.z});
        }
    } else {
        // Running out and skipping both end here, and the hidden panel makes later calls return at
        // the top.
        Show(CountDownPanel(), false);
    }
}

void VantoActivityEndView::watchAdForDouble() {
    Show(watchAdForDoubleButton.Get(), false);
    isClickWatchAdForDouble = true;
    VantoAdManager* ads = VantoAdManager::instance();
    if (!ads) return;
    // Cleared before the video is asked for, so the label shows the doubled number only after
    // PayActivityDouble sets the flag again.
    ads->SetIsActivityDoublePresent(false);
    Pair("AdForDouble", "Click");
    // Returns without a reward; the placement stored by this call is what isVantoAdLogic later
    // uses to choose the payment.
    ads->showVideo(VantoAdManager::ADPOSITION_ACTIVITY_DOUBLE);
}

void VantoActivityEndView::watchAdForRevive() {
    // Hiding the panel also stops the timer, since updateReviveMenuCounter does nothing while it
    // is hidden.
    Show(CountDownPanel(), false);
    VantoActivityControl& activity = VantoActivityControl::Instance();
    activity.watchAd();
    activity.RefreshMissionDisplay(true);
}

// Presses before the menu is 0.9 of the way in are ignored, the same threshold the count-down
// waits for. The panel itself closes on the next updateReviveMenuCounter.
void VantoActivityEndView::SkipReviveMenuPressed() {
    MainButtons* menu = MainButtons::Instance();
    if (menu && menu->MenuArrival() > kCountDownFrom) reviveMenuTimer = 0.0f;
}

void VantoActivityEndView::AcceptButton() {
    Game* game = Game::Instance();
    if (game && game->worldSelectMenu) game->worldSelectMenu->AcceptWorld();
}

// A button handler despite its name: it answers nothing and opens world select. The entrance is
// reported even when there is no game.
void VantoActivityEndView::IsInWorldSelect() {
    Pair("Entrance", "GiftButton");
    VantoActivityControl::Instance().isAnalytics = true;
    Game* game = Game::Instance();
    if (!game) return;
    game->HideCountDown();
    game->SetIsInWorldSelect(true);
}

// Also a handler that opens a screen, not a test.
void VantoActivityEndView::IsInCharacterSelect() {
    VantoActivityControl::Instance().RefreshMissionDisplay(false);
    if (Game* game = Game::Instance()) game->SetIsInCharacterSelect(true);
}

void VantoActivityEndView::ModeSelectButtonPressed() {
    if (MainButtons* menu = MainButtons::Instance()) menu->ModeSelectButtonPressed();
}

// Leads to the same prize machine as VantoAdManager::WinAPrizeButtonPressed, but leaves the score
// alone, where that one resets it. Both refresh the video button after switching screens.
void VantoActivityEndView::WinAPrizeButtonPressed() {
    Game* game = Game::Instance();
    if (!game) return;
    Analytics::customEventMetrics("Gacha", {{"EndgameClick", "1"}});
    game->SetIsInLauncherSelect(true);
    if (VantoAdManager* ads = VantoAdManager::instance()) ads->refreshGachaAdButton();
}

void VantoActivityEndView::openFreeGift() {
    Show(freeGiftButton.Get(), false);
    if (MainButtons* menu = MainButtons::Instance()) menu->OpenFreeGift(false);
}

void VantoActivityEndView::ReplaykitShow() {
    // The screen recorder is the phone's; the desktop keeps no recording to show.
    Show(replayKitObj.Get(), false);
}
