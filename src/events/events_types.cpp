/*
 * Connects the event components to the rest of the game. RegisterEventsTypes first names the enum
 * values and component types for the engine, then fills static hooks on the turntable, the
 * launcher machine, the end-of-run menu, the world menu and the language button, so that those
 * classes can ask about events through the hooks. The hooks that need the game, its edition
 * controller or an event's singleton look it up when they are called, not when they are installed.
 * Registration can therefore come before any of these exist, and a hook called too early falls
 * back to a default answer or does nothing.
 */
#include "events/events_types.h"

#include "collection/character_launcher_machine.h"
#include "collection/character_turn_table.h"
#include "engine/scene/type.h"
#include "events/end_of_run_adverts.h"
#include "events/halloween/vanto_halloween_manager.h"
#include "events/holiday_menu.h"
#include "events/vanto_activity_control.h"
#include "events/vanto_activity_end_view.h"
#include "events/vanto_ad_manager.h"
#include "events/vanto_control.h"
#include "events/vanto_halloween_menu.h"
#include "events/vanto_holiday_entrance.h"
#include "events/vanto_mission_display.h"
#include "events/vanto_new_world_entrance.h"
#include "game/game.h"
#include "ui/main_buttons.h"
#include "ui/world_select_menu.h"
#include "ui/you_died_animator.h"

namespace {

// The title logo is the edition controller's: a language picked in the settings dresses it anew.
void TitleLogoFollowsLanguage() {
    Game* game = Game::Instance();
    if (game && game->vantoControl) game->vantoControl->ChangeLogo();
}

// The game's edition controller; before there is one, the built-in dates and switches.
const VantoControl& Control() {
    // Built once, on the first call, and shared by later calls without a controller. The answer
    // can change from this object to the game's controller between two calls, so callers ask again
    // each time instead of keeping the reference.
    static const VantoControl builtIn;
    Game* game = Game::Instance();
    return game && game->vantoControl ? *game->vantoControl : builtIn;
}

void TurntableFollowsTheEvents() {
    CharacterTurnTable::EventRules& rules = CharacterTurnTable::eventRules;
    rules.isActivityRunning = [] { return Control().isActiveActivity; };
    rules.isActivityOver = [] { return Control().isAfterActivity(); };
    rules.isActivityCharacter = [](std::string_view name) { return VantoControl::isExclusionCharacterName(name); };
    rules.isHidden = [](std::string_view name) {
        return Control().isShowCharacter(name, Control().halloweenHolidayDate);
    };
    rules.isSortedFirst = [](std::string_view name) {
        return Control().isSortCharacter(name, Control().halloweenHolidayDate);
    };
    // Only the end of the holiday is tested here, not its start.
    rules.isHalloweenSetOnSale = [](std::string_view name) {
        return Control().isExclusionCharacter(name) && !Control().isAfterHoliday(Control().halloweenHolidayDate);
    };
    // The turntable's button on a character of the Halloween set opens the event's menu, which sells its slices.
    rules.openHalloweenShop = [] {
        if (Game* game = Game::Instance()) game->SetIsInVantoHalloween(true);
    };
    rules.hasHalloweenShop = [] {
        Game* game = Game::Instance();
        return game && game->vantoHalloweenMenu;
    };
    // Rarity 3 takes the rare list, 2 the uncommon one, and any other number, such as 0 or 1, the
    // plain list, so the answer is never null. The pointer leads into the controller's own array
    // and is good only as long as that controller lives.
    rules.presentPrices = [](int32_t rarity) -> const std::array<int32_t, 8>* {
        const VantoControl& c = Control();
        if (rarity == 3) return &c.activityPresentPriceRare;
        if (rarity == 2) return &c.activityPresentPriceUncommon;
        return &c.activityPresentPrice;
    };
}

// The end-of-run menu hands the activity world's end to the activity's own view.
void EndOfRunFollowsTheActivity() {
    MainButtonsActivityEndView& view = MainButtons::activityEndView;
    // Both conditions are needed: with the activity's window open but another world played, the
    // usual end screen stays.
    view.replacesEndScreen = [] {
        return VantoActivityControl::IsWindowOpen() && VantoActivityControl::InActivityWorld();
    };
    view.isReviveScreenOpen = [] { return VantoActivityControl::Instance().isActivedReviveMenu(); };
    view.refresh = [] { VantoActivityControl::Instance().RefreshActivityEndView(); };
    // The end view can be missing. The refresh is then skipped, as is the revive counter's below.
    view.refreshSpecialButtons = [](bool isShow, float scaleInAmount) {
        if (VantoActivityEndView* end = VantoActivityControl::Instance().EndView())
            end->RefreshSpecialButtons(isShow, scaleInAmount);
    };
    view.updateReviveMenuCounter = [] {
        if (VantoActivityEndView* end = VantoActivityControl::Instance().EndView()) end->updateReviveMenuCounter();
    };
    WorldSelectMenu::worldAccepted = [] { VantoActivityControl::Instance().restart(); };
}

// The end-of-run menu offers the holiday calendar by the calendar's own rule, with the time until its next gift.
void EndOfRunOffersTheHolidayCalendar() {
    MainButtonsHolidayGift& gift = MainButtons::holidayGift;
    // These four need no null check, because HolidayMenu::Instance() answers with an empty
    // calendar when the scene's own has not registered itself.
    gift.isActionable = [] { return HolidayMenu::Instance().IsActionable(); };
    gift.isReady = [] { return HolidayMenu::Instance().IsReady(); };
    gift.secondsUntilNextGift = [] { return HolidayMenu::Instance().SecondsUntilNextGift(); };
    gift.open = [] { HolidayMenu::Instance().gotoHoliday(); };
}

}  // namespace

void RegisterEventsTypes() {
    // HolidayMenu also sends these names as the keys of its analytics events, so renaming one
    // changes what is reported.
    engine::SetEnumNames<HolidayMenu::HolidayType>(
        {{"NONE", 0}, {"CHRISTMAS", 1}, {"CHINESENEWYEAR", 2}, {"JANPANHOLIDAY", 3}});
    engine::SetEnumNames<HolidayMenu::GiftType>({{"COIN", 0}, {"LAUNCHER", 1}});
    // The numbers matter beyond the names: addStepCount uses a kind's number as its place among a
    // day's five missions, so Gacha must stay 3 while its mission is the fourth of the day.
    engine::SetEnumNames<MissionItemBase::MissionSaveType>(
        {{"Daily", 0}, {"Coins", 1}, {"Revive", 2}, {"Gacha", 3}, {"Distance", 4}});
    engine::SetEnumNames<MissionItemBase::IconType>({{"Points", 0}, {"Items", 1}});
    engine::SetEnumNames<MissionRewardInfo::RewardType>({{"Points", 0}, {"Clothes", 1}, {"Badge", 2}, {"Coin", 3}});
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    r.Register<HolidayMenu>("HolidayMenu");
    r.Register<VantoHolidayEntrance>("VantoHolidayEntrance");
    r.Register<VantoHalloweenMenu>("VantoHalloweenMenu");
    r.Register<MissionItem>("MissionItem");
    r.Register<MissionProperty>("MissionProperty");
    r.Register<VantoAdManager>("VantoAdManager");
    r.Register<VantoControl>("VantoControl");
    r.Register<VantoActivityEndView>("VantoActivityEndView");
    r.Register<VantoMissionDisplay>("VantoMissionDisplay");
    r.Register<VantoNewWorldEntrance>("VantoNewWorldEntrance");
    LanguageChangeButton::titleLogoFollowsLanguage = TitleLogoFollowsLanguage;
    // The last entry is an address, not a value: the pick that HolidayMenu::GiveGift stores much
    // later is still seen through it.
    CharacterLauncherMachine::availability = {
        [](std::string_view name) { return VantoControl::isExclusionCharacterName(name); },
        VantoControl::isDontGachaAndUpsellCharacter, &VantoControl::CNYLaunchIndex};
    TurntableFollowsTheEvents();
    EndOfRunFollowsTheActivity();
    EndOfRunOffersTheHolidayCalendar();
    InstallEndOfRunAdverts();
    // The end-of-run menu plays an interstitial only when the pacing rules allow one.
    MainButtons::adverts.canShowInterstitial = [] {
        // Without a game the answer is no.
        Game* game = Game::Instance();
        return game && game->adPrefs.CanShowInterstitial();
    };
}
