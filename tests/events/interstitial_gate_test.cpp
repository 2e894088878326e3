// How often an interstitial may interrupt the game, rule by rule and on each rule's edge.
#include <gtest/gtest.h>

#include "events/vanto_control.h"

namespace {

/// Every rule passes by one second or one slab, so that each case moves one fact only.
VantoControl::InterstitialFacts Passing() {
    // The activity-world flag is not set here. It keeps its default, and the unchanged "all
    // passed" case relies on that default letting the advert through.
    VantoControl::InterstitialFacts f;
    f.secondsSinceStart = 91;
    f.secondsSinceAdFreeStart = 1e9;
    f.adFreeSeconds = 0;
    f.totalDistance = 101;
    f.secondsSinceRewardedAd = 61;
    f.secondsSinceInterstitial = 121;
    return f;
}

}  // namespace

TEST(InterstitialGate, EachThresholdHoldsItBackUntilItIsReached) {
    using Facts = VantoControl::InterstitialFacts;
    // The pairs pin each comparison as inclusive. At 89.9 s the start rule still holds the advert
    // back and at exactly 90 s it lets go, and a 600 s advert-free reward is over once 600 s have
    // passed.
    const struct {
        const char* what;
        void (*change)(Facts&);
        bool shows;
    } cases[] = {
        {"all passed", [](Facts&) {}, true},
        {"activity world", [](Facts& f) { f.activityWorld = true; }, false},
        {"89.9 s after the start", [](Facts& f) { f.secondsSinceStart = 89.9; }, false},
        {"90 s after the start", [](Facts& f) { f.secondsSinceStart = 90; }, true},
        {"advert-free reward running", [](Facts& f) { f.secondsSinceAdFreeStart = 10, f.adFreeSeconds = 600; }, false},
        {"advert-free reward just over", [](Facts& f) { f.secondsSinceAdFreeStart = 600, f.adFreeSeconds = 600; },
         true},
        {"walked 99", [](Facts& f) { f.totalDistance = 99; }, false},
        {"walked 100", [](Facts& f) { f.totalDistance = 100; }, true},
        {"rewarded advert 59 s ago", [](Facts& f) { f.secondsSinceRewardedAd = 59; }, false},
        {"rewarded advert 60 s ago", [](Facts& f) { f.secondsSinceRewardedAd = 60; }, true},
        {"interstitial 119 s ago", [](Facts& f) { f.secondsSinceInterstitial = 119; }, false},
        {"interstitial 120 s ago", [](Facts& f) { f.secondsSinceInterstitial = 120; }, true},
    };
    // A fresh controller and fresh facts for each case keep one case's change out of the next.
    for (const auto& c : cases) {
        VantoControl control;
        Facts facts = Passing();
        c.change(facts);
        EXPECT_EQ(control.CanShowInterstitial(facts), c.shows) << c.what;
    }
}

TEST(InterstitialGate, ThresholdsOfZeroWaitForNothing) {
    VantoControl control;
    // The order is seconds since the start, distance, seconds since a rewarded advert, seconds
    // since an interstitial. The advert-free reward has no entry here, so the facts below must put
    // it in the past themselves.
    control.vantoInterstitialData = {0, 0, 0, 0};
    VantoControl::InterstitialFacts facts;
    facts.secondsSinceAdFreeStart = 1e9;
    EXPECT_TRUE(control.CanShowInterstitial(facts));
}
