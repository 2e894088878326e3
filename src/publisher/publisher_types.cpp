#include "publisher/publisher_types.h"

#include "engine/scene/type.h"
#include "publisher/async/vanto_async.h"
#include "publisher/async/vanto_queues.h"
#include "publisher/net/vanto_request_manager.h"
#include "publisher/net/vanto_request_sync_queue.h"
#include "publisher/vanto_community_sdk_manager.h"

void RegisterPublisherTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    r.Register<VantoCommunitySDKManager>("VantoCommunitySDKManager");
    r.Register<Vanto::Net::VantoRequestManager>("VantoRequestManager");
    r.Register<Vanto::Net::VantoRequestSyncQueue>("VantoRequestSyncQueue");
    r.Register<Vanto::Async::VantoQueueManager>("VantoQueueManager");
    r.Register<Vanto::Async::VantoSyncQueue>("VantoSyncQueue");
    r.Register<Vanto::Async::VantoAsyncQueue>("VantoAsyncQueue");
}
