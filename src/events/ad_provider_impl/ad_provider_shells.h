#pragma once

#include "events/wendle_ads.h"

// Two advert networks the game was once wired for and no longer registers: every question answers no and every
// request does nothing, but what either reports still reaches the listeners the facade gave it.

/// Forwards what it reports to the rewarded listener only; it keeps no interstitial listener.
class AdProvider_AdNetwork final : public WendleAds::AdProvider {
public:
    void SetIncentivisedDisplayListener(WendleAds::AdListener listener) override {
        RewardedVideoCallback = std::move(listener);
    }
    std::string GetProviderName() const override { return "AdNetwork"; }

    void AdCallback(const std::string& state, const std::string& tag) {
        if (RewardedVideoCallback) RewardedVideoCallback(state, tag);
    }

private:
    WendleAds::AdListener RewardedVideoCallback;
};

class AdProvider_Mediator final : public WendleAds::AdProvider {
public:
    void SetIncentivisedDisplayListener(WendleAds::AdListener listener) override {
        RewardedVideoCallback = std::move(listener);
    }
    void SetInterstitialDisplayListener(WendleAds::AdListener listener) override {
        InterstitialAdCallback = std::move(listener);
    }
    std::string GetProviderName() const override { return "Mediator"; }

    void OnRewardedVideo(const std::string& state, const std::string& tag) {
        if (RewardedVideoCallback) RewardedVideoCallback(state, tag);
    }
    void OnInterstitial(const std::string& state, const std::string& tag) {
        if (InterstitialAdCallback) InterstitialAdCallback(state, tag);
    }

private:
    WendleAds::AdListener RewardedVideoCallback, InterstitialAdCallback;
};
