/*
 * Relays availability questions and show requests to the advert controller, and passes the states
 * it reports back to the listener for that kind of advert, tagged with this provider's name.
 */
#include "events/ad_provider_impl/ad_provider_vanto_orbis_plugin.h"

#include "events/vanto_control.h"

void AdProvider_Vanto_OrbisPlugin::Initialise() {
    // The delegates capture this provider, so it must outlive their use. They read the listener at
    // each call, so one set or replaced after Initialise still hears later states.
    VantoControl::vantoInterstitialAdDelegate = [this](const std::string& state) {
        if (RewardedInterstitialCallback) RewardedInterstitialCallback(state, kName);
    };
    VantoControl::vantoRewardVideoDelegate = [this](const std::string& state) {
        if (RewardedVideoCallback) RewardedVideoCallback(state, kName);
    };
}

void AdProvider_Vanto_OrbisPlugin::SetIncentivisedDisplayListener(WendleAds::AdListener listener) {
    RewardedVideoCallback = std::move(listener);
}

void AdProvider_Vanto_OrbisPlugin::SetInterstitialDisplayListener(WendleAds::AdListener listener) {
    RewardedInterstitialCallback = std::move(listener);
}

bool AdProvider_Vanto_OrbisPlugin::IsIncentivisedAvailable() { return VantoControl::VideoIsReady(); }
void AdProvider_Vanto_OrbisPlugin::ShowIncentivised() { VantoControl::ShowVideo(); }
bool AdProvider_Vanto_OrbisPlugin::IsInterstitialAvailable() { return VantoControl::InterstitialIsReady(); }
void AdProvider_Vanto_OrbisPlugin::ShowInterstitial() { VantoControl::ShowInterstitial(); }
