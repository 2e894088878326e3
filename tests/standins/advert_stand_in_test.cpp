// The advertising stand-in: it loads nothing before it is started, and every answer waits for a later frame, so
// that a reload from inside a failure's handler cannot call itself for ever.
#include <gtest/gtest.h>

#include "engine/platform/native_bridge.h"
#include "standins/stand_in_settings.h"
#include "standins/stand_ins.h"

namespace {

constexpr const char* kVadz = "com.vanto.vadz.OrbisVantoVadz";

standins::StandInSettings Rewarded(standins::AdvertBehaviour behaviour) {
    standins::StandInSettings settings;
    settings.adverts["rewarded"] = behaviour;
    return settings;
}

TEST(AdvertStandIn, LoadsNothingBeforeItIsStarted) {
    engine::NativeBridge bridge;
    standins::InstallAdvertStandIn(bridge, Rewarded(standins::AdvertBehaviour::Load));
    bridge.CallStatic(kVadz, "loadRewardAdV2", {"activity", "{}"});
    EXPECT_FALSE(bridge.CallStatic(kVadz, "isRewardedAdLoadedV2").AsBool(true));
    EXPECT_EQ(bridge.PendingMessages(), 0u);
}

TEST(AdvertStandIn, AnswersALoadInALaterFrameAsTheSettingsSay) {
    const struct {
        standins::AdvertBehaviour behaviour;
        bool loaded;
        size_t answers;
    } cases[] = {
        {standins::AdvertBehaviour::Load, true, 1},     {standins::AdvertBehaviour::Skip, true, 1},
        {standins::AdvertBehaviour::FailOpen, true, 1}, {standins::AdvertBehaviour::FailLoad, false, 1},
        {standins::AdvertBehaviour::None, false, 0},  // A quiet network: never an answer.
    };
    for (const auto& [behaviour, loaded, answers] : cases) {
        engine::NativeBridge bridge;
        standins::InstallAdvertStandIn(bridge, Rewarded(behaviour));
        bridge.CallStatic(kVadz, "initVadz", {"activity", "key", "Receiver", "OnResult"});
        bridge.DeliverMessages();
        bridge.DeliverMessages();
        ASSERT_EQ(bridge.PendingMessages(), 0u);
        bridge.CallStatic(kVadz, "loadRewardAdV2", {"activity", "{}"});
        EXPECT_EQ(bridge.CallStatic(kVadz, "isRewardedAdLoadedV2").AsBool(), loaded) << static_cast<int>(behaviour);
        EXPECT_EQ(bridge.PendingMessages(), answers) << static_cast<int>(behaviour);
    }
}

}  // namespace
