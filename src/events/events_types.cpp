#include "events/events_types.h"

#include "collection/character_launcher_machine.h"
#include "engine/scene/type.h"
#include "events/holiday_menu.h"
#include "events/vanto_ad_manager.h"
#include "events/vanto_control.h"
#include "events/vanto_halloween_menu.h"
#include "game/game.h"
#include "ui/you_died_animator.h"

namespace {

// The title logo is the edition controller's: a language picked in the settings dresses it anew.
void TitleLogoFollowsLanguage() {
    Game* game = Game::Instance();
    if (game && game->vantoControl) game->vantoControl->ChangeLogo();
}

}  // namespace

void RegisterEventsTypes() {
    engine::SetEnumNames<HolidayMenu::HolidayType>(
        {{"NONE", 0}, {"CHRISTMAS", 1}, {"CHINESENEWYEAR", 2}, {"JANPANHOLIDAY", 3}});
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    r.Register<HolidayMenu>("HolidayMenu");
    r.Register<VantoHalloweenMenu>("VantoHalloweenMenu");
    r.Register<VantoAdManager>("VantoAdManager");
    r.Register<VantoControl>("VantoControl");
    LanguageChangeButton::titleLogoFollowsLanguage = TitleLogoFollowsLanguage;
    CharacterLauncherMachine::availability = {
        [](std::string_view name) { return VantoControl::isExclusionCharacterName(name); },
        VantoControl::isDontGachaAndUpsellCharacter, &VantoControl::CNYLaunchIndex};
}
