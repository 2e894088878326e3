// The edition controller in the real game scene: how long it keeps asking for the online parameters, the holiday
// calendar it sets up, the tester panel, and the small rules of the spotlight and the tester list.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/platform/clock.h"
#include "engine/platform/http_digest.h"
#include "engine/platform/native_bridge.h"
#include "engine/platform/store.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "events/halloween/vanto_halloween_manager.h"
#include "events/holiday_menu.h"
#include "events/vanto_control.h"
#include "events/vanto_halloween_menu.h"
#include "game/game_test_support.h"
#include "publisher/bridges/vanto_kz3_native.h"
#include "publisher/vadz/vanto_kz3_vadz.h"
#include "standins/advert_card.h"
#include "standins/stand_ins.h"
#include "ui/text/font_renderer.h"

namespace {

/// The publisher's online parameters as a test sets them, counting how often the switch that ends the re-check
/// is asked for.
struct OnlineParams {
    explicit OnlineParams(engine::Engine& engine) {
        engine::NativeStandIn analytics;
        analytics.StaticMethod("getStringParams", [this](const engine::NativeArgs& args, engine::NativeBridge&) {
            const std::string& key = std::get<std::string>(args.at(0));
            if (key == "CommunityEnable") ++asks;
            auto it = values.find(key);
            return engine::NativeValue(it == values.end() ? std::string() : it->second);
        });
        engine.Bridge().RegisterClass(std::string(VantoKz3Classes::kAnalytics), std::move(analytics));
    }
    std::map<std::string, std::string> values;
    int asks = 0;
};

size_t CountNamed(engine::SceneObject& root, std::string_view name) {
    size_t n = root.Name() == name ? 1 : 0;
    for (size_t i = 0; i < root.ChildCount(); ++i) n += CountNamed(root.Child(i), name);
    return n;
}

}  // namespace

TEST(VantoControl, AsksEveryTenSecondsUntilTheParametersComeAndThenNeverAgain) {
    testing_support::GameScene scene;
    OnlineParams params(scene.engine);
    scene.Frames(2);
    EXPECT_EQ(params.asks, 1) << "the start asks once";
    scene.Seconds(10.1f);
    EXPECT_EQ(params.asks, 2);
    scene.Seconds(10.0f);
    EXPECT_EQ(params.asks, 3) << "nothing has come: it keeps asking";
    params.values["CommunityEnable"] = "off";
    params.values["sameCrackRule"] = "4";
    scene.Seconds(10.0f);
    EXPECT_EQ(params.asks, 4);
    EXPECT_TRUE(scene.game->vantoControl->isGetStringParams);
    EXPECT_EQ(scene.game->vantoControl->sameCrackRule, 4);
    scene.Seconds(30.0f);
    EXPECT_EQ(params.asks, 4) << "answered: the re-check has stopped";
}

// A publisher that runs neither of the services whose switches end the re-check still opens Halloween: its window
// alone starts the event, whether it is there at the start or comes with a later re-check, while the re-check
// goes on asking for the switches.
TEST(VantoControl, HalloweenOpensWithItsWindowAloneWithoutTheServiceSwitches) {
    const std::string window =
        R"({"halloweenHolidayDate":[{"chineseNewYearActive":"on","startDate":"2031.10.25","endDate":"2031.11.1"}]})";
    for (bool atStart : {true, false}) {
        VantoHalloweenManager::Instance().Reset();
        engine::Clocks::SetDate(engine::ParseWallTime("2031-10-27T12:00:00").value());
        {
            testing_support::GameScene scene;
            OnlineParams params(scene.engine);
            if (atStart) params.values["halloweenHolidayDate"] = window;
            scene.Frames(2);
            EXPECT_EQ(VantoHalloweenManager::Instance().isActiveHalloween, atStart) << atStart;
            params.values["halloweenHolidayDate"] = window;
            scene.Seconds(10.1f);
            EXPECT_TRUE(VantoHalloweenManager::Instance().isActiveHalloween) << atStart;
            EXPECT_NE(scene.game->vantoHalloweenMenu.Get(), nullptr) << atStart;
            EXPECT_FALSE(scene.game->vantoControl->isGetStringParams);
            EXPECT_EQ(params.asks, 2) << "still asking for the switches";
        }
        engine::Clocks::UseSystemClocks();
        VantoHalloweenManager::Instance().Reset();
    }
}

// The second holiday is on from its built-in start, long past: the start sets up its calendar and entrance button.
TEST(VantoControl, ASecondHolidaySetUpLeavesOneCalendarAndOneButton) {
    testing_support::GameScene scene;
    scene.Frames(2);
    VantoControl& control = *scene.game->vantoControl;
    engine::SceneObject& root = scene.engine.CurrentScene().Root();
    ASSERT_EQ(CountNamed(root, "JanpanHoliday"), 1u);
    ASSERT_EQ(CountNamed(root, "HolidayEntranceButton"), 1u);
    EXPECT_FALSE(control.HolidayEntranceButton->ActiveSelf()) << "hidden until a gift waits";
    ASSERT_TRUE(control.HolidayBackButton) << "found inside the calendar";

    control.SetUpHoliday();
    scene.Frames(1);
    EXPECT_EQ(CountNamed(root, "JanpanHoliday"), 1u);
    EXPECT_EQ(CountNamed(root, "HolidayEntranceButton"), 1u);
    EXPECT_EQ(scene.game->holidayMenu.Get(), control.HolidayObj->GetComponent<HolidayMenu>());
}

TEST(VantoControl, ShowsTheTesterPanelInWorldSelectToAListedDevice) {
    testing_support::GameScene scene;
    OnlineParams params(scene.engine);
    params.values["deviceId"] = "tester-2,tester-1";
    scene.engine.Store().SetString("VantoCommunityUserId", "tester-1");
    scene.Frames(2);
    engine::SceneObject& root = scene.engine.CurrentScene().Root();
    engine::SceneObject* top = root.Find("Menus/WorldSelectMenu/WorldSelectCanvas/TopOffset");
    ASSERT_NE(top, nullptr);
    for (const char* name : {"ShowVideo", "ShowInterstitial", "ShowDeleteData"})
        EXPECT_NE(top->Find(name), nullptr) << name;
    EXPECT_EQ(top->Find("ShowVideo/Inner/text")->GetComponent<FontRenderer>()->text, "视频");
    EXPECT_EQ(top->Find("ShowInterstitial/Inner/text")->GetComponent<FontRenderer>()->text, "插屏");

    // The id as the community service's login keeps it, a digest, finds the same tester.
    scene.engine.Store().SetString("VantoCommunityUserId", engine::Md5Hex("tester-2"));
    EXPECT_TRUE(scene.game->vantoControl->isShowAdButton(scene.engine.Store().GetString("VantoCommunityUserId")));

    // Without a social id the panel is never made.
    scene.engine.Store().SetString("VantoCommunityUserId", "");
    scene.game->vantoControl->AdsDebugButton();
    EXPECT_EQ(CountNamed(root, "ShowVideo"), 1u);
}

// A tester's video has no placement and no reward: even when the viewer earns it, the game hears a plain close,
// so no offer armed before it (a revive, the run's coins) is paid. A video the game asks for still earns.
TEST(VantoControl, ATestersVideoPaysNothingEvenWhenItIsWatchedToTheEnd) {
    testing_support::GameScene scene;
    standins::StandInSettings settings;
    settings.adverts["rewarded"] = standins::AdvertBehaviour::Load;
    settings.advertSeconds = 0.5f;
    standins::InstallAdvertStandIn(scene.engine.Bridge(), settings);
    // The advertising SDK's answers come to its receiver, which the launch scene would have made.
    scene.engine.CurrentScene()
        .CreateObject(std::string(Vanto::VADZ::VantoKz3VadzCallback::kObjectName))
        .AddComponent<Vanto::VADZ::VantoKz3VadzCallback>();
    Vanto::VADZ::VantoKz3Vadz::InitializeVadzSdk();
    scene.Frames(3);
    std::vector<std::string> heard;
    VantoControl::vantoRewardVideoDelegate = [&](const std::string& state) { heard.push_back(state); };
    auto watchToTheEnd = [&](void (*show)()) {
        for (int i = 0; i < 120 && !VantoControl::VideoIsReady(); ++i) scene.Frames(1);
        ASSERT_TRUE(VantoControl::VideoIsReady());
        heard.clear();
        show();
        scene.Seconds(1.0f);
        std::vector<standins::AdvertCard*> cards;
        scene.engine.CurrentScene().FindComponents(cards, true);
        ASSERT_EQ(cards.size(), 1u);
        ASSERT_TRUE(cards[0]->CanClose());
        cards[0]->Close();
        scene.Frames(3);
    };
    watchToTheEnd(VantoControl::ShowTesterVideo);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "incentivized_result_complete"), 0);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "hide"), 1) << "heard as a plain close";
    watchToTheEnd(VantoControl::ShowVideo);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "incentivized_result_complete"), 1) << "the next video earns";
    VantoControl::vantoRewardVideoDelegate = nullptr;
}

TEST(VantoControl, TheTesterListMatchesWholeItemsOnly) {
    const struct {
        const char* list;
        const char* id;
        bool shown;
    } cases[] = {
        {"", "a", false},   {"a", "", false},    {"a", "a", true},     {"ab", "a", false},
        {"b,a", "a", true}, {"b,,a", "a", true}, {"ab,c", "a", false}, {",", "", false},
    };
    for (const auto& [list, id, shown] : cases) {
        VantoControl control;
        control.deviceId = list;
        EXPECT_EQ(control.isShowAdButton(id), shown) << "\"" << list << "\" for \"" << id << "\"";
    }
}

TEST(VantoControl, TheSpotlightClosesTheWholeGapFromTenUnitsAndAShareOfItNearer) {
    const struct {
        float light, player, depth;
    } cases[] = {{0, 10, 10}, {0, 25, 25}, {0, 5, 2.5f}, {10, 8, 9.6f}, {3, 3, 3}, {0, -20, -20}};
    for (const auto& [light, player, depth] : cases)
        EXPECT_FLOAT_EQ(VantoControl::SpotLightDepth(light, player), depth) << light << " to " << player;
}
