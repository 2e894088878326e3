/*
 * Runs the mission toast as a small state machine, stepped by OnAfterFrame. An active mission goes
 * to TrackMission, which picks the dead, paused or playing step; without one, CompletionStep plays
 * out what TriggerCompleted started, and EmptyStep clears up after it. The steps share
 * cooldownTime, the seconds the toast has left, and ScaleToast runs last to turn it into a size. A
 * finished mission must no longer be active for its tick and payment to run, since an active one
 * takes precedence.
 */
#include "collection/mission_display.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "collection/mission.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/type.h"
#include "foundation/inventory.h"
#include "foundation/save_clock.h"
#include "game/game.h"
#include "game/world/world.h"
#include "presentation/camera/main_camera.h"
#include "publisher/analytics/loyalty_reports.h"
#include "publisher/analytics/vanto_current_analytics.h"
#include "ui/mesh_button.h"
#include "ui/text/font_renderer.h"
#include "ui/text/font_renderer_extended.h"
#include "ui/text/numeric_counter.h"

namespace {

constexpr float kFullyShown = 0.8f;   // Of the toast's time: from here down to kFadeOut it stands at full size.
constexpr float kPoppingIn = 0.9f;    // Above this it is still on its way in.
constexpr float kFadeOut = 0.2f;      // Below this it shrinks away.
constexpr float kReShowShare = 0.5f;  // A toast cut short by a death before half its time shows again next run.
constexpr float kPayAtShare = 0.3f;   // The coins fly once the completion display is down to this share.
constexpr float kCoinSpawnDistance = 4.3f;
constexpr float kCoinDelay = 0.075f;
constexpr float kShakeRadius = 0.02f;
constexpr float kShakeLength = 0.4f;
constexpr float kCounterGap = 0.5f;  // Between the number and its words, in the toast's units.

DateTime Now() { return Inventory::Instance().Clock().Now(); }

float SecondsSince(const DateTime& then) {
    if (then.ticks == 0) return 1.0e9f;  // Never: long ago.
    return std::chrono::duration<float>(Now() - then).count();
}

// Lands exactly on the target instead of passing it: from 0.05 towards 0 in steps of 0.07 gives 0.
// IsOnScreen and the tick's first-appearance test compare with 0 and depend on that.
float MoveTowards(float value, float target, float step) {
    if (value < target) return value + step < target ? value + step : target;
    return value - step > target ? value - step : target;
}

bool InActivityWorld() {
    World* w = World::Instance();
    return w && w->isActivityWorldType(WorldType::AllWorlds);
}

void SetText(FontRenderer* text, const std::string& value) {
    if (text && text->text != value) text->SetActualText(value);
}

}  // namespace

void MissionDisplay::Describe(engine::Type<MissionDisplay>& type) {
    type.Field("toastBody", &MissionDisplay::toastBody)
        .Field("counter", &MissionDisplay::counter)
        .Field("counterTranslation", &MissionDisplay::counterTranslation)
        .Field("preCounter", &MissionDisplay::preCounter)
        .Field("postCounter", &MissionDisplay::postCounter)
        .Field("counterContainer", &MissionDisplay::counterContainer)
        .Field("wrongWorld", &MissionDisplay::wrongWorld)
        .Field("questTick", &MissionDisplay::questTick)
        .Field("completedColour", &MissionDisplay::completedColour)
        .Field("toastNormalAudio", &MissionDisplay::toastNormalAudio)
        .Field("toastCompleteAudio", &MissionDisplay::toastCompleteAudio)
        .Field("cancelQuest", &MissionDisplay::cancelQuest)
        .Field("tickSize", &MissionDisplay::tickSize)
        .Field("tickTimeStart", &MissionDisplay::tickTimeStart)
        .Field("tickTimeFull", &MissionDisplay::tickTimeFull)
        .Field("minSecToWaitForProgress", &MissionDisplay::minSecToWaitForProgress)
        .Field("maxSecToWaitForToast", &MissionDisplay::maxSecToWaitForToast)
        .Field("onScreenTime", &MissionDisplay::onScreenTime)
        .Field("OnScreenCompleteTime", &MissionDisplay::OnScreenCompleteTime)
        .Field("zoomSpeed", &MissionDisplay::zoomSpeed)
        .Method("CancelQuest", &MissionDisplay::CancelQuest);
}

// Cuts the text at its braces, dropping empty pieces. "Only {0} left" gives "Only ", "0" and "
// left", so both sides show; "{0} left" gives "0" and " left", so the words go after the number;
// "Left: {0}" starts with words, so they go before it. The two-piece cases are told apart by
// whether the first piece is "0", so another placeholder at the start would be taken for words.
MissionDisplay::CounterPieces MissionDisplay::SplitCounterText(std::string_view text) {
    std::vector<std::string_view> found;
    size_t start = 0;
    // After a brace at the very end, start equals the size; that last pass finds no brace and
    // leaves the loop.
    while (start <= text.size()) {
        const size_t brace = text.find_first_of("{}", start);
        const size_t end = brace == std::string_view::npos ? text.size() : brace;
        if (end > start) found.push_back(text.substr(start, end - start));
        if (brace == std::string_view::npos) break;
        start = brace + 1;
    }
    CounterPieces p;
    if (found.size() >= 3) {
        p.pre = found[0];
        p.post = found[2];
        p.showPre = p.showPost = true;
    } else if (!found.empty() && found[0] != "0") {
        p.pre = found[0];
        p.showPre = true;
    } else if (found.size() > 1) {
        // A text that is the number alone, or no text at all, has nothing to show on either side.
        p.post = found[1];
        p.showPost = true;
    }
    return p;
}

void MissionDisplay::OnCreate() {
    // CompletionStep paints the toast in completedColour, and SetUpToast needs this one to paint
    // it back for the next mission.
    if (toastBody) toastColour = toastBody->color;
    authoredScale = Owner().LocalScale();
    Owner().SetLocalScale(engine::Vec3(0.0f));
}

void MissionDisplay::Show(engine::SceneObject* object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

void MissionDisplay::OnAfterFrame() {
    // Returning here also freezes the timers and holds back a reward not yet paid; both go on once
    // the world is no longer an activity one.
    if (InActivityWorld()) {
        currScale = 0.0f;
        Owner().SetLocalScale(engine::Vec3(0.0f));
        return;
    }
    Mission* missions = Mission::Instance();
    const MissionController* active = missions ? missions->ActiveMission() : nullptr;
    if (active)
        TrackMission(*active);
    else if (showCompleted)
        CompletionStep();
    else
        EmptyStep();
    ScaleToast();
}

void MissionDisplay::TrackMission(const MissionController& mission) {
    Mission& missions = *Mission::Instance();
    if (counter) counter->SetDesiredValue(static_cast<float>(mission.Remaining()));
    Show(counterContainer.Get(), mission.IsWorldMatch() && !mission.IsWorldExcluded() && mission.ShowProgress());
    if (wrongWorld) Show(&wrongWorld->Owner(), !mission.IsWorldMatch() || mission.IsWorldExcluded());
    // A changed translation of the counter text, as after a switch of language, sets the whole
    // toast up again, timers included.
    if (!trackingMission || counterTranslation.Translation() != counterText) SetUpToast(mission);
    LayOutCounter();
    // The sentence can contain mission values, so it is rebuilt when the update index has moved.
    // The index is stored only at the end of this method, after the comparison.
    if (toastBody && lastUpdateIndex != missions.LastMissionUpdateIndex()) toastBody->SetDirty = true;

    Game* game = Game::Instance();
    if (game && game->HasPlayerDied())
        DeadStep();
    else if (game && game->IsPaused())
        PausedStep();
    else if (game && game->IsInGameplay())
        InGameStep();
    lastUpdateIndex = missions.LastMissionUpdateIndex();
}

void MissionDisplay::SetUpToast(const MissionController& mission) {
    if (toastBody) {
        toastBody->SetObjectToInsert<MissionController>(&mission, [](const MissionController& mc, std::string_view f) {
            return Mission::FormatProvider().Format(mc, f);
        });
        toastBody->translationKey = mission.mission ? mission.mission->startStr : TranslationReference();
        toastBody->color = toastColour;
        toastBody->SetDirty = true;
    }
    if (counter) counter->Reset();
    counterText = counterTranslation.Translation();
    pieces = SplitCounterText(counterText);
    SetText(preCounter.Get(), pieces.pre);
    SetText(postCounter.Get(), pieces.post);
    if (preCounter) Show(&preCounter->Owner(), pieces.showPre);
    if (postCounter) Show(&postCounter->Owner(), pieces.showPost);
    trackingMission = true;
    cooldownTime = onScreenTime;
    shownAfterStep = false;
    // A zero date counts as 1e9 seconds ago, beyond both default waiting times, so the first
    // InGameStep for this mission has news to show.
    lastShownProgress = lastShownToast = DateTime{};
    lastUpdateIndex = lastUpdateCheckPointIndex = -1;
}

// The words sit either side of the number, which is centred and changes width as it rolls.
void MissionDisplay::LayOutCounter() {
    if (!counter) return;
    // A number 2 units wide puts the words 1.5 units from its centre on either side.
    const float half = 0.5f * counter->LastDrawnWidth() + kCounterGap;
    const engine::Vec3 at = counter->Owner().LocalPosition();
    if (preCounter) preCounter->Owner().SetLocalPosition({at.x - half, at.y, at.z});
    if (postCounter) postCounter->Owner().SetLocalPosition({at.x + half, at.y, at.z});
}

void MissionDisplay::DeadStep() {
    if (cancelQuest) Show(&cancelQuest->Owner(), false);
    Show(questTick.Get(), false);
    // Runs once per death, because the time is zeroed inside. With 2.75 seconds a toast, 2 seconds
    // left is a share of 0.73 and may be shown again; 1 second left is 0.36 and is not.
    if (cooldownTime > 0.0f) {
        const float f = cooldownTime / onScreenTime;
        reShowDisplay = reShowDisplay ? false : f > kReShowShare;
        cooldownTime = 0.0f;
    }
    // Lets the next InGameStep decide afresh whether there is news, which it otherwise does once.
    shownAfterStep = false;
}

void MissionDisplay::PausedStep() {
    if (cancelQuest) Show(&cancelQuest->Owner(), true);
    Show(questTick.Get(), false);
    // Rewritten on each paused frame, so the toast holds at full size and, after resuming, still
    // has 2.2 of its 2.75 seconds to run.
    cooldownTime = kFullyShown * onScreenTime;
}

void MissionDisplay::InGameStep() {
    if (cancelQuest) Show(&cancelQuest->Owner(), false);
    Show(questTick.Get(), false);
    Game* game = Game::Instance();
    Mission& missions = *Mission::Instance();
    if (!shownAfterStep) {
        shownAfterStep = true;
        // Progress needs both a new update index and enough time since the last progress toast,
        // which keeps quick restarts from showing it each run.
        const bool progressed = SecondsSince(lastShownProgress) > minSecToWaitForProgress &&
                                lastUpdateCheckPointIndex != missions.LastMissionUpdateIndex();
        const bool news = progressed || SecondsSince(lastShownToast) > maxSecToWaitForToast || reShowDisplay;
        if (!(game && game->IsChallengeLoaded()) && news) {
            lastShownToast = Now();
            // A toast shown just because maxSecToWaitForToast ran out leaves the progress marks
            // alone, so it does not use up progress still to be shown.
            if (progressed || reShowDisplay) {
                reShowDisplay = false;
                lastShownProgress = Now();
                lastUpdateCheckPointIndex = missions.LastMissionUpdateIndex();
            }
            // A toast already up, for instance after a pause or a fresh set-up, keeps its
            // remaining time and makes no sound.
            if (cooldownTime <= 0.0f) {
                cooldownTime = onScreenTime;
                if (toastNormalAudio) toastNormalAudio->Play();
            }
        }
    }
    cooldownTime = std::max(0.0f, cooldownTime - engine::Time::kPhysicsStep);
}

void MissionDisplay::CompletionStep() {
    Show(questTick.Get(), true);
    if (cancelQuest) Show(&cancelQuest->Owner(), false);
    Show(counterContainer.Get(), false);
    cooldownTime -= engine::Time::kPhysicsStep;
    // The share falls from 1 to 0. With the default 1.5 seconds the tick starts to grow at 0.65,
    // about 0.53 seconds in, and the coins are paid at 0.3, about 1.05 seconds in.
    const float share = cooldownTime / OnScreenCompleteTime;
    const float span = tickTimeFull - tickTimeStart;
    // The start is the larger fraction because the share counts down, so span is negative: at 0.6
    // the target is (0.6 - 0.65) / -0.1 = 0.5. Equal times would divide by zero and give 0
    // instead.
    const float tickTarget = span == 0.0f ? 0.0f : engine::math::Clamp01((share - tickTimeStart) / span);
    const bool wasShown = tickScale > 0.0f;
    tickScale = MoveTowards(tickScale, tickTarget, zoomSpeed);
    // True on the one frame the tick leaves zero, so the shake, colour and sound happen once per
    // completion.
    if (!wasShown && tickScale > 0.0f) {
        MainCamera::AddCameraShake(kShakeRadius, 0.0f, kShakeLength, 0.0f);
        if (toastBody) toastBody->color = completedColour;
        if (toastCompleteAudio) toastCompleteAudio->Play();
    }
    // Zeroing the reward after paying keeps the following frames, which are also below the share,
    // from paying again.
    if (share <= kPayAtShare && completedReward > 0) {
        PayReward(completedReward);
        completedReward = 0;
    }
    // The display does not end while coins are owed, whatever the remaining time.
    showCompleted = cooldownTime > 0.0f || completedReward > 0;
    Show(questTick.Get(), showCompleted);
    Game* game = Game::Instance();
    if (questTick && game) questTick->SetLocalScale(game->GetScaleForInAmount(tickScale) * tickSize);
}

void MissionDisplay::EmptyStep() {
    // Makes TrackMission set up the toast when the next mission becomes active.
    trackingMission = false;
    showCompleted = false;
    lastUpdateIndex = -1;
    cooldownTime = 0.0f;
    currScale = 0.0f;
}

void MissionDisplay::ScaleToast() {
    Game* game = Game::Instance();
    float target = 0.0f;
    const bool open = game && game->inGameMenuState() == InGameMenuState::None;
    if (open && (game->IsInGameplay() || game->IsPaused())) {
        const float f = cooldownTime / onScreenTime;
        // Two ramps on the share of time left. Going in, 0.9 and above gives 0, 0.85 gives 0.5 and
        // 0.8 or below gives 1; going out, below 0.2, a share of 0.1 gives 0.5.
        target = f > kFadeOut ? (f - kPoppingIn) / (kFullyShown - kPoppingIn) : f / kFadeOut;
        target = engine::math::Clamp01(target);
    }
    // Limits the change to zoomSpeed a call, so even a target that jumps from 0 to 1, as at a
    // pause, takes about 15 calls.
    currScale = MoveTowards(currScale, target, zoomSpeed);
    const engine::Vec3 s = game ? game->GetScaleForInAmount(currScale) : engine::Vec3(currScale);
    Owner().SetLocalScale(s * authoredScale);
}

// Only prepares the state; CompletionStep does the rest over the next frames. tickScale must start
// at 0, or the tick's shake and sound would not fire.
void MissionDisplay::TriggerCompleted(int32_t reward) {
    Show(counterContainer.Get(), false);
    if (wrongWorld) Show(&wrongWorld->Owner(), false);
    cooldownTime = OnScreenCompleteTime;
    completedReward = reward;
    showCompleted = true;
    tickScale = 0.0f;
}

engine::Vec3 MissionDisplay::CoinSpawnPoint() const {
    engine::SceneObject* camera = MainCamera::InstanceTransform();
    if (!camera) return Owner().Position();
    const engine::Vec3 from = camera->Position();
    const engine::Vec3 to = questTick ? questTick->Position() : Owner().Position();
    const engine::Vec3 d = to - from;
    const float length = glm::length(d);
    // Camera and target in the same place give no direction, and the division below would fail.
    if (length < 0.00001f) return from;
    // Scales the line to a fixed length from the camera: with the tick 8.6 units away the coins
    // start halfway, at 4.3.
    return from + d * (kCoinSpawnDistance / length);
}

void MissionDisplay::PayReward(int32_t coins) {
    if (Game* game = Game::Instance())
        game->AddCollectedCoinsMixed(coins, CoinSpawnPoint(), engine::math::Identity(),
                                     Coin::Destination::CoinCounter_MainMenu, 1, kCoinDelay, false, false);
    VantoCurrentAnalytics::customEventMetrics(VantoCurrentAnalytics::VantoMetrics_CoinGet,
                                              {{"Mission", std::to_string(coins)}});
    if (InventoryItem* wallet = Inventory::Instance().Coins) LoyaltyReports::Coins(coins, wallet->Value(), "BuyUpsell");
}

void MissionDisplay::CancelQuest() {
    if (Mission* missions = Mission::Instance()) missions->CancelActiveMission();
}
