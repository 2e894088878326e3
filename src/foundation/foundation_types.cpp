/*
 * Hands the type registry four components, each under its class name as text; two are inert and
 * serve only authored objects that carry them.
 */
#include "foundation/foundation_types.h"

#include "engine/scene/type.h"
#include "foundation/coroutine_util.h"
#include "foundation/destroy_after_time.h"
#include "foundation/inert_components.h"

void RegisterFoundationTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    r.Register<CoroutineUtil>("CoroutineUtil");
    r.Register<DestroyAfterTime>("DestroyAfterTime");
    r.Register<TestFont>("TestFont");
    r.Register<UploadCanvasPositioner>("UploadCanvasPositioner");
}
