// The rewarded placements: the count-down's text, and which placement a completed video pays.
#include <gtest/gtest.h>

#include <chrono>

#include "events/vanto_ad_manager.h"
#include "foundation/inventory.h"
#include "game/game_test_support.h"
#include "standins/analytics_stand_in.h"
#include "ui/main_buttons.h"
#include "ui/mesh_button.h"

using namespace std::chrono;
using Event = standins::AnalyticsStandIn::Event;

TEST(AdManager, TheCountDownReadsMinutesAndSecondsWithHoursInFrontOnceThereAreAny) {
    // Hours appear from exactly one hour on and do not turn into days: 25 hours read 25:00:00,
    // where the activity's own clock would speak of days.
    const struct {
        TimeSpan span;
        const char* text;
    } cases[] = {
        {seconds(0), "00:00"},
        {minutes(59) + seconds(59), "59:59"},
        {hours(1), "01:00:00"},
        {hours(5) + minutes(59) + seconds(59) + milliseconds(900), "05:59:59"},  // Seconds truncate.
        {hours(25), "25:00:00"},
    };
    for (const auto& [span, text] : cases) EXPECT_EQ(VantoAdManager::FormattedTimeString(span), text);
}

TEST(AdManager, ACompletedVideoPaysOnlyThePlacementThatAskedAndIsForgottenAfter) {
    testing_support::GameScene scene;
    auto analytics = standins::AnalyticsStandIn::Install(scene.engine.Bridge(), {});
    scene.UntilInGameplay();
    VantoAdManager& manager = *scene.game->vantoAdManager;

    // AdPosition is static and holds the placement that asked for the video. isVantoAdLogic takes
    // it: it empties it even when it returns false, and returns true when the manager itself pays,
    // so a repeated completion finds nothing to pay.
    VantoAdManager::AdPosition = std::string(VantoAdManager::ADPOSITION_REVIVE_COIN);
    EXPECT_FALSE(manager.isVantoAdLogic()) << "the end screen pays its own";
    EXPECT_TRUE(VantoAdManager::AdPosition.empty());
    EXPECT_EQ(Inventory::Instance().AdsWatched->Value(), 0);

    EXPECT_FALSE(manager.isVantoAdLogic()) << "nothing asked";

    analytics->Clear();
    VantoAdManager::AdPosition = std::string(VantoAdManager::ADPOSITION_MISSION);
    EXPECT_TRUE(manager.isVantoAdLogic());
    EXPECT_TRUE(manager.isMissionDoubleCoin());
    EXPECT_EQ(Inventory::Instance().AdsWatched->Value(), 1);
    const auto events = analytics->Events();
    EXPECT_NE(std::find(events.begin(), events.end(),
                        Event{"customEvent", "OrbisAnalytics_VideoMissionDoubleCoin", R"({"SUCCESS":"1"})"}),
              events.end());
}

TEST(AdManager, AskingForAVideoThatDoesNotOpenLeavesTheSoundOn) {
    testing_support::GameScene scene;
    scene.UntilInGameplay();
    // No advertising SDK has started here, so no video opens.
    scene.game->vantoAdManager->showVideo(VantoAdManager::ADPOSITION_GACHA);
    // The request is remembered even though no video opened, so a set AdPosition does not mean
    // that one is playing.
    EXPECT_EQ(VantoAdManager::AdPosition, VantoAdManager::ADPOSITION_GACHA);
    scene.Seconds(0.1f);
    EXPECT_FALSE(scene.game->mainButtons->shouldMuteSoundForAd());
}

TEST(AdManager, TheMachinesVideoButtonWaitsOutItsCoolDown) {
    testing_support::GameScene scene;
    scene.UntilInGameplay();
    VantoAdManager& manager = *scene.game->vantoAdManager;
    EXPECT_TRUE(manager.isShowGachaAdButton()) << "never watched";
    // SetTimeUntil moves the end of the cool-down: 6 hours ahead hides the button, and a negative
    // span puts the end a second in the past, which saves the test the wait.
    manager.showGachaAdButtonTime()->SetTimeUntil(hours(6));
    EXPECT_FALSE(manager.isShowGachaAdButton());
    manager.showGachaAdButtonTime()->SetTimeUntil(-seconds(1));
    EXPECT_TRUE(manager.isShowGachaAdButton());
}

TEST(AdManager, TheMachinesVideoPaidStartsTheCoolDownAndTheButtonCannotBePressedUntilItEnds) {
    testing_support::GameScene scene;
    scene.UntilInGameplay();
    VantoAdManager& manager = *scene.game->vantoAdManager;
    // Has to come first, as it brings out the button whose object is read next.
    manager.showGachaAdButton();
    ASSERT_TRUE(manager.adButtonObj);
    MeshButton* button = manager.adButtonObj->GetComponent<MeshButton>();
    ASSERT_NE(button, nullptr);
    VantoAdManager::AdPosition = std::string(VantoAdManager::ADPOSITION_GACHA);
    EXPECT_TRUE(manager.isVantoAdLogic());
    EXPECT_FALSE(manager.isShowGachaAdButton());
    EXPECT_FALSE(button->interactable()) << "a second video would skip the cool-down";
    // The button is checked after some frames have run, which gives it time to follow the
    // cool-down's new end.
    manager.showGachaAdButtonTime()->SetTimeUntil(-seconds(1));
    scene.Seconds(0.1f);
    EXPECT_TRUE(button->interactable());
}

TEST(AdManager, AFreeGiftLeftOnItsPanelIsPaidOnceAtTheNextStartAndTheBackButtonPaysItOnce) {
    {
        // The game closed while the doubling panel held a gift of 120 coins.
        testing_support::GameScene scene(10, 30, [](testing_support::TestWorlds&) {
            // This callback fills the inventory while the scene is being built, before the frames
            // below, as a loaded save would.
            Inventory::Instance().Coins->SetValue(5);
            Inventory::Instance().FreeGiftWaitingOnPanel->SetValue(120);
        });
        // 5 + 120 = 125, and the waiting amount goes to 0 with the payment, or the next start
        // would pay it again.
        scene.Frames(2);
        EXPECT_EQ(Inventory::Instance().Coins->Value(), 125);
        EXPECT_EQ(Inventory::Instance().FreeGiftWaitingOnPanel->Value(), 0);
    }
    // The block above has ended its scene before this one is built; the inventory is shared, so
    // both amounts are set anew.
    testing_support::GameScene scene(10, 30, [](testing_support::TestWorlds&) {
        Inventory::Instance().Coins->SetValue(5);
        Inventory::Instance().FreeGiftWaitingOnPanel->SetValue(-3);
    });
    scene.UntilInGameplay();
    EXPECT_EQ(Inventory::Instance().Coins->Value(), 5) << "a negative amount pays nothing";
    EXPECT_EQ(Inventory::Instance().FreeGiftWaitingOnPanel->Value(), 0);
    VantoAdManager& manager = *scene.game->vantoAdManager;
    manager.isShowFreeGiftAdButton = true;
    // The gift stands in two places, the running panel and the saved amount. Going back pays 5 +
    // 100 = 105 and clears the saved amount, so neither a second press nor the next start pays it
    // again.
    manager.currentFreeGiftCoin = 100;
    Inventory::Instance().FreeGiftWaitingOnPanel->SetValue(100);
    manager.BackFromFreeGift();
    manager.BackFromFreeGift();
    EXPECT_EQ(Inventory::Instance().Coins->Value(), 105);
    EXPECT_EQ(Inventory::Instance().FreeGiftWaitingOnPanel->Value(), 0);
}
