#include "publisher/publisher_types.h"

#include "engine/scene/type.h"
#include "publisher/vanto_community_sdk_manager.h"

void RegisterPublisherTypes() {
    engine::TypeRegistry::Instance().Register<VantoCommunitySDKManager>("VantoCommunitySDKManager");
}
