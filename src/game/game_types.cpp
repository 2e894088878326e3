#include "game/game_types.h"

#include "engine/scene/type.h"
#include "game/world.h"

void RegisterGameTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    r.Register<World>("World");
}
