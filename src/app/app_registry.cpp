#include "app/app_registry.h"

#include "engine/engine_types.h"
#include "publisher/publisher_types.h"

namespace app {

void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineTypes();
    RegisterPublisherTypes();
}

}  // namespace app
