// The edition controller's advert states: what each SDK event of a format reports to the live provider, when the
// format loads again, and that a controller that is gone hears nothing more.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/platform/native_bridge.h"
#include "events/vanto_control.h"
#include "publisher/vadz/vanto_kz3_vadz.h"

using namespace Vanto::VADZ;
namespace Code = VantoKz3AdEvent;

namespace {

// The delegates are static members of VantoControl and the lambdas capture this, so a Wired must
// stay where it was built. Observer and delegates are set before the controller exists, so nothing
// it does while starting up goes unrecorded.
struct Wired {
    Wired() {
        engine.Bridge().SetCallObserver([this](std::string_view, std::string_view method, const engine::NativeArgs&) {
            if (method == "loadRewardAdV2") ++rewardedLoads;
            if (method == "loadInterstitialAdV2") ++interstitialLoads;
        });
        VantoControl::vantoRewardVideoDelegate = [this](const std::string& s) { rewarded.push_back(s); };
        VantoControl::vantoInterstitialAdDelegate = [this](const std::string& s) { interstitial.push_back(s); };
        control = std::make_unique<VantoControl>();
        control->RequestInterstitialAds();
        control->RequestRewardedAds();
    }
    // Plays the SDK's part: the codes go in the given order through the same shared helper the
    // controller listens to.
    void Rewarded(std::initializer_list<int> codes) {
        for (int c : codes) VantoKz3RewardAd::Helper().Callbacks(c, {}, {});
    }
    void Interstitial(std::initializer_list<int> codes) {
        for (int c : codes) VantoKz3InterstitialAd::Helper().Callbacks(c, {}, {});
    }

    // Declared before control and so destroyed after it: the engine outlives the controller.
    engine::Engine engine;
    std::unique_ptr<VantoControl> control;
    std::vector<std::string> rewarded, interstitial;
    int rewardedLoads = 0, interstitialLoads = 0;
};

using States = std::vector<std::string>;

}  // namespace

// The reward code adds no state of its own; it turns the report at closing from "hide" into
// "incentivized_result_complete".
TEST(WendleAdsSdk, ARewardedVideoPaysOnlyWhenItClosesAfterEarning) {
    const struct {
        std::initializer_list<int> codes;
        States states;
        int reloads;
    } cases[] = {
        {{Code::AdLoaded}, {"available"}, 0},
        {{Code::AdLoadFail}, {"fetch_failed"}, 1},
        {{Code::AdOpened, Code::AdReward, Code::AdClosed}, {"show", "incentivized_result_complete"}, 1},
        {{Code::AdOpened, Code::AdClosed}, {"show", "hide"}, 1},  // Closed early.
        {{Code::AdOpenFail}, {"failed"}, 1},
        // An earned reward before the advert opens belongs to no advert.
        {{Code::AdReward, Code::AdOpened, Code::AdClosed}, {"show", "hide"}, 1},
    };
    for (const auto& [codes, states, reloads] : cases) {
        Wired w;
        // The fixture has already requested both formats, so only loads beyond this count belong
        // to the row's events.
        const int loadsBefore = w.rewardedLoads;
        w.Rewarded(codes);
        EXPECT_EQ(w.rewarded, states);
        EXPECT_EQ(w.rewardedLoads - loadsBefore, reloads);
        EXPECT_TRUE(w.interstitial.empty());
    }
}

TEST(WendleAdsSdk, AShowStartsWithoutTheLastAdvertsReward) {
    Wired w;
    // No close follows, so the earned reward is still pending when the next show starts.
    w.Rewarded({Code::AdOpened, Code::AdReward});
    VantoControl::ShowVideo();
    EXPECT_FALSE(VantoControl::isReward);
}

TEST(WendleAdsSdk, AnInterstitialReportsItsStatesAndReloadsEvenWithNobodyListening) {
    Wired w;
    w.Interstitial({Code::AdLoaded, Code::AdOpened, Code::AdClosed});
    EXPECT_EQ(w.interstitial, (States{"available", "show", "hide"}));
    // With no delegate to call, the failed open must still reach the code that reloads.
    VantoControl::vantoInterstitialAdDelegate = nullptr;
    const int loadsBefore = w.interstitialLoads;
    w.Interstitial({Code::AdOpenFail});
    EXPECT_EQ(w.interstitialLoads - loadsBefore, 1);
}

TEST(WendleAdsSdk, AControllerThatIsGoneHearsNoMore) {
    Wired w;
    w.control.reset();
    w.Rewarded({Code::AdLoaded, Code::AdLoadFail});
    // The delegate is still set here, so an empty list means the controller itself no longer
    // passes events on.
    EXPECT_TRUE(w.rewarded.empty());
    EXPECT_EQ(VantoKz3RewardAd::Helper().loaded.Count(), 0u);
}
