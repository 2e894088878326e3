/*
 * Enters the service types in the engine's shared type registry, each under its class name without
 * the namespace. The names are plain strings, so renaming a class does not change its entry.
 */
#include "publisher/analytics/analytics_types.h"

#include "engine/scene/type.h"
#include "publisher/bridges/vanto_kz3_sdk.h"
#include "publisher/bridges/vanto_kz3_settings.h"
#include "publisher/net/vanto_request_manager.h"
#include "publisher/net/vanto_request_sync_queue.h"

void RegisterAnalyticsTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    r.Register<Vanto::Net::VantoRequestManager>("VantoRequestManager");
    r.Register<Vanto::Net::VantoRequestSyncQueue>("VantoRequestSyncQueue");
    r.Register<VantoKz3SDK>("VantoKz3SDK");
    r.Register<VantoKz3SettingsData>("VantoKz3SettingsData");
    r.Register<VantoKz3Settings>("VantoKz3Settings");
}
