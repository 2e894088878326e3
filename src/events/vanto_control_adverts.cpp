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

/// Adds a handler and remembers how to take it off again.
template <class E, class H>
void Subscribe(std::vector<std::function<void()>>& removers, E& event, H handler) {
    int id = event.Add(std::move(handler));
    removers.push_back([&event, id] { event.Remove(id); });
}

/// One advert format as the controller listens to it: its names in the log, the delegate each event is told to
/// (none for the app-open advert, which no one in the game waits for), and what to do beyond that as it opens and
/// what to tell as it closes.
struct Format {
    std::string_view kind, name;
    const std::function<void(const std::string&)>* delegate = nullptr;
    void (*onOpened)() = nullptr;
    std::string_view (*closedState)() = [] { return WendleAds::HIDE; };
};

// The events every format shares: each is logged and told, and a failure or a close loads the next advert.
void Listen(std::vector<std::function<void()>>& r, VantoKz3AdBase& ad, const Format& f) {
    auto tell = [&f](std::string_view state) {
        if (f.delegate && *f.delegate) (*f.delegate)(std::string(state));
    };
    Subscribe(r, ad.loaded, [f, tell](VantoKz3AdBase&) {
        Received(f.kind, "Loaded");
        tell(WendleAds::AVAILABLE);
    });
    Subscribe(r, ad.loadFailed, [f, tell](VantoKz3AdBase& a, const VantoKz3AdError& e) {
        Received(f.kind, "LoadFailed", e);
        tell(WendleAds::FETCH_FAILED);
        Reload(a, f.name);
    });
    Subscribe(r, ad.opened, [f, tell](VantoKz3AdBase&) {
        Received(f.kind, "Opened");
        if (f.onOpened) f.onOpened();
        tell(WendleAds::SHOW);
    });
    Subscribe(r, ad.openFailed, [f, tell](VantoKz3AdBase& a, const VantoKz3AdError& e) {
        Received(f.kind, "OpenFailed", e);
        tell(WendleAds::SHOW_FAILED);
        Reload(a, f.name);
    });
    Subscribe(r, ad.closed, [f, tell](VantoKz3AdBase& a) {
        Received(f.kind, "Closed");
        tell(f.closedState());
        Reload(a, f.name);
    });
}

const Format kAppOpen{"AppOpen", "VantoKz3AppOpenAd"};
const Format kInterstitial{"Interstitial", "VantoKz3InterstitialAd", &VantoControl::vantoInterstitialAdDelegate};
const Format kRewarded{
    "Rewarded", "VantoKz3RewardAd", &VantoControl::vantoRewardVideoDelegate, [] { VantoControl::isReward = false; },
    [] { return VantoControl::isReward ? WendleAds::INCENTIVIZED_RESULT_COMPLETE : WendleAds::HIDE; }};

}  // namespace

VantoControl::AdvertSubscriptions::~AdvertSubscriptions() {
    for (auto& remove : removers) remove();
}

void VantoControl::RequestAppOpenAds() {
    Log("RequestAppOpenAds...");
    VantoKz3AppOpenAd& ad = VantoKz3AppOpenAd::Helper();
    Subscribe(adverts.removers, VantoKz3VadzCallback::appEnteredForeground, [&ad] {
        Log(": The game has entered the foreground");
        if (ad.IsLoaded()) ad.ShowAd(kResumePlacement);
    });
    Listen(adverts.removers, ad, kAppOpen);
    ad.LoadAd();
}

void VantoControl::RequestInterstitialAds() {
    Log("RequestInterstitialAds...");
    VantoKz3InterstitialAd& ad = VantoKz3InterstitialAd::Helper();
    Listen(adverts.removers, ad, kInterstitial);
    ad.LoadAd();
}

void VantoControl::RequestRewardedAds() {
    Log("RequestRewardedAds...");
    VantoKz3RewardAd& ad = VantoKz3RewardAd::Helper();
    Listen(adverts.removers, ad, kRewarded);
    Subscribe(adverts.removers, ad.earned, [](VantoKz3AdBase&) {
        Received(kRewarded.kind, "Earned");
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
