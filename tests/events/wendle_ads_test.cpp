// The advert facade: which provider shows, what reaches the listeners, and registration slips.
#include <gtest/gtest.h>

#include <memory>

#include "events/ad_provider_impl/ad_provider_shells.h"
#include "events/wendle_ads.h"
#include "test_support.h"

namespace {

/// A provider whose answers a test sets, counting what it is asked.
class ScriptedProvider final : public WendleAds::AdProvider {
public:
    // Availability starts as false, so a new provider declines until a test sets its flags.
    explicit ScriptedProvider(std::string name) : name(std::move(name)) {}

    void Initialise() override { ++initialised; }
    void Update() override { ++updates; }
    // The listener is kept so that a test can call it later, as a network reporting a result
    // would.
    void SetIncentivisedDisplayListener(WendleAds::AdListener l) override { rewarded = std::move(l); }
    // The comma operator counts the question first and then yields the answer, which shows whether
    // the facade reached this provider at all.
    bool IsIncentivisedAvailable() override { return ++asked, video; }
    void ShowIncentivised() override { ++videosShown; }
    // Both formats share this counter, so a fetch of the wrong format would not show in it.
    void FetchIncentivised() override { ++fetches; }
    void SetInterstitialDisplayListener(WendleAds::AdListener l) override { interstitial = std::move(l); }
    bool IsInterstitialAvailable() override { return interstitialReady; }
    void ShowInterstitial() override { ++interstitialsShown; }
    void FetchInterstitial() override { ++fetches; }
    void TestSuite() override {}
    bool IsPromoAvailable(const std::string& n) override { return n == promo; }
    void ShowPromo(const std::string&) override { ++promosShown; }
    std::string GetProviderName() const override { return name; }

    std::string name, promo;
    bool video = false, interstitialReady = false;
    int initialised = 0, updates = 0, asked = 0, videosShown = 0, interstitialsShown = 0, fetches = 0, promosShown = 0;
    WendleAds::AdListener rewarded, interstitial;
};

}  // namespace

// The facade is static, so this needs a provider list that is empty when the test begins.
TEST(WendleAds, WithoutProvidersNothingIsAvailableOrShown) {
    EXPECT_FALSE(WendleAds::IsIncentivisedAvailable());
    EXPECT_FALSE(WendleAds::ShowIncentivised());
    EXPECT_FALSE(WendleAds::IsInterstitialAvailable());
    EXPECT_FALSE(WendleAds::ShowInterstitial());
    EXPECT_FALSE(WendleAds::IsPromoAvailable("sale"));
}

TEST(WendleAds, TheFirstProviderWithAnAdvertShowsItAndNoOtherIsAsked) {
    auto first = std::make_shared<ScriptedProvider>("first");
    auto second = std::make_shared<ScriptedProvider>("second");
    auto third = std::make_shared<ScriptedProvider>("third");
    // The third has a video too, so its untouched counters prove that the search stopped at the
    // second and not that the third had nothing to offer.
    second->video = third->video = true;
    for (auto& p : {first, second, third}) WendleAds::RegisterProvider(p);
    WendleAds::Initialise();

    EXPECT_TRUE(WendleAds::ShowIncentivised());
    EXPECT_EQ(first->videosShown, 0);
    // Asked once and answered no, which moves the search on to the next in order of registration.
    EXPECT_EQ(first->asked, 1);
    EXPECT_EQ(second->videosShown, 1);
    EXPECT_EQ(third->asked, 0);
    EXPECT_EQ(third->videosShown, 0);
    // No provider has interstitialReady set, so the search runs out and reports that nothing was
    // shown.
    EXPECT_FALSE(WendleAds::ShowInterstitial());

    // Fetching and updating go to all providers, unlike showing, which stops at the first that has
    // an advert.
    WendleAds::FetchIncentivised();
    WendleAds::Update();
    for (auto& p : {first, second, third}) {
        EXPECT_EQ(p->initialised, 1);
        EXPECT_EQ(p->fetches, 1);
        EXPECT_EQ(p->updates, 1);
    }
}

TEST(WendleAds, ReportsReachTheListenerOfTheirKindOnceItIsSet) {
    auto provider = std::make_shared<ScriptedProvider>("p");
    WendleAds::RegisterProvider(provider);
    WendleAds::Initialise();
    std::vector<std::string> rewarded, interstitial;

    // Initialise has already given the provider a callable listener, which must cope with the game
    // having set none; calling an empty std::function would throw.
    provider->rewarded("show", "p");  // Before any listener: dropped without a word.
    WendleAds::SetIncentivisedDisplayListener(
        [&](const std::string& s, const std::string& t) { rewarded.push_back(s + "/" + t); });
    WendleAds::SetInterstitialDisplayListener(
        [&](const std::string& s, const std::string&) { interstitial.push_back(s); });
    // One report of each kind, with different states, so a mix-up between the two listeners would
    // show in the lists below.
    provider->rewarded("incentivized_result_complete", "p");
    provider->interstitial("hide", "p");

    // The single entry also shows that the early "show" was not held back and delivered later.
    EXPECT_EQ(rewarded, std::vector<std::string>{"incentivized_result_complete/p"});
    EXPECT_EQ(interstitial, std::vector<std::string>{"hide"});
}

TEST(WendleAds, RegisteringTwiceOrLateIsAnError) {
    auto provider = std::make_shared<ScriptedProvider>("p");
    auto late = std::make_shared<ScriptedProvider>("late");
    WendleAds::RegisterProvider(provider);
    {
        // The braces limit the expected error to the one call inside them.
        testing_support::ExpectLoggedErrors errors(1);
        WendleAds::RegisterProvider(provider);
    }
    // The second registration of the same pointer is refused, so the provider is not asked or
    // updated twice.
    EXPECT_EQ(WendleAds::ProviderCount(), 1u);
    // Initialise is the dividing line: a provider registered after it is logged as an error, yet
    // still joins the list.
    WendleAds::Initialise();
    {
        testing_support::ExpectLoggedErrors errors(1);
        WendleAds::RegisterProvider(late);
    }
    // Kept, but neither initialised nor listened to.
    EXPECT_EQ(WendleAds::ProviderCount(), 2u);
    EXPECT_EQ(late->initialised, 0);
    // An empty std::function converts to false, so the facade never handed this provider a
    // listener.
    EXPECT_FALSE(late->rewarded);
    // The first provider has no interstitial, so the search goes on to the late one, which can
    // show although it was never initialised.
    late->interstitialReady = true;
    EXPECT_TRUE(WendleAds::ShowInterstitial());
    EXPECT_EQ(late->interstitialsShown, 1);
}

// Promos are chosen by name: b is registered as well but does not have "sale", so ShowPromo passes
// it by.
TEST(WendleAds, APromoShowsFromEveryProviderThatHasIt) {
    auto a = std::make_shared<ScriptedProvider>("a"), b = std::make_shared<ScriptedProvider>("b");
    a->promo = "sale";
    WendleAds::RegisterProvider(a);
    WendleAds::RegisterProvider(b);
    EXPECT_TRUE(WendleAds::IsPromoAvailable("sale"));
    EXPECT_FALSE(WendleAds::IsPromoAvailable("other"));
    WendleAds::ShowPromo("sale");
    EXPECT_EQ(a->promosShown, 1);
    EXPECT_EQ(b->promosShown, 0);
}

// These shells never have an advert to show, yet their callbacks are wired up by Initialise and
// reach the same listeners as those of any other provider.
TEST(WendleAds, DormantNetworksAnswerNoButForwardWhatTheyReport) {
    auto network = std::make_shared<AdProvider_AdNetwork>();
    auto mediator = std::make_shared<AdProvider_Mediator>();
    WendleAds::RegisterProvider(network);
    WendleAds::RegisterProvider(mediator);
    WendleAds::Initialise();
    std::vector<std::string> rewarded, interstitial;
    // The provider's name goes in front of the state, so the lists show who reported as well as
    // what.
    WendleAds::SetIncentivisedDisplayListener(
        [&](const std::string& s, const std::string& t) { rewarded.push_back(t + ":" + s); });
    WendleAds::SetInterstitialDisplayListener(
        [&](const std::string& s, const std::string& t) { interstitial.push_back(t + ":" + s); });

    EXPECT_FALSE(WendleAds::ShowIncentivised());
    EXPECT_FALSE(WendleAds::ShowInterstitial());
    // AdNetwork's single callback arrives at the rewarded listener, while Mediator has a separate
    // entry point for each format.
    network->AdCallback("show", "AdNetwork");
    mediator->OnRewardedVideo("hide", "Mediator");
    mediator->OnInterstitial("failed", "Mediator");
    EXPECT_EQ(rewarded, (std::vector<std::string>{"AdNetwork:show", "Mediator:hide"}));
    EXPECT_EQ(interstitial, std::vector<std::string>{"Mediator:failed"});
}
