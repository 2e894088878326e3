#include "app/app_registry.h"

#include "engine/engine_types.h"
#include "gameplay/figure.h"

namespace app {

void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineTypes();
    gameplay::RegisterGameplayTypes();
}

}  // namespace app
