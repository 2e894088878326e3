// The prize machine's video buttons in the real game scene: a video that goes away after its button came up takes
// the button's presses with it, and the next video to load gives them back.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "events/vanto_ad_manager.h"
#include "events/vanto_control.h"
#include "events/wendle_ads.h"
#include "game/game_test_support.h"
#include "test_support.h"
#include "ui/main_buttons.h"
#include "ui/mesh_button.h"

namespace {

class ReadyWhenTold final : public WendleAds::AdProvider {
public:
    bool IsIncentivisedAvailable() override { return ready; }
    std::string GetProviderName() const override { return "machine test"; }
    bool ready = false;
};

}  // namespace

TEST(MachineAdvert, AVideoThatGoesAwayTakesTheButtonsPressesUntilTheNextHasLoaded) {
    static const auto provider = std::make_shared<ReadyWhenTold>();
    {
        // A facade that another test of this process has started says so, as it should, and takes it all the same.
        testing_support::ExpectLoggedErrors expected(WendleAds::IsInitialised() ? 1 : 0);
        WendleAds::RegisterProvider(provider);
    }
    provider->ready = true;
    testing_support::GameScene scene;
    scene.UntilInGameplay();
    Game& game = *scene.game;
    for (size_t i = 0; i < VantoControl::videoKeys.size(); ++i)
        if (VantoControl::videoKeys[i] == "gacha") game.vantoControl->vantoVideoData[i] = true;
    game.SetIsInLauncherSelect(true);
    scene.Seconds(2.0f);
    VantoAdManager& manager = *game.vantoAdManager;
    manager.refreshGachaAdButton();
    ASSERT_TRUE(manager.adButtonObj);
    ASSERT_TRUE(manager.adButtonObj->ActiveInHierarchy());
    MeshButton& button = *manager.adButtonObj->GetComponent<MeshButton>();
    EXPECT_TRUE(button.interactable());

    provider->ready = false;
    scene.Seconds(0.2f);
    EXPECT_TRUE(button.interactable()) << "a video asked for a moment ago opens over its button";
    scene.Seconds(0.8f);
    EXPECT_FALSE(button.interactable());

    // The SDK is asked a few times a second.
    provider->ready = true;
    scene.Seconds(0.3f);
    EXPECT_TRUE(button.interactable());

    // The cool-down keeps the button still whatever the video does.
    manager.showGachaAdButtonTime()->SetTimeUntil(std::chrono::hours(6));
    provider->ready = false;
    scene.Seconds(1.0f);
    provider->ready = true;
    scene.Seconds(0.3f);
    EXPECT_FALSE(button.interactable());
    provider->ready = false;
}
