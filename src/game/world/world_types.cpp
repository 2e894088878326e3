/*
 * Makes the world assets known to the engine: it names the world types, registers the two asset
 * classes and gives the camera its field-of-view scale for the device.
 */
#include "game/world/world_types.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/type.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "game/world/world_type.h"
#include "presentation/camera/main_camera.h"

namespace {

// The table holds the field-of-view scales of the devices that need one, for the camera below it.
float DeviceFovScale() {
    GlobalReferences* refs = GlobalReferences::Instance();
    // The tablet is asked about first, so it wins if both flags are set. Other devices get 1,
    // which leaves a scaled value unchanged.
    if (Game::isTablet) return refs->tabletFovScale;
    if (Game::isTV) return refs->tvFovScale;
    return 1.0f;
}

}  // namespace

void RegisterWorldTypes() {
    std::vector<std::pair<std::string, int>> worldNames;
    for (const WorldTypeName& w : kWorldTypeNames) worldNames.emplace_back(w.name, static_cast<int>(w.type));
    engine::SetEnumNames<WorldType>(worldNames);
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    r.Register<World>("World");
    r.Register<GlobalReferences>("GlobalReferences");
    FieldOfViewSetter::deviceFovScale = DeviceFovScale;
}
