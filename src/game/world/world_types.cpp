#include "game/world/world_types.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/type.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "game/world/world_type.h"

void RegisterWorldTypes() {
    std::vector<std::pair<std::string, int>> worldNames;
    for (const WorldTypeName& w : kWorldTypeNames) worldNames.emplace_back(w.name, static_cast<int>(w.type));
    engine::SetEnumNames<WorldType>(worldNames);
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    r.Register<World>("World");
    r.Register<GlobalReferences>("GlobalReferences");
}
