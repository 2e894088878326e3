#include "app/app_registry.h"

#include "engine/engine_types.h"
#include "ui/ui_types.h"

namespace app {

void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineTypes();
    RegisterUiTypes();
}

}  // namespace app
