#include "game/game_types.h"

#include "engine/scene/type.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "game/world/world.h"

void RegisterGameTypes() {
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
    std::vector<std::pair<std::string, int>> worldNames;
    for (const WorldTypeName& w : kWorldTypeNames) worldNames.emplace_back(w.name, static_cast<int>(w.type));
    engine::SetEnumNames<WorldType>(worldNames);
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    r.Register<World>("World");
    r.Register<Game>("Game");
    r.Register<GlobalReferences>("GlobalReferences");
}
