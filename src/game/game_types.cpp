/*
 * Gives the engine the names of the menu states and registers the Game component.
 */
#include "game/game_types.h"

#include "engine/scene/type.h"
#include "game/game.h"

void RegisterGameTypes() {
    // The numbers are written out by hand, with the gaps at 9 and 11, so a new `MenuState` has to
    // be added here too.
    engine::SetEnumNames<MenuState>({{"Gameplay", 0},
                                     {"CharacterSelect", 1},
                                     {"Settings", 2},
                                     {"LauncherSelect", 3},
                                     {"Paused", 4},
                                     {"WorldSelect", 5},
                                     {"StickerEditor", 6},
                                     {"BadgeSelector", 7},
                                     {"HolidayMenu", 8},
                                     {"ChallengePrepare", 10},
                                     {"VantoHalloween", 12}});
    engine::TypeRegistry::Instance().Register<Game>("Game");
}
