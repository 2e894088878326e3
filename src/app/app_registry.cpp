#include "app/app_registry.h"

#include "engine/engine_types.h"
#include "game/game_types.h"

namespace app {

void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineTypes();
    RegisterGameTypes();
}

}  // namespace app
