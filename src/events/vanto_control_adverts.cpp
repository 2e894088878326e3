// The edition controller's side of the advertising SDK: each format's events become the advert states that the
// facade's live provider hands to the game, and every failure or close loads the next advert of that format.
#include <fmt/format.h>

#include "engine/platform/log.h"
#include "events/vanto_control.h"
#include "events/wendle_ads.h"
#include "publisher/vadz/vanto_kz3_vadz.h"

using namespace Vanto::VADZ;

namespace {

constexpr std::string_view kResumePlacement = "application_resume";

void Log(std::string_view text) { engine::Log::Info("{}{}", VantoKz3Vadz::TAG, text); }

void Received(std::string_view kind, std::string_view event) {
    Log(fmt::format("Handle{}Ad{}Event event received", kind, event));
}

void Received(std::string_view kind, std::string_view event, const VantoKz3AdError& error) {
    Log(fmt::format("Handle{}Ad{}Event event received with error: {} {}", kind, event, error.code, error.message));
}

void Reload(VantoKz3AdBase& ad, std::string_view name) {
    Log(fmt::format("{} LoadAd...", name));
    ad.LoadAd();
}

void Tell(const std::function<void(const std::string&)>& delegate, std::string_view state) {
    if (delegate) delegate(std::string(state));
}

/// Adds a handler and remembers how to take it off again.
template <class E, class H>
void Subscribe(std::vector<std::function<void()>>& removers, E& event, H handler) {
    int id = event.Add(std::move(handler));
    removers.push_back([&event, id] { event.Remove(id); });
}

}  // namespace

VantoControl::AdvertSubscriptions::~AdvertSubscriptions() {
    for (auto& remove : removers) remove();
}

void VantoControl::RequestAppOpenAds() {
    Log("RequestAppOpenAds...");
    VantoKz3AppOpenAd& ad = VantoKz3AppOpenAd::Helper();
    auto& r = adverts.removers;
    static constexpr std::string_view kind = "AppOpen", name = "VantoKz3AppOpenAd";
    Subscribe(r, VantoKz3VadzCallback::appEnteredForeground, [&ad] {
        Log(": The game has entered the foreground");
        if (ad.IsLoaded()) ad.ShowAd(kResumePlacement);
    });
    Subscribe(r, ad.loaded, [](VantoKz3AdBase&) { Received(kind, "Loaded"); });
    Subscribe(r, ad.loadFailed, [](VantoKz3AdBase& a, const VantoKz3AdError& e) {
        Received(kind, "LoadFailed", e);
        Reload(a, name);
    });
    Subscribe(r, ad.opened, [](VantoKz3AdBase&) { Received(kind, "Opened"); });
    Subscribe(r, ad.openFailed, [](VantoKz3AdBase& a, const VantoKz3AdError& e) {
        Received(kind, "OpenFailed", e);
        Reload(a, name);
    });
    Subscribe(r, ad.closed, [](VantoKz3AdBase& a) {
        Received(kind, "Closed");
        Reload(a, name);
    });
    ad.LoadAd();
}

void VantoControl::RequestInterstitialAds() {
    Log("RequestInterstitialAds...");
    VantoKz3InterstitialAd& ad = VantoKz3InterstitialAd::Helper();
    auto& r = adverts.removers;
    static constexpr std::string_view kind = "Interstitial", name = "VantoKz3InterstitialAd";
    auto tell = [](std::string_view state) { Tell(vantoInterstitialAdDelegate, state); };
    Subscribe(r, ad.loaded, [tell](VantoKz3AdBase&) {
        Received(kind, "Loaded");
        tell(WendleAds::AVAILABLE);
    });
    Subscribe(r, ad.loadFailed, [tell](VantoKz3AdBase& a, const VantoKz3AdError& e) {
        Received(kind, "LoadFailed", e);
        tell(WendleAds::FETCH_FAILED);
        Reload(a, name);
    });
    Subscribe(r, ad.opened, [tell](VantoKz3AdBase&) {
        Received(kind, "Opened");
        tell(WendleAds::SHOW);
    });
    Subscribe(r, ad.openFailed, [tell](VantoKz3AdBase& a, const VantoKz3AdError& e) {
        Received(kind, "OpenFailed", e);
        tell(WendleAds::SHOW_FAILED);
        Reload(a, name);
    });
    Subscribe(r, ad.closed, [tell](VantoKz3AdBase& a) {
        Received(kind, "Closed");
        tell(WendleAds::HIDE);
        Reload(a, name);
    });
    ad.LoadAd();
}

void VantoControl::RequestRewardedAds() {
    Log("RequestRewardedAds...");
    VantoKz3RewardAd& ad = VantoKz3RewardAd::Helper();
    auto& r = adverts.removers;
    static constexpr std::string_view kind = "Rewarded", name = "VantoKz3RewardAd";
    auto tell = [](std::string_view state) { Tell(vantoRewardVideoDelegate, state); };
    Subscribe(r, ad.loaded, [tell](VantoKz3AdBase&) {
        Received(kind, "Loaded");
        tell(WendleAds::AVAILABLE);
    });
    Subscribe(r, ad.loadFailed, [tell](VantoKz3AdBase& a, const VantoKz3AdError& e) {
        Received(kind, "LoadFailed", e);
        tell(WendleAds::FETCH_FAILED);
        Reload(a, name);
    });
    Subscribe(r, ad.opened, [tell](VantoKz3AdBase&) {
        Received(kind, "Opened");
        isReward = false;
        tell(WendleAds::SHOW);
    });
    Subscribe(r, ad.openFailed, [tell](VantoKz3AdBase& a, const VantoKz3AdError& e) {
        Received(kind, "OpenFailed", e);
        tell(WendleAds::SHOW_FAILED);
        Reload(a, name);
    });
    Subscribe(r, ad.closed, [tell](VantoKz3AdBase& a) {
        Received(kind, "Closed");
        tell(isReward ? WendleAds::INCENTIVIZED_RESULT_COMPLETE : WendleAds::HIDE);
        Reload(a, name);
    });
    Subscribe(r, ad.earned, [](VantoKz3AdBase&) {
        Received(kind, "Earned");
        isReward = true;
    });
    ad.LoadAd();
}

bool VantoControl::InterstitialIsReady() { return VantoKz3InterstitialAd::Helper().IsLoaded(); }

void VantoControl::ShowInterstitial() {
    Log("Vanto show interstitial");
    VantoKz3InterstitialAd::Helper().ShowAd();
}

bool VantoControl::VideoIsReady() { return VantoKz3RewardAd::Helper().IsLoaded(); }

void VantoControl::ShowVideo() {
    Log("Vanto show video");
    isReward = false;
    VantoKz3RewardAd::Helper().ShowAd();
}
