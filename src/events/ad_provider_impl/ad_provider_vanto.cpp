/*
 * Shows adverts through static methods of the phone activity, called by name over the native
 * bridge, and turns its answers into advert states for the listeners. A successful show records
 * which kind of advert is open; Update then polls the activity until that advert ends, reports the
 * outcome and clears the record. That one record also picks the listener, so it must be set before
 * the first report and cleared after the last.
 */
#include "events/ad_provider_impl/ad_provider_vanto.h"

#include <optional>

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/platform/native_bridge.h"

namespace {
constexpr const char* kTag = "Vanto";
}

bool AdProvider_Vanto::HasActivity() {
    static std::optional<bool> activity;
    engine::Log::Info("Vanto Getting activity");
    // The optional tells "not looked up yet" from "no activity", so a negative answer is kept too.
    if (!activity) activity = !engine::Engine::Instance().Bridge().GetStatic(kActivityClass, "instance").IsEmpty();
    return *activity;
}

bool AdProvider_Vanto::Ask(const char* method) {
    return engine::Engine::Instance().Bridge().CallStatic(kActivityClass, method).AsBool();
}

void AdProvider_Vanto::Report(std::string_view state) {
    const WendleAds::AdListener* listener = mAdType == AdType::Rewarded       ? &RewardedVideoCallback
                                            : mAdType == AdType::Interstitial ? &InterstitialCallback
                                                                              : nullptr;
    if (listener && *listener) (*listener)(std::string(state), kTag);
}

bool AdProvider_Vanto::IsIncentivisedAvailable() {
    if (!HasActivity()) return false;
    engine::Log::Info("Vanto checking  is video ready?");
    bool ready = Ask("IsVideoReady");
    engine::Log::Info("Vanto isReady = {}", ready);
    return ready;
}

bool AdProvider_Vanto::IsInterstitialAvailable() {
    if (!HasActivity()) return false;
    engine::Log::Info("Vanto checking  is interstitial ready?");
    bool ready = Ask("IsInterstitialReady");
    engine::Log::Info("Vanto isReady = {}", ready);
    return ready;
}

bool AdProvider_Vanto::Display(const char* method, const char* displaying, AdType type) {
    if (!HasActivity() || !Ask(method)) return false;
    // Set only once the activity has accepted the request, and before the reports, which choose
    // their listener by it. A refused request leaves an advert already open untouched.
    mAdType = type;
    Report(WendleAds::SHOW);
    Report(WendleAds::AUDIO_STARTING);
    engine::Log::Info("{}", displaying);
    return true;
}

void AdProvider_Vanto::ShowIncentivised() {
    engine::Log::Info("Vanto show video");
    if (Display("DisplayVideoAd", "Vanto displaying video", AdType::Rewarded)) return;
    // The failure goes to the listener of the advert already open, if any: as a rule, to nobody.
    Report(WendleAds::SHOW_FAILED);
}

void AdProvider_Vanto::ShowInterstitial() {
    engine::Log::Info("Vanto show interstitial");
    if (Display("DisplayInterstitialAd", "Vanto displaying interstitial", AdType::Interstitial)) return;
    Report(WendleAds::SHOW_FAILED);
}

void AdProvider_Vanto::Update() {
    if (mAdType == AdType::None) return;
    engine::Log::Info("Vanto Checking video ad");
    const bool rewarded = mAdType == AdType::Rewarded;
    // Success is asked first, so it wins even if the advert still counts as active. Otherwise an
    // active advert that has not failed is left for the next poll, and anything else ends as
    // incomplete for a rewarded advert or as a failed show for an interstitial.
    if (Ask("IsVideoSuccessful")) {
        engine::Log::Info("Vanto video complete");
        Report(rewarded ? WendleAds::INCENTIVIZED_RESULT_COMPLETE : WendleAds::HIDE);
    } else if (Ask("IsVideoActive") && !Ask("IsVideoFailed")) {
        return;
    } else {
        engine::Log::Info("Vanto video incomplete");
        Report(rewarded ? WendleAds::INCENTIVIZED_RESULT_INCOMPLETE : WendleAds::SHOW_FAILED);
    }
    Ask("CompleteCurrentVideo");
    mAdType = AdType::None;
}
