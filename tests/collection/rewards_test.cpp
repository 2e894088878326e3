// Rewards and the remote tuning value: which values count as numbers, what a reward does in the game, and the
// remote speed of play arriving from the stand-in.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "collection/character_launcher_machine.h"
#include "collection/wendle_rewards.h"
#include "engine/scene/time.h"
#include "game/game_test_support.h"
#include "gameplay/biped.h"
#include "standins/stand_ins.h"

namespace {

using testing_support::GameScene;
using Value = WendleRewards::Value;

TEST(WendleRewards, TakesWholeNumbersAndNumbersWrittenAsTextAndNothingElse) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        Value value;
        std::optional<int32_t> number;
    } cases[] = {
        {int64_t{5}, 5},
        {int64_t{-3}, -3},
        {int64_t{2147483647}, 2147483647},
        {int64_t{2147483648}, std::nullopt},
        {2.5, 2},
        {3.5, 4},
        {-0.4, 0},
        {nan, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {1e12, std::nullopt},
        {std::string("12"), 12},
        {std::string(" 7 "), 7},
        {std::string("+4"), 4},
        {std::string("-8"), -8},
        {std::string("1.5"), std::nullopt},
        {std::string("abc"), std::nullopt},
        {std::string("12abc"), std::nullopt},
        {std::string(""), std::nullopt},
        {std::string("99999999999"), std::nullopt},
    };
    // The index printed on a failure tells which kind of value the case held.
    for (const auto& [value, number] : cases) EXPECT_EQ(WendleRewards::ToInt32(value), number) << value.index();
}

// The whole text has to be a finite number above zero. Unlike the whole numbers above, a leading
// space is refused, and so is anything left over behind the number, as in "1.5x".
TEST(WendleRemoteSettings, TakesATimeScaleOnlyWhenItIsANumberAboveZero) {
    const struct {
        const char* text;
        std::optional<float> scale;
    } cases[] = {
        {"1.25", 1.25f},       {"2", 2.0f},           {"0.5", 0.5f},          {"0", std::nullopt},
        {"-1", std::nullopt},  {"abc", std::nullopt}, {"", std::nullopt},     {"1.5x", std::nullopt},
        {"inf", std::nullopt}, {"nan", std::nullopt}, {"true", std::nullopt}, {" 1", std::nullopt},
    };
    for (const auto& [text, scale] : cases) EXPECT_EQ(WendleRemoteSettings::ParseTimeScale(text), scale) << text;
}

/// The game scene with the remote settings the stand-in hands over.
class Remote : public ::testing::Test {
protected:
    // The settings are static, so a scale left by one test would be the starting value of the
    // next. They are cleared on both sides of every test.
    void SetUp() override { WendleRemoteSettings::Reset(); }
    void TearDown() override { WendleRemoteSettings::Reset(); }

    // Builds the scene, connects the given values to its bridge and clears the settings, in that
    // order, since the bridge belongs to the scene. No frame runs in here, so a caller can still
    // see the state before the answer.
    std::unique_ptr<GameScene> SceneWith(const std::map<std::string, std::string>& values) {
        auto scene = std::make_unique<GameScene>(
            10, 30, [](testing_support::TestWorlds& w) { w[WorldType::City].DistanceReached->SetValue(40); });
        standins::StandInSettings settings;
        settings.remoteSettings = values;
        standins::InstallRemoteSettingsStandIn(scene->engine.Bridge(), settings);
        // The game asked as its scene was made, before there was a stand-in to answer; on a device the service
        // is there from the start.
        WendleRemoteSettings::Reset();
        return scene;
    }
};

// Follows the value from the service to the game's clock: 1 until frames have run, then 1.5 in the
// settings, then 1.5 in the game's own scale once the figure steps, and at last in engine::Time.
TEST_F(Remote, TheRemoteTimeScaleArrivesInALaterFrameAndSpeedsUpPlay) {
    auto scene = SceneWith({{"gameplayTimeScale", "1.5"}});
    // Checked before the first frame, so it shows that the answer does not come within the request
    // itself.
    EXPECT_EQ(WendleRemoteSettings::gameplayTimeScale(), 1.0f) << "nothing has answered yet";
    scene->Frames(2);
    EXPECT_EQ(WendleRemoteSettings::gameplayTimeScale(), 1.5f);
    scene->UntilInGameplay();
    EXPECT_EQ(scene->game->gameplayTimeScale(), 1.0f) << "the figure stands still before its first step";
    scene->Seconds(0.5f);  // A press in the first moments of a run is ignored.
    scene->game->SetInputHeld(true);
    scene->Frames(3);
    ASSERT_TRUE(scene->game->HasPlayerStartedStepping());
    EXPECT_FLOAT_EQ(scene->game->gameplayTimeScale(), 1.5f) << "the world's first speed, 1, sped up";
    EXPECT_NEAR(engine::Time::timeScale, 1.5f, 1e-4f);
}

TEST_F(Remote, AValueThatIsNotANumberIsIgnoredAndAMissingOneIsOne) {
    const struct {
        std::map<std::string, std::string> values;
        float scale;
    } cases[] = {
        {{{"gameplayTimeScale", "fast"}}, 1.0f},
        {{{"gameplayTimeScale", "0"}}, 1.0f},
        {{{"gameplayTimeScale", "true"}}, 1.0f},
        {{{"somethingElse", "2"}}, 1.0f},
        {{}, 1.0f},
    };
    for (const auto& [values, scale] : cases) {
        // Each case has to start from the default of 1, or a scale kept from the case before could
        // pass for an ignored value.
        WendleRemoteSettings::Reset();
        auto scene = SceneWith(values);
        scene->Frames(2);
        EXPECT_EQ(WendleRemoteSettings::gameplayTimeScale(), scale) << values.size();
    }
    // From here on the messages are handed over directly and build on each other without a reset.
    // A value that cannot be read, or text that is not JSON, keeps the 0.8 before it, while a
    // valid message without the key brings back 1. Reordering these calls would change what each
    // one proves.
    WendleRemoteSettings::OnRemoteSettingsChanged(R"({"gameplayTimeScale": 0.8})");
    EXPECT_EQ(WendleRemoteSettings::gameplayTimeScale(), 0.8f);
    WendleRemoteSettings::OnRemoteSettingsChanged(R"({"gameplayTimeScale": "slow"})");
    EXPECT_EQ(WendleRemoteSettings::gameplayTimeScale(), 0.8f) << "the value before stands";
    WendleRemoteSettings::OnRemoteSettingsChanged("not json");
    EXPECT_EQ(WendleRemoteSettings::gameplayTimeScale(), 0.8f);
    WendleRemoteSettings::OnRemoteSettingsChanged("{}");
    EXPECT_EQ(WendleRemoteSettings::gameplayTimeScale(), 1.0f) << "gone from the service";
}

class Rewards : public ::testing::Test {
protected:
    // The launcher is fetched once play has begun, and the fatal assertion keeps a test from
    // running with a null machine.
    void SetUp() override {
        scene.UntilInGameplay();
        machine = WendleRewards::characterLauncher();
        ASSERT_NE(machine, nullptr);
    }

    GameScene scene{10, 30, [](testing_support::TestWorlds& w) { w[WorldType::City].DistanceReached->SetValue(40); }};
    CharacterLauncherMachine* machine = nullptr;
};

TEST_F(Rewards, AFreeLaunchOpensThePrizeMachineOnTheGivenTypeAndTakesNoCoinsBeside) {
    // The values come as whole numbers and as a double on purpose, since a reward may carry
    // either. The menu and the launch are checked without running a frame, so the claim has to
    // open the machine and start it by itself.
    WendleRewards::ClaimReward({{"freeLaunch", int64_t{1}}, {"forceNewMultiplier", int64_t{3}}, {"RewardCoins", 50.0}});
    EXPECT_EQ(scene.game->menuState(), MenuState::LauncherSelect);
    EXPECT_TRUE(machine->hasStartedLaunch()) << "launched without the wheel";
    // Back at -1, the value for no forced type, so a later launch is not bound to this reward's
    // type.
    EXPECT_EQ(machine->overrideSelection, -1) << "the launch took the type it was given";
}

// The second entry is the telling one: its freeLaunch is valid, but the unreadable multiplier
// beside it must stop the launch too. All entries run in one scene, so each has to leave the game
// in play for the next.
TEST_F(Rewards, ARewardWithAValueThatIsNoNumberIsIgnoredWhole) {
    const WendleRewards::Metadata bad[] = {
        {{"freeLaunch", std::string("one")}},
        {{"freeLaunch", int64_t{1}}, {"forceNewMultiplier", std::string("lots")}},
        {{"RewardCoins", std::string("ten")}},
        {{"RewardCoins", std::numeric_limits<double>::quiet_NaN()}},
        {{"somethingElse", int64_t{4}}},
    };
    for (const WendleRewards::Metadata& reward : bad) {
        WendleRewards::ClaimReward(reward);
        EXPECT_EQ(scene.game->menuState(), MenuState::Gameplay);
        EXPECT_EQ(machine->overrideSelection, -1);
        EXPECT_FALSE(scene.game->HasPlayerDied());
    }
}

TEST_F(Rewards, ACoinRewardEndsTheRunAsAMenuSwap) {
    WendleRewards::DEBUG_ClaimReward();
    // The end of the run is looked at one frame after the claim.
    scene.Frames(1);
    ASSERT_NE(gameplay::BiPed::Instance(), nullptr);
    // The death type is what tells a run ended for a menu from one ended by a real fall.
    EXPECT_EQ(gameplay::BiPed::Instance()->deathType(), gameplay::BiPed::DeathType::MenuSwap);
}

}  // namespace
