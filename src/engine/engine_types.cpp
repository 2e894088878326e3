#include "engine/engine_types.h"

#include "engine/assets/template.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"

namespace engine {

void RegisterEngineTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    r.Register<SceneObject>("SceneObject");
    r.Register<Template>("Template");
}

}  // namespace engine
