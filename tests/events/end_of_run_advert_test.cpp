// The end-of-run menu's rewarded videos in the real game scene: a video pays exactly what it was armed for, a video
// that is skipped, fails or never opens pays nothing and leaves the game unmuted, and what the video reports moves
// the menu's own fetch schedule. The facade is replaced by a stand-in that always has a video and counts shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "events/vanto_ad_manager.h"
#include "events/vanto_control.h"
#include "events/wendle_ads.h"
#include "foundation/inventory.h"
#include "game/game_test_support.h"
#include "game/world/global_references.h"
#include "standins/analytics_stand_in.h"
#include "test_support.h"
#include "ui/main_buttons.h"
#include "ui/mesh_button.h"

using testing_support::GameScene;
using Event = standins::AnalyticsStandIn::Event;
using Purpose = MainButtons::VideoPurpose;

namespace {

int shows = 0;
bool showOpens = true;

struct AdvertMenu {
    AdvertMenu() {
        // Each test counts its own shows, whichever ran before it in this process.
        shows = 0;
        showOpens = true;
        analytics = standins::AnalyticsStandIn::Install(scene.engine.Bridge(), {});
        MainButtons::adverts.incentivisedAvailable = [] { return true; };
        MainButtons::adverts.showIncentivised = [] { return ++shows, showOpens; };
        MainButtons::adverts.coinAmounts = [] { return std::vector<int32_t>{30}; };
        scene.UntilInGameplay();
        analytics->Clear();
        menu = scene.game->mainButtons.Get();
    }
    int32_t Coins() const { return Inventory::Instance().Coins->Value(); }
    int32_t Watched() const { return Inventory::Instance().AdsWatched->Value(); }
    void Report(std::initializer_list<const char*> states) {
        for (const char* s : states) menu->IncentivisedAdListener(s, "test");
    }
    /// Arms a video for `purpose`, as its button or a run end would, and starts it.
    void Watch(Purpose purpose, std::initializer_list<const char*> states) {
        menu->coinsEarned = 30;
        menu->ArmIncentivisedAd(purpose);
        menu->hideButtonsAndWatchIncentivisedAd = false;
        menu->PlayIncentivisedAd();
        Report(states);
    }
    bool HasEvent(const Event& e) const {
        auto all = analytics->Events();
        return std::find(all.begin(), all.end(), e) != all.end();
    }

    GameScene scene;
    std::shared_ptr<standins::AnalyticsStandIn> analytics;
    MainButtons* menu = nullptr;
};

}  // namespace

TEST(EndOfRunAdvert, ACompletedVideoPaysWhatItWasArmedFor) {
    const struct {
        Purpose purpose;
        int32_t runCoins, paid;
    } cases[] = {
        {Purpose::Coins, 0, 30},
        {Purpose::Revive, 0, 0},
        {Purpose::DoubleCoins, 7, 7},  // Exactly the run's coins, whatever the offer said.
    };
    for (const auto& [purpose, runCoins, paid] : cases) {
        AdvertMenu m;
        m.scene.game->thisGame().SetCoinsCollected(runCoins);
        const int32_t before = m.Coins();
        m.Watch(purpose, {"show", "incentivized_result_complete"});
        EXPECT_EQ(m.Coins() - before, paid) << static_cast<int>(purpose);
        EXPECT_EQ(m.Watched(), 1);
        EXPECT_FALSE(m.menu->adWatchIsForRevive || m.menu->adWatchIsForCoin || m.menu->adIsForDoubleCoins);
    }
}

TEST(EndOfRunAdvert, AVideoThatDoesNotFinishPaysNothingAndTheNextPaysItsOwnPurpose) {
    const std::initializer_list<const char*> unfinished[] = {
        {"show", "hide"}, {"failed"}, {"show", "incentivized_result_incomplete"}};
    for (const auto& states : unfinished) {
        AdvertMenu m;
        const int32_t before = m.Coins();
        m.Watch(Purpose::Revive, states);
        EXPECT_EQ(m.Coins(), before);
        EXPECT_EQ(m.Watched(), 0);
        EXPECT_FALSE(m.menu->isWatchingIncentivisedAd());
        // Silence lasts no longer than the grace after the advert's start.
        m.scene.Seconds(5.1f);
        EXPECT_FALSE(m.menu->shouldMuteSoundForAd());
        // A revive video skipped above must not make the coin video after it pay as a revive.
        m.Watch(Purpose::Coins, {"show", "incentivized_result_complete"});
        EXPECT_EQ(m.Coins() - before, 30);
    }
}

TEST(EndOfRunAdvert, AVideoThatNeverOpensUnmutesAtOnce) {
    AdvertMenu m;
    showOpens = false;
    m.Watch(Purpose::Coins, {});
    EXPECT_EQ(shows, 1);
    EXPECT_FALSE(m.menu->isWatchingIncentivisedAd());
    m.scene.Seconds(5.1f);
    EXPECT_FALSE(m.menu->shouldMuteSoundForAd());
    showOpens = true;
}

TEST(EndOfRunAdvert, WithoutAVideoReadyAnArmedVideoIsSkipped) {
    AdvertMenu m;
    MainButtons::adverts.incentivisedAvailable = [] { return false; };
    m.menu->ArmIncentivisedAd(Purpose::Coins);
    m.menu->hideButtonsAndWatchIncentivisedAd = false;
    m.menu->PlayIncentivisedAd();
    EXPECT_EQ(shows, 0);
    EXPECT_FALSE(m.menu->shouldMuteSoundForAd());
}

TEST(EndOfRunAdvert, WhatAVideoReportsMovesTheNextFetch) {
    using std::chrono::seconds;
    const struct {
        const char* state;
        seconds wait;
    } cases[] = {{"available", seconds(60)}, {"fetch_failed", seconds(10)}};
    for (const auto& [state, wait] : cases) {
        AdvertMenu m;
        const engine::WallTime now = engine::Clocks::Trusted().Now();
        m.Report({state});
        const auto due = m.menu->callFetchIncentivisedAtTime - now;
        EXPECT_GE(due, wait) << state;
        EXPECT_LT(due, wait + seconds(1)) << state;
    }
}

TEST(EndOfRunAdvert, ACoinVideoIsReportedAsItIsOfferedClickedAndPaid) {
    AdvertMenu m;
    m.menu->WatchAd();  // Refused: the camera is not at the menu yet.
    EXPECT_FALSE(m.menu->hideButtonsAndWatchIncentivisedAd);
    m.menu->coinsEarned = 30;
    m.menu->ArmIncentivisedAd(Purpose::Coins);
    m.menu->SuccessfullyWatchedAd();
    // The publisher's "Ads" event goes out as its counted companion.
    EXPECT_TRUE(m.HasEvent({"trackEvent", "All_Ads", R"({"Success":"1"})"}));
    EXPECT_TRUE(m.HasEvent({"trackEvent", "CoinGet", R"({"Ads":"30"})"}));
}

// With 20, 30 and 50 the four draws give 20, 30, 50 and 50: a quarter, a quarter and a half.
TEST(EndOfRunAdvert, TheCoinVideosAmountComesFromADrawThatIncludesBothEnds) {
    const struct {
        std::vector<int32_t> amounts;
        int32_t draw, coins;
    } cases[] = {
        {{20, 30, 50}, 0, 20}, {{20, 30, 50}, 1, 30}, {{20, 30, 50}, 2, 50},
        {{20, 30, 50}, 3, 50}, {{100}, 0, 100},       {{100}, 1, 100},
    };
    for (const auto& [amounts, draw, coins] : cases)
        EXPECT_EQ(MainButtons::CoinAmountForDraw(amounts, draw), coins) << "draw " << draw << " of " << amounts.size();
}

namespace {

/// A rewarded video that is there or not, as the test says.
class ReadyWhenTold final : public WendleAds::AdProvider {
public:
    bool IsIncentivisedAvailable() override { return ready; }
    std::string GetProviderName() const override { return "test"; }
    bool ready = false;
};

}  // namespace

// The end-of-run prize button offers the machine's video to a player short of a prize's 100 coins, with a video
// ready and the machine's video not cooling down; otherwise it wears the coin, and a switch that is off offers
// nothing.
TEST(EndOfRunAdvert, ThePrizeButtonOffersTheMachinesVideoOnlyWithoutCoinsForAPrize) {
    static const auto provider = std::make_shared<ReadyWhenTold>();
    {
        // A facade that another test of this process has started says so, as it should, and takes it all the same.
        testing_support::ExpectLoggedErrors expected(WendleAds::IsInitialised() ? 1 : 0);
        WendleAds::RegisterProvider(provider);
    }
    const struct {
        bool switchedOn;
        int32_t coins;
        bool ready, coolingDown, offered;
    } cases[] = {
        {true, 99, true, false, true}, {true, 100, true, false, false}, {true, 0, false, false, false},
        {true, 20, true, true, false}, {false, 20, true, false, false},
    };
    for (const auto& [switchedOn, coins, ready, coolingDown, offered] : cases) {
        GameScene scene;
        scene.UntilInGameplay();
        VantoControl& control = *scene.game->vantoControl;
        for (size_t i = 0; i < VantoControl::videoKeys.size(); ++i)
            if (VantoControl::videoKeys[i] == "gachaEndGame") control.vantoVideoData[i] = switchedOn;
        provider->ready = ready;
        Inventory::Instance().Coins->SetValue(coins);
        VantoAdManager& manager = *scene.game->vantoAdManager;
        manager.showGachaAdButtonTime()->SetTimeUntil(coolingDown ? std::chrono::hours(6) : -std::chrono::seconds(1));
        MeshButton* button = scene.game->mainButtons->winAPrizeButton.Get();
        ASSERT_NE(button, nullptr);
        button->icon = nullptr;
        EXPECT_EQ(manager.isShowGachaAdButtonEndGame(), offered) << coins << " coins, ready " << ready;
        const GlobalReferences& refs = *GlobalReferences::Instance();
        if (switchedOn)
            EXPECT_EQ(button->icon, offered ? refs.VantoUIButtonIconAdForGacha : refs.VantoUIButtonIconWinAPrize);
        else
            EXPECT_EQ(button->icon, nullptr) << "a button switched off is left as it is";
    }
    provider->ready = false;
}

// At a run's end the prize button comes out exactly when its offer stands, and says so to the publisher.
TEST(EndOfRunAdvert, ThePrizeButtonComesOutWithItsOfferAndIsReported) {
    const auto installed = MainButtons::adverts.prizeVideoOffered;
    for (const bool offered : {true, false}) {
        AdvertMenu m;
        MainButtons::adverts.prizeVideoOffered = offered ? +[] { return true; } : +[] { return false; };
        m.menu->ResetMenuButtons(nullptr);
        MeshButton* button = m.menu->winAPrizeButton.Get();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->Owner().ActiveSelf(), offered);
        EXPECT_EQ(m.HasEvent({"trackEvent", "Gacha", R"({"EndgameShow":"1"})"}), offered);
    }
    MainButtons::adverts.prizeVideoOffered = installed;
}
