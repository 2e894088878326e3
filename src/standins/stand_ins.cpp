#include "standins/stand_ins.h"

#include "engine/platform/log.h"
#include "engine/platform/native_bridge.h"
#include "engine/scene/type.h"
#include "standins/advert_card.h"

namespace standins {

std::shared_ptr<AnalyticsStandIn> InstallStandIns(engine::NativeBridge& bridge, const StandInSettings& settings) {
    if (settings.Has("gameSdk")) InstallGameSdkStandIn(bridge, settings);
    if (settings.Has("advertising")) InstallAdvertStandIn(bridge, settings);
    if (settings.Has("audioAdvert")) InstallAudioAdvertStandIn(bridge, settings);
    if (settings.gameServices) InstallGameServicesStandIn(bridge, *settings.gameServices);
    if (settings.Has("antiAddiction")) InstallAntiAddictionStandIn(bridge);
    if (settings.loyalty) InstallLoyaltyStandIn(bridge, *settings.loyalty);
    if (settings.community) InstallCommunityStandIn(bridge, *settings.community);
    if (settings.Has("storeReview")) InstallStoreReviewStandIn(bridge);
    // No setting leaves this one out.
    InstallRemoteSettingsStandIn(bridge, settings);
    return settings.Has("analytics") ? AnalyticsStandIn::Install(bridge, settings) : nullptr;
}

void InstallStoreReviewStandIn(engine::NativeBridge& bridge) {
    engine::NativeStandIn review;
    // The empty value goes back at once, so the caller learns nothing about whether a review was
    // given.
    review.StaticMethod("requestReview", [](const engine::NativeArgs&, engine::NativeBridge&) {
        engine::Log::Info("[store review stand-in] the store would ask the player for a review now");
        return engine::NativeValue();
    });
    bridge.RegisterClass("platform.StoreReview", std::move(review));
}

void RegisterStandInTypes() { engine::TypeRegistry::Instance().Register<AdvertCard>("StandInAdvertCard"); }

}  // namespace standins
