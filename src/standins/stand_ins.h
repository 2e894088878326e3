#pragma once

#include <memory>

#include "standins/analytics_stand_in.h"
#include "standins/stand_in_settings.h"

namespace engine {
class NativeBridge;
}

namespace standins {

/// Installs a stand-in for every SDK the settings do not leave out: the publisher's game SDK with its utilities
/// and user centre, the advertising SDK, the analytics and the audio adverts, the engine's remote settings, and
/// the platform's game services where the settings describe them. A stand-in left out is as if that SDK
/// were missing from the build: every call to it is skipped with a warning. Returns the analytics record, or
/// nullptr when analytics is left out.
std::shared_ptr<AnalyticsStandIn> InstallStandIns(engine::NativeBridge& bridge, const StandInSettings& settings);

void InstallGameSdkStandIn(engine::NativeBridge& bridge, const StandInSettings& settings);
void InstallAdvertStandIn(engine::NativeBridge& bridge, const StandInSettings& settings);
void InstallAudioAdvertStandIn(engine::NativeBridge& bridge, const StandInSettings& settings);
/// The platform's game services: installed only where the settings describe them, since a device may have none.
void InstallGameServicesStandIn(engine::NativeBridge& bridge, const GameServicesSettings& settings);
/// The anti-addiction SDK: it starts, certifies every account as a player of age and accepts online and offline.
void InstallAntiAddictionStandIn(engine::NativeBridge& bridge);
/// The loyalty and community services: installed only where the settings describe them.
void InstallLoyaltyStandIn(engine::NativeBridge& bridge, const LoyaltySettings& settings);
void InstallCommunityStandIn(engine::NativeBridge& bridge, const CommunitySettings& settings);
/// The store's review prompt: a line in the log where the phone would show it.
void InstallStoreReviewStandIn(engine::NativeBridge& bridge);
void InstallRemoteSettingsStandIn(engine::NativeBridge& bridge, const StandInSettings& settings);

void RegisterStandInTypes();

}  // namespace standins
