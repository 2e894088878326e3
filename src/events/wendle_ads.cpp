/*
 * Fans the game's advert calls out to the registered providers and brings their reports back to
 * one listener of each kind. All of it works on the single Facade behind State(), built on first
 * use. Providers are registered first, then Initialise starts them and connects the forwarders,
 * and Update drives them from then on. Show calls stop at the first provider that is ready, while
 * fetches, promos and the test suite go to more than one.
 */
#include "events/wendle_ads.h"

#include <algorithm>

#include "engine/platform/log.h"

void WendleAds::RegisterProvider(std::shared_ptr<AdProvider> provider) {
    Facade& f = State();
    if (f.initialised)
        engine::Log::Error(
            "Trying to register AdProvider {} but the ad service has already been initalised. Registration will "
            "continue, but you will have to initalise the provider yourself.",
            provider->GetProviderName());
    // Compares pointers, not names: two separate providers with the same name are both accepted.
    if (std::ranges::find(f.providers, provider) != f.providers.end()) {
        engine::Log::Error("Trying to register AdProvider {} multiple times", provider->GetProviderName());
        return;
    }
    f.providers.push_back(std::move(provider));
}

void WendleAds::Initialise() {
    Facade& f = State();
    for (auto& p : f.providers) {
        p->Initialise();
        // Providers get the forwarders, not the listeners themselves. A forwarder looks up the
        // listener at each report, so one installed or replaced after this still hears everything
        // that follows.
        p->SetIncentivisedDisplayListener(&ForwardIncentivised);
        p->SetInterstitialDisplayListener(&ForwardInterstitial);
    }
    f.initialised = true;
}

void WendleAds::Update() {
    // A provider's update may report an advert and so reach a listener that registers nothing; the list holds.
    for (auto& p : State().providers) p->Update();
}

void WendleAds::SetIncentivisedDisplayListener(AdListener listener) {
    State().incentivisedListener = std::move(listener);
}

void WendleAds::SetInterstitialDisplayListener(AdListener listener) {
    State().interstitialListener = std::move(listener);
}

bool WendleAds::IsIncentivisedAvailable() {
    return std::ranges::any_of(State().providers, [](auto& p) { return p->IsIncentivisedAvailable(); });
}

bool WendleAds::ShowIncentivised() {
    for (auto& p : State().providers)
        if (p->IsIncentivisedAvailable()) {
            // True means that a provider was asked to show its advert; how that went arrives later
            // through the listener.
            p->ShowIncentivised();
            return true;
        }
    return false;
}

void WendleAds::FetchIncentivised() {
    for (auto& p : State().providers) p->FetchIncentivised();
}

bool WendleAds::IsInterstitialAvailable() {
    return std::ranges::any_of(State().providers, [](auto& p) { return p->IsInterstitialAvailable(); });
}

bool WendleAds::ShowInterstitial() {
    for (auto& p : State().providers)
        if (p->IsInterstitialAvailable()) {
            p->ShowInterstitial();
            return true;
        }
    return false;
}

void WendleAds::FetchInterstitial() {
    for (auto& p : State().providers) p->FetchInterstitial();
}

bool WendleAds::IsPromoAvailable(const std::string& name) {
    if (std::ranges::any_of(State().providers, [&](auto& p) { return p->IsPromoAvailable(name); })) return true;
    engine::Log::Info("Ad Prefs promo '{}' not available", name);
    return false;
}

void WendleAds::ShowPromo(const std::string& name) {
    // There is no stop at the first match: if two providers offer the same name, both are told to
    // show it.
    for (auto& p : State().providers)
        if (p->IsPromoAvailable(name)) p->ShowPromo(name);
}

void WendleAds::TestSuite() {
    for (auto& p : State().providers) p->TestSuite();
}

void WendleAds::ForwardIncentivised(const std::string& adState, const std::string& adTag) {
    // A report that comes while no listener is set is dropped, so an empty listener switches
    // reports off.
    if (State().incentivisedListener) State().incentivisedListener(adState, adTag);
}

void WendleAds::ForwardInterstitial(const std::string& adState, const std::string& adTag) {
    if (State().interstitialListener) State().interstitialListener(adState, adTag);
}
