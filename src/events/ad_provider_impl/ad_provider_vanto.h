#pragma once

#include "events/wendle_ads.h"

/// The game's own phone activity showing the publisher's adverts directly, without the SDK's wiring. It is not
/// registered: the SDK's provider stands in its place. An open advert is polled every frame until it succeeds or fails;
/// what it reports goes to the listener of the kind that is open, and to nobody while none is.
class AdProvider_Vanto final : public WendleAds::AdProvider {
public:
    enum class AdType { None = 0, Rewarded = 1, Interstitial = 2 };
    static constexpr const char* kActivityClass = "com.qorvex.wendlejinks.WendleJinksActivity";

    void Update() override;
    void SetIncentivisedDisplayListener(WendleAds::AdListener listener) override {
        RewardedVideoCallback = std::move(listener);
    }
    bool IsIncentivisedAvailable() override;
    void ShowIncentivised() override;
    void SetInterstitialDisplayListener(WendleAds::AdListener listener) override {
        InterstitialCallback = std::move(listener);
    }
    bool IsInterstitialAvailable() override;
    void ShowInterstitial() override;
    std::string GetProviderName() const override { return "Vanto"; }

    AdType OpenAdType() const { return mAdType; }

private:
    /// Whether the activity's instance exists; looked up once and kept.
    static bool HasActivity();
    static bool Ask(const char* method);
    void Report(std::string_view state);
    bool Display(const char* method, const char* displaying, AdType type);

    WendleAds::AdListener RewardedVideoCallback, InterstitialCallback;
    AdType mAdType = AdType::None;
};
