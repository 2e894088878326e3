#include <gtest/gtest.h>

#include "engine/platform/native_bridge.h"
#include "standins/stand_ins.h"

namespace {

constexpr const char* kSdk = "com.vanto.sdk.VantoGameSDK";
constexpr const char* kUtils = "com.vanto.sdk.VantoGameUtils";
constexpr const char* kUser = "com.vanto.sdk.VantoUserCenter";

TEST(GameSdkStandIn, KeepsEachConsentFlagApartFromTheOthers) {
    const char* const flags[] = {"TagForUnderAgeOfConsent", "UserConsent", "DoNotSell"};
    for (const char* set : flags) {
        engine::NativeBridge bridge;
        standins::InstallGameSdkStandIn(bridge, {});
        bridge.CallStatic(kSdk, std::string("set") + set, {true});
        // Three flags make nine reads in all. After setUserConsent only getUserConsent may be
        // true, so two flags kept in one place would fail here.
        for (const char* read : flags)
            EXPECT_EQ(bridge.CallStatic(kSdk, std::string("get") + read).AsBool(), read == set)
                << "set" << set << " then get" << read;
        bridge.CallStatic(kSdk, std::string("set") + set, {false});
        // The argument is the opposite of what is expected, so an answer that fell back on it
        // would fail.
        EXPECT_FALSE(bridge.CallStatic(kSdk, std::string("get") + set).AsBool(true)) << set;
    }
}

TEST(GameSdkStandIn, AnswersTheChannelOfItsSettingsAndALocalPlayer) {
    engine::NativeBridge bridge;
    standins::StandInSettings settings;
    settings.channelCode = "desk-7";
    standins::InstallGameSdkStandIn(bridge, settings);
    EXPECT_EQ(bridge.CallStatic(kUtils, "getPublishChannelCode").AsString(), "desk-7");
    EXPECT_EQ(bridge.CallStatic(kUtils, "getCountryCode").AsString("none"), "");
    EXPECT_FALSE(bridge.CallStatic(kUtils, "hasCommunity").AsBool(true));
    EXPECT_FALSE(bridge.CallStatic(kUser, "isLogin").AsBool(true));
    bridge.CallStatic(kUser, "login", {"Receiver", "OnLogin"});
    EXPECT_TRUE(bridge.CallStatic(kUser, "isLogin").AsBool());
    EXPECT_EQ(bridge.PendingMessages(), 1u) << "the login is answered in a later frame";
}

}  // namespace
