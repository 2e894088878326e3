#pragma once

#include "events/wendle_ads.h"

/// The publisher's advertising SDK, as the edition controller wires it: it relays the controller's advert states
/// and asks the controller for its rewarded advert and interstitial. The controller reloads an advert by itself
/// after every close or failure, so fetching here does nothing.
class AdProvider_Vanto_OrbisPlugin final : public WendleAds::AdProvider {
public:
    static constexpr const char* kName = "Vanto_OrbisPlugin";

    void Initialise() override;
    void SetIncentivisedDisplayListener(WendleAds::AdListener listener) override;
    bool IsIncentivisedAvailable() override;
    void ShowIncentivised() override;
    void SetInterstitialDisplayListener(WendleAds::AdListener listener) override;
    bool IsInterstitialAvailable() override;
    void ShowInterstitial() override;
    std::string GetProviderName() const override { return kName; }

private:
    WendleAds::AdListener RewardedVideoCallback, RewardedInterstitialCallback;
};
