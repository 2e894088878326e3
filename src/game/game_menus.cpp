// The menu-state machine: the one setter, entering and leaving states, the settings pages, the in-run overlay, the
// blends that follow the states and the amounts combined from them.

#include <cmath>

#include "collection/badge_select_menu.h"
#include "collection/character_launcher_machine.h"
#include "collection/character_turn_table.h"
#include "engine/scene/type.h"
#include "events/holiday_menu.h"
#include "events/vanto_activity_control.h"
#include "events/vanto_ad_manager.h"
#include "events/vanto_control.h"
#include "foundation/easing.h"
#include "foundation/inventory.h"
#include "foundation/utils.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "presentation/camera/main_camera.h"
#include "publisher/analytics/vanto_current_analytics.h"
#include "publisher/anti_addiction_manager.h"
#include "publisher/vanto_community_sdk_manager.h"
#include "publisher/vanto_loyalty.h"
#include "ui/main_buttons.h"
#include "ui/mesh_button.h"
#include "ui/world_select_menu.h"

namespace {

constexpr float kBlendSpeed = 2.0f;  // Any menu slides fully in or out in half a second.
constexpr float kWhooshVolume = 0.3f;
constexpr float kCameraHighAboveStreet = 6.0f;
constexpr float kSettingsSlideIn = 10.0f;
constexpr float kSettingsSlideOut = -20.0f;

bool IsAnyOf(MenuState s, std::initializer_list<MenuState> states) {
    for (MenuState t : states)
        if (s == t) return true;
    return false;
}

// Null objects are skipped. A scale of exactly zero also switches the object off, and a later call
// with a larger scale switches it back on.
void ScaleAndShow(const engine::Ref<engine::SceneObject>& object, float scale) {
    if (!object) return;
    object->SetLocalScale(engine::Vec3(scale));
    object->SetActive(scale > 0.0f);
}

}  // namespace

// Places each state on a left-to-right line so that PlayWhoosh can compare two of them. A new
// state that slides in from a side needs an entry here, or it changes without a sound.
int32_t Game::GetMenuPositionSideness(MenuState state) {
    switch (state) {
        case MenuState::CharacterSelect:
        case MenuState::LauncherSelect: return 1;
        case MenuState::Settings: return -1;
        default: return 0;
    }
}

// The order matters: history, sound and leaving the prize machine come while m_menuState still
// holds the old state, and the entry work comes once it holds the new one. A refused pause, or a
// request for the current state, returns before anything is touched, and the caller isn't told.
void Game::SetMenuState(MenuState v) {
    MenuState c = m_menuState;
    if (v == MenuState::Paused && !CanPause()) return;
    if (v == c) return;
    // This has to come before m_previousMenuState is overwritten below. It keeps the state from
    // which the prize machine was entered.
    if (c == MenuState::LauncherSelect) m_previousPreviousMenuState = m_previousMenuState;
    m_previousMenuState = c;
    PlayWhoosh(c, v);
    if (c == MenuState::LauncherSelect) LeavePrizeMachine(v);
    m_menuState = v;
    bool characterScreens =
        IsAnyOf(v, {MenuState::CharacterSelect, MenuState::StickerEditor, MenuState::BadgeSelector});
    // The flag survives moves among the three character screens and is dropped on the way to any
    // other state. Clearing it must precede EnterState, which may set it again for the same
    // change.
    if (!characterScreens && characterTurnTable) characterTurnTable->enteredFromWorldSelect = false;
    if (v != MenuState::Gameplay) {
        SendEngineAnalytics("enteredMode" + engine::EnumName(v), {});
        EnterState(v, c);
    }
    // Coming back from badges to the characters sorts nothing and leaves the pause bookkeeping alone.
    bool backFromBadges = v == MenuState::CharacterSelect && c == MenuState::BadgeSelector;
    // This runs on entering and on leaving Paused alike, so the stored time is that of the latest
    // change in either direction.
    if (!backFromBadges && (v == MenuState::Paused || c == MenuState::Paused)) {
        m_lastPausedAtUnscaledTime = unscaledTime();
        ChallengesSetSessionPaused(v == MenuState::Paused);
    }
    if (v != MenuState::Gameplay) AntiAddictionManager::Instance().PopupAntiAddictionUI(false);
}

// Passing false leaves the state only if it is the current one: closing Settings while in Gameplay
// does nothing. The state to return to is worked out before SetMenuState runs, because that call
// overwrites the m_previousMenuState on which the answer depends.
void Game::SetIsInState(MenuState state, bool value) {
    if ((m_menuState == state) == value) return;
    SetMenuState(value ? state : StateToReturnTo(state));
    if (vantoControl) vantoControl->isShowHolidayEntranceButon(false);
    VantoActivityControl::Instance().RefreshActivityEntranButton(false);
    bool specialButtonsShown = mainButtons && mainButtons->specialButtons && mainButtons->specialButtons->ActiveSelf();
    // IsPaused() is asked again because SetMenuState may have refused the pause.
    if (state == MenuState::Paused && IsPaused() && vantoControl && !vantoControl->isMoving && !specialButtonsShown)
        vantoControl->isShowReplaykitButton(false);
}

// The first match wins. The sticker and badge screens lead back to the characters whatever came
// before; after that, a visit that came from the world menu goes back there.
MenuState Game::StateToReturnTo(MenuState leaving) const {
    if (leaving == MenuState::StickerEditor || leaving == MenuState::BadgeSelector) return MenuState::CharacterSelect;
    if (m_previousMenuState == MenuState::WorldSelect) return MenuState::WorldSelect;
    // The prize machine goes back to where this visit began. Asking for the state saved at the previous visit
    // would send the player somewhere stale, and a stale Paused is refused, which would leave them stuck here.
    if (leaving == MenuState::LauncherSelect)
        return m_previousMenuState == MenuState::Paused ? MenuState::Gameplay : m_previousMenuState;
    // This covers a detour. Going from worlds to characters to badges and back leaves
    // BadgeSelector as the previous state, so the WorldSelect test above fails, but the flag still
    // remembers where the visit began.
    if (leaving == MenuState::CharacterSelect && characterTurnTable && characterTurnTable->enteredFromWorldSelect)
        return MenuState::WorldSelect;
    return MenuState::Gameplay;
}

// Only the sign of the difference counts. Gameplay to Settings gives -1 and the left sound, and
// the way back gives 1 and the right one. Settings to CharacterSelect gives 2, still a single
// sound, and two states on the same side are silent.
void Game::PlayWhoosh(MenuState from, MenuState to) {
    int32_t s = GetMenuPositionSideness(to) - GetMenuPositionSideness(from);
    GlobalReferences* refs = GlobalReferences::Instance();
    if (s < 0) MainCamera::PlaySound(refs->uiCameraWooshLeft, AudioMixerType::UI, kWhooshVolume);
    if (s > 0) MainCamera::PlaySound(refs->uiCameraWooshRight, AudioMixerType::UI, kWhooshVolume);
}

// Machine, camera and body normally shift by the same distance along z, so their places relative
// to each other stay the same while the offset between the current and the desired menu position
// is made up. It reads the camera's position before moving it, as both kinds of move start from
// there.
void Game::LeavePrizeMachine(MenuState to) {
    float d = m_mainMenuCameraZOffset - desiredMainMenuCameraZOffset();
    engine::Vec3 move{0.0f, 0.0f, d};
    engine::Vec3 bodyMove{0.0f, 0.0f, d};
    engine::Vec3 camera = MainCamera::InstancePos();
    // Seen from high above, the street is already in place: bring the camera down onto it instead of the street.
    if (to == MenuState::Gameplay && camera.y > kCameraHighAboveStreet) {
        transitionWithWorldAlreadyIn = true;
        // The camera lands exactly on the menu camera's z and keeps its height: from z 30 with the
        // menu camera at 12, the move is -18. The body gets its own distance, measured from its
        // belly to the current offset. The flag set above holds levelBackAmount at zero meanwhile.
        move = {0.0f, 0.0f, mainMenuCameraPosition().z - camera.z};
        bodyMove = {0.0f, 0.0f, m_mainMenuCameraZOffset - PlayerBellyCenter().z};
    }
    if (launcherMachine) {
        engine::SceneObject& machine = launcherMachine->Owner();
        machine.SetPosition(machine.Position() + move);
    }
    MainCamera::SetInstancePos(camera + move);
    MoveCorpseBy(bodyMove);
    // Drops any camera override still set, so that none outlasts the prize machine.
    MainCamera::overrideCameraState = {};
}

// Called with m_menuState already set to v. States without a case need no entry work.
void Game::EnterState(MenuState v, MenuState c) {
    switch (v) {
        case MenuState::CharacterSelect: EnterCharacterSelect(c); break;
        case MenuState::Settings: EnterSettings(); break;
        case MenuState::LauncherSelect:
            // Unlike the other menus, the machine makes the figure fall even if it hasn't taken a
            // step yet.
            if (!playerHasDiedThisRound) PlayerFallsOverByMenuSwap();
            if (launcherMachine) launcherMachine->Owner().SetPosition({0.0f, 0.0f, m_mainMenuCameraZOffset});
            break;
        case MenuState::Paused:
            if (speedUpTextAnimator) speedUpTextAnimator->SetActive(false);
            break;
        case MenuState::WorldSelect:
        case MenuState::StickerEditor:
        case MenuState::ChallengePrepare: EnterRunEndingMenu(v); break;
        case MenuState::BadgeSelector:
            if (badgeSelectMenu) badgeSelectMenu->SortBadgeOrder();
            break;
        default: break;
    }
}

// The fall comes before the early return, while the sorting and the loyalty flag come after it, so
// a return from the badges keeps the order in which the player left the characters.
void Game::EnterCharacterSelect(MenuState c) {
    if (c == MenuState::WorldSelect && characterTurnTable) characterTurnTable->enteredFromWorldSelect = true;
    if (HasPlayerStartedStepping() && !playerHasDiedThisRound) PlayerFallsOverByMenuSwap();
    if (c == MenuState::BadgeSelector) return;
    VantoLoyalty::isIntoCharcterSelect = true;
    if (characterTurnTable) characterTurnTable->SortCharacterOrder();
}

void Game::EnterSettings() {
    m_settingsSubState = SettingsSubState::Main;
    // With both page blends at zero the main page has its full size at once, instead of growing
    // back from a page left open on the last visit.
    languageSettingsMenuAmount = 0.0f;
    creditsSettingsMenuAmount = 0.0f;
    if (!carsRoot) return;
    // Cars behind the settings screen would drive through it.
    for (size_t i = carsRoot->ChildCount(); i-- > 0;) {
        // Walking from the last child to the first keeps the remaining indices valid when a car is
        // destroyed. With three children it visits 2, 1 and 0; with none the loop body doesn't
        // run.
        engine::SceneObject& car = carsRoot->Child(i);
        if (car.Position().z < mainMenuCameraLookat().z - 1.0f && CarShouldLeaveForSettings(car))
            Utils::DestroyObject(&car, true);
    }
}

// A run in progress is ended first, and that case also marks the character screen as reached from
// the worlds. A player who hasn't stepped yet, or is already dead, is left alone.
void Game::EnterRunEndingMenu(MenuState v) {
    if (HasPlayerStartedStepping() && !playerHasDiedThisRound) {
        if (characterTurnTable) characterTurnTable->enteredFromWorldSelect = true;
        PlayerFallsOverByMenuSwap();
    }
    if (v == MenuState::ChallengePrepare && ChallengeIsValid() && worldSelectMenu) {
        WorldType challengeWorld = ChallengeWorld();
        // The menu turns to the challenge's world even when that world is locked; the stored
        // selection changes only if it is unlocked.
        worldSelectMenu->currentSelectedWorld = static_cast<int32_t>(challengeWorld);
        World* world = World::GetWorldForType(challengeWorld);
        if (world && world->IsUnlocked())
            Inventory::Instance().SelectedWorldType->SetValue(static_cast<int32_t>(challengeWorld));
    }
    if (v == MenuState::WorldSelect) EnterWorldSelect();
}

void Game::EnterWorldSelect() {
    if (vantoAdManager) vantoAdManager->refreshGachaAdButtonMenu();
    if (vantoControl) vantoControl->isShowReplaykitButton(false);
    bool toActivity = worldSelectMenu && worldSelectMenu->switchToWorld == static_cast<int32_t>(WorldType::AllWorlds);
    if (vantoControl && vantoControl->isActiveActivity && toActivity && !vantoControl->isAfterActivity())
        Inventory::Instance().SelectedWorldType->SetValue(static_cast<int32_t>(WorldType::Moxbellow));
    VantoActivityControl::Instance().RefreshMissionDisplay(false);
}

void Game::SetIsInCharacterSelect(bool value) {
    SetIsInState(MenuState::CharacterSelect, value);
    if (value) {
        if (mainButtons && mainButtons->costumeReminderButton &&
            mainButtons->costumeReminderButton->Owner().ActiveSelf())
            VantoCurrentAnalytics::customEventMetrics("Costumes", {{"Click", "1"}});
        VantoActivityControl::Instance().RefreshCharacterPresentCounter();
    } else {
        VantoLoyalty::trackStoreExit("mainStore");
    }
}

void Game::SetIsInWorldSelect(bool value) {
    // While the consent view is up, requests to open and to close are both ignored.
    if (vantoControl && vantoControl->isShowedGDPRView()) return;
    SetIsInState(MenuState::WorldSelect, value);
    if (vantoCommunitySDKManager) vantoCommunitySDKManager->updateCommunityButon();
    if (!value) return;
    VantoLoyalty::RefreshLoyaltyButtonForWorldselcet();
    VantoActivityControl& activity = VantoActivityControl::Instance();
    // A set flag suppresses the entrance report for one opening. It is cleared below, so the next
    // opening reports again.
    if (!activity.isAnalytics) {
        SendEngineAnalytics("VantoAnalytics_Moxbellow", {{"Entrance", "BackToWorldSelct"}});
        VantoCurrentAnalytics::customEventMetrics("VantoMetrics_Moxbellow", {{"Entrance", "BackToWorldSelct"}});
    }
    activity.isAnalytics = false;
}

void Game::SetIsInBadgeSelect(bool value) {
    // Must be asked before the state changes, since afterwards the character screen is no longer
    // current.
    if (value && IsInCharacterSelect()) VantoCurrentAnalytics::customEventMetrics("Costumes", {{"ClickBadge", "1"}});
    SetIsInState(MenuState::BadgeSelector, value);
}

void Game::SetIsInHolidayMenu(bool value) {
    if (value && !(vantoControl && vantoControl->notNormalAnalytic)) {
        std::string holiday = engine::EnumName(HolidayMenu::holidayType);
        if (m_previousMenuState == MenuState::CharacterSelect) {
            VantoCurrentAnalytics::customEventMetrics("VantoAnalytics_HolidayEntrance", {{holiday, "CharacterSelect"}});
        } else if (m_previousMenuState == MenuState::Gameplay) {
            VantoCurrentAnalytics::customEventMetrics("VantoAnalytics_HolidayEntrance", {{holiday, "GameEnd"}});
            SendEngineAnalytics("VantoAnalytics_HolidayEntrance", {{holiday, "GameEnd"}});
        }
    }
    // The flag lasts for a single opening; the next ordinary one is reported here again.
    if (value && vantoControl) vantoControl->notNormalAnalytic = false;
    SetIsInState(MenuState::HolidayMenu, value);
}

void Game::OpenHolidayMenuFromLink(std::string_view source) {
    // Set before opening so that SetIsInHolidayMenu skips its own entrance report. The one sent
    // below names the link's source instead.
    if (vantoControl) vantoControl->notNormalAnalytic = true;
    SetIsInHolidayMenu(true);
    VantoCurrentAnalytics::customEventMetrics("VantoAnalytics_HolidayEntrance",
                                              {{engine::EnumName(HolidayMenu::holidayType), std::string(source)}});
}

void Game::SetIsInSettings(bool value) {
    SetIsInState(MenuState::Settings, value);
    VantoCurrentAnalytics::customEventMetrics("Setting", {{"Click", "1"}});
}

// The state changes at once, but a closing menu still needs time to slide out. Play counts as
// resumed only when the amounts listed here are exactly zero and the start-up is over, and
// CanPause and ShowInGameMenu wait for that too.
bool Game::IsInGameplay() const {
    return m_menuState == MenuState::Gameplay && characterSelectMenuAmount == 0.0f && worldSelectMenuAmount == 0.0f &&
           settingsMenuAmount == 0.0f && holidayMenuAmount == 0.0f && launcherInAmount == 0.0f &&
           challengePrepareMenuAmount == 0.0f && vantoHalloweenMenuAmount == 0.0f && !IsDoingStartupOrTransitionOut();
}

// Covers three stages: the boot animation, the start-up camera, and the blend away from that
// camera until it reaches 1.
bool Game::IsDoingStartupOrTransitionOut() const {
    return bool(bootupAnimation) || m_IsInStartupCamera || startupCameraTransitionOutAmount < 1.0f;
}

bool Game::CanPause() const {
    return !IsPaused() && IsInGameplay() && PlayerExists() && !playerHasDiedThisRound && !PlayerIsReversingDeath() &&
           m_inGameMenuState == InGameMenuState::None;
}

// The state has to be left as well as the amount zeroed, or MoveMenuBlends would slide the menu in
// again on its next call.
void Game::SnapOutOfWorldSelect() {
    SetIsInState(MenuState::WorldSelect, false);
    worldSelectMenuAmount = 0.0f;
}

void Game::SetIsSelectingLanguage(bool value) {
    if (value != IsSelectingLanguage())
        m_settingsSubState = value ? SettingsSubState::Language : SettingsSubState::Main;
}

void Game::SetIsViewingCredits(bool value) {
    if (value != IsViewingCredits()) m_settingsSubState = value ? SettingsSubState::Credits : SettingsSubState::Main;
}

// Goes back one level per call: first from a sub-page to the main page, then out of the settings.
// The second step waits until the screen has slid in fully, so a call during the slide does
// nothing.
void Game::ExitSettings() {
    if (m_settingsSubState != SettingsSubState::Main)
        m_settingsSubState = SettingsSubState::Main;
    else if (settingsMenuAmount >= 1.0f)
        SetIsInSettings(false);
}

// This can only open or replace an overlay. None is ignored, so closing has to happen elsewhere.
void Game::ShowInGameMenu(InGameMenuState stateToShow) {
    if (IsInGameplay() && stateToShow != InGameMenuState::None && !playerHasDiedThisRound)
        m_inGameMenuState = stateToShow;
}

// Uses unscaled time, so the menus keep their pace when game time is slowed or stopped. A frame of
// 0.016 seconds gives a step of 0.032, about 32 frames for a full slide.
void Game::MoveMenuBlends() {
    float step = kBlendSpeed * unscaledDeltaTime();
    auto follow = [step](float& amount, bool in) { amount = Utils::MoveUnilateralTowards(amount, in, step, step); };
    follow(characterSelectMenuAmount, IsInCharacterSelect());
    follow(worldSelectMenuAmount, IsInWorldSelect());
    follow(challengePrepareMenuAmount, IsInChallengePrepare());
    follow(stickerEditorMenuAmount, IsInStickerEditor());
    follow(badgeSelectMenuAmount, IsInBadgeSelect());
    follow(holidayMenuAmount, IsInHolidayMenu());
    follow(launcherInAmount, IsInLauncherSelect());
    follow(vantoHalloweenMenuAmount, IsInVantoHalloween());
}

void Game::MoveLateBlends() {
    float step = kBlendSpeed * unscaledDeltaTime();
    // This amount runs 0 to 1 on the way in and 1 to 2 on the way out, then wraps to 0. That tells
    // entering from leaving, which a plain 0 to 1 blend could not, and lets the scenery leave on
    // the other side.
    if (IsInSettings()) {
        settingsMenuAmount = Utils::MoveTowards(settingsMenuAmount, 1.0f, step, 1.0f);
    } else if (settingsMenuAmount != 0.0f) {
        settingsMenuAmount = Utils::MoveTowards(settingsMenuAmount, 2.0f, step, 1.0f);
        if (settingsMenuAmount >= 2.0f) settingsMenuAmount = 0.0f;
    }
    languageSettingsMenuAmount =
        Utils::MoveUnilateralTowards(languageSettingsMenuAmount, IsSelectingLanguage(), step, step);
    creditsSettingsMenuAmount = Utils::MoveUnilateralTowards(creditsSettingsMenuAmount, IsViewingCredits(), step, step);
    // The start-up view cuts away at once and blends out only once it has ended.
    startupCameraTransitionOutAmount =
        Utils::MoveUnilateralTowards(startupCameraTransitionOutAmount, !m_IsInStartupCamera, step, 1.0f);
    playerFadeAmount =
        Utils::MoveUnilateralTowards(playerFadeAmount, m_inGameMenuState != InGameMenuState::None, step, step);
}

void Game::UpdateSettingsScenery() {
    float s = settingsMenuAmount;
    if (settingsStuff) {
        // The scenery starts at x 10, rests at 0 when s is 1 and ends at -20 when s reaches 2.
        // Both branches give 0 at s = 1, so there is no jump between them.
        float x = s <= 1.0f ? kSettingsSlideIn * GetDistanceForTime(1.0f - s)
                            : kSettingsSlideOut * GetDistanceForTime(s - 1.0f);
        if (isTV && s > 1.0f) x = 0.0f;
        settingsStuff->SetLocalPosition(engine::Vec3(x, 0.0f, m_mainMenuCameraZOffset) + settingsTruckOffset());
        settingsStuff->SetActive(s > 0.0f);
    }
    // These follow the blends and not the menu state, so the objects stay visible while they slide
    // out.
    if (launcherMachine) launcherMachine->Owner().SetActive(launcherInAmount > 0.0f);
    if (holidayStuff) holidayStuff->SetActive(holidayMenuAmount > 0.0f);
    if (vantoHalloweenStuff) vantoHalloweenStuff->SetActive(vantoHalloweenMenuAmount > 0.0f);
    if (s > 0.0f) UpdateSettingsCanvases();
}

void Game::UpdateSettingsCanvases() {
    float l = languageSettingsMenuAmount;
    float c = creditsSettingsMenuAmount;
    auto g = GetDistanceForTimeHalfInverted;
    // The main page shrinks away in the first half of a page change and the new page grows in the second half.
    ScaleAndShow(settingsLanguageCanvas, g(Utils::Clamp01(2.0f * (l - 0.5f))));
    // The smaller of the two values wins, so opening either page shrinks the main one. At l = 0.25
    // the main page gets g(0.5) and the language page g(0); at l = 0.75 it is the other way round.
    ScaleAndShow(settingsMenuCanvas, g(std::fmin(Utils::Clamp01(1.0f - 2.0f * l), Utils::Clamp01(1.0f - 2.0f * c))));
    ScaleAndShow(settingsCreditsBack, g(Utils::Clamp01(2.0f * (c - 0.5f))));
    // The names already grow during the first half of the change, while the back button waits for
    // the second.
    ScaleAndShow(settingsCreditsNames, g(Utils::Clamp01(2.0f * c)));
    if (settingsCreditsStuff) settingsCreditsStuff->SetActive(c > 0.0f);
}

float Game::anySelectionMenuInAmount() const {
    // Folds the 0 to 2 run into a rise and a fall: 0.5 gives 0.5, 1 gives 1, 1.5 gives 0.5 and 2
    // gives 0.
    float settingsHump = 1.0f - std::fabs(1.0f - settingsMenuAmount);
    return Utils::Clamp01(characterSelectMenuAmount + worldSelectMenuAmount + stickerEditorMenuAmount +
                          badgeSelectMenuAmount + holidayMenuAmount + challengePrepareMenuAmount +
                          vantoHalloweenMenuAmount + settingsHump);
}

engine::Vec3 Game::GetScaleForInAmount(float inAmount) const {
    return mainButtons ? mainButtons->GetScaleForInAmount(inAmount) : engine::Vec3(inAmount);
}

// On TV the settings don't count: with only the settings fully open this gives 0 there and 1
// elsewhere.
float Game::anySelectionMenuWithCharacterInAmount() const {
    if (!isTV) return anySelectionMenuInAmount();
    return Utils::Clamp01(characterSelectMenuAmount + worldSelectMenuAmount + stickerEditorMenuAmount +
                          badgeSelectMenuAmount + holidayMenuAmount + challengePrepareMenuAmount +
                          vantoHalloweenMenuAmount);
}

float Game::worldPreviewAmonut() const { return Utils::Clamp01(worldSelectMenuAmount + challengePrepareMenuAmount); }

float Game::transitionBackTotal() const {
    float a = anySelectionMenuInAmount();
    // The prize machine fills only what the menus leave free, so the total can't pass 1: two
    // halves give 0.5 + 0.5 * 0.5 = 0.75.
    return a + (1.0f - a) * Utils::Clamp01(launcherInAmount);
}

float Game::levelBackAmount() const {
    if (transitionWithWorldAlreadyIn) return 0.0f;
    // Doubling the input brings the easing to its end at half the blend. A total of 0.25 gives 0.5
    // to the fourth power, or 0.0625.
    return Easing::QuarticIn(2.0f * transitionBackTotal());
}

float Game::GetDistanceForTimeHalf(float t) { return Easing::QuarticIn(t); }

// The mirror image of the curve above, fast at first and slow at the end: at t = 0.5 it gives
// 0.9375 where the other gives 0.0625.
float Game::GetDistanceForTimeHalfInverted(float t) { return Easing::QuarticOut(t); }

float Game::GetDistanceForTime(float t) { return Easing::QuarticInOut(t); }
