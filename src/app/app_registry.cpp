/*
 * Makes the types and layer names of the whole program known to the engine at start-up. One
 * function calls each library's own registration in turn, then hands the engine the index and name
 * of each entry in kProjectLayers. StartEngine runs it first, ahead of opening the store, loading
 * settings and asking for a scene.
 */
#include "app/app_registry.h"

#include "collection/collection_types.h"
#include "engine/engine_types.h"
#include "engine/scene/layers.h"
#include "events/events_types.h"
#include "foundation/foundation_types.h"
#include "foundation/layers.h"
#include "game/game_types.h"
#include "game/world/world_types.h"
#include "gameplay/gameplay_types.h"
#include "level/level_types.h"
#include "level/obstacles/obstacle_types.h"
#include "level/traffic/traffic_types.h"
#include "presentation/camera/media_types.h"
#include "presentation/presentation_types.h"
#include "publisher/analytics/analytics_types.h"
#include "publisher/publisher_types.h"
#include "standins/stand_ins.h"
#include "ui/text/text_types.h"
#include "ui/ui_types.h"

namespace app {

void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    // Set before the calls below, so a second call, even one made from inside a registration,
    // returns at once.
    done = true;
    // Each library registers its own, from the engine up to the controller.
    engine::RegisterEngineTypes();
    RegisterFoundationTypes();
    RegisterAnalyticsTypes();
    RegisterTextTypes();
    RegisterMediaTypes();
    RegisterWorldTypes();
    gameplay::RegisterGameplayTypes();
    RegisterLevelTypes();
    RegisterObstacleTypes();
    RegisterTrafficTypes();
    RegisterPresentationTypes();
    RegisterUiTypes();
    RegisterCollectionTypes();
    RegisterPublisherTypes();
    RegisterEventsTypes();
    standins::RegisterStandInTypes();
    RegisterGameTypes();
    // Templates name layers, so the names come before any asset loads.
    for (const ProjectLayer& layer : kProjectLayers) engine::Layers::SetName(layer.index, std::string(layer.name));
}

}  // namespace app
