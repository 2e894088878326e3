// How often an interstitial may interrupt: never in the activity world, not too soon after the start, after a
// rewarded advert or after the last interstitial, not before the player has walked a little, and not while the
// loyalty service's advert-free reward runs.
#include "engine/platform/log.h"
#include "events/vanto_control.h"

bool VantoControl::CanShowInterstitial(const InterstitialFacts& facts) const {
    const std::array<int32_t, 4>& least = vantoInterstitialData;
    if (facts.activityWorld) return false;
    if (facts.secondsSinceStart < least[0]) {
        engine::Log::Info("Ad Prefs Failed : Too soon to game start.");
        return false;
    }
    if (facts.secondsSinceAdFreeStart < facts.adFreeSeconds) {
        engine::Log::Info("Ad Prefs Failed : Remove ad for {} sec",
                          facts.adFreeSeconds - facts.secondsSinceAdFreeStart);
        return false;
    }
    if (facts.totalDistance < least[1]) {
        engine::Log::Info("Ad Prefs Failed : Hasn't walked far enough. {} to go.", least[1] - facts.totalDistance);
        return false;
    }
    if (facts.secondsSinceRewardedAd < least[2]) {
        engine::Log::Info("Ad Prefs Failed : Too soon to last rewarded ad. {} to go.",
                          least[2] - facts.secondsSinceRewardedAd);
        return false;
    }
    if (facts.secondsSinceInterstitial < least[3]) {
        engine::Log::Info("Ad Prefs Failed : Too soon to last ad. {} to go.",
                          least[3] - facts.secondsSinceInterstitial);
        return false;
    }
    return true;
}
