#include "foundation/foundation_types.h"

#include "engine/scene/type.h"
#include "foundation/coroutine_util.h"

void RegisterFoundationTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    r.Register<CoroutineUtil>("CoroutineUtil");
}
