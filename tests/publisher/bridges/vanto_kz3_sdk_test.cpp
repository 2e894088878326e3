/*
 * Feeds JSON messages to the object that receives the SDK's callbacks and checks which handler
 * hears them, then watches the native bridge for the calls that go the other way. Messages enter
 * through VantoKz3SDKCallBackResult, and the delegates set by Receiver turn each into a line of
 * text that can be compared. The delegates and the SDK's started state are static and outlast a
 * test, so Receiver takes its delegates back and the start-up test first asks whether the SDK is
 * already running.
 */
#include "publisher/bridges/vanto_kz3_sdk.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/platform/native_bridge.h"
#include "engine/scene/scene.h"
#include "publisher/bridges/vanto_kz3_analytics.h"
#include "publisher/bridges/vanto_kz3_replay.h"
#include "publisher/bridges/vanto_kz3_utils.h"

namespace {

/// The callback object as the native side finds it, with every handler recording what it is told.
struct Receiver {
    Receiver() : sdk(engine.CurrentScene().CreateObject("VantoKz3SDK").AddComponent<VantoKz3SDK>()) {
        // The handlers capture this, so a Receiver must stay where it was built for as long as
        // they are set.
        VantoKz3AccountDelegate::SetLoginDelegate([this](int code, const std::optional<VantoKz3User>& user) {
            heard.push_back("login " + std::to_string(code));
            this->user = user;
        });
        VantoKz3AccountDelegate::SetLogoutDelegate(
            [this](int code) { heard.push_back("logout " + std::to_string(code)); });
        VantoKz3AccountDelegate::SetRegistDelegate(
            [this](int code) { heard.push_back("regist " + std::to_string(code)); });
        VantoKz3SDK::setShowUserConsentDelegate([this](bool accept, int age, bool gdpr, bool coppa) {
            heard.push_back(fmt::format("consent {} {} {} {}", accept, age, gdpr, coppa));
        });
        VantoKz3SDK::setShareLinkGenerateDelegate([this](bool ok, const std::optional<std::string>& link) {
            heard.push_back(fmt::format("share {} {}", ok, link.value_or("none")));
        });
        VantoKz3SDK::setiCloudGetValueDelegate([this](int code, const std::string& name, const std::string& value) {
            heard.push_back(fmt::format("cloud {} {} {}", code, name, value));
        });
        VantoKz3Replay::ReplayDelegate::SetStopRecordDelegate(
            [this](bool ok, const std::string& error) { heard.push_back(fmt::format("stop {} {}", ok, error)); });
    }
    ~Receiver() {
        // The delegates are static: left in place, they would write into a destroyed heard at the
        // next message.
        VantoKz3AccountDelegate::ClearDelegates();
        VantoKz3SDK::setShowUserConsentDelegate(nullptr);
        VantoKz3SDK::setShareLinkGenerateDelegate(nullptr);
        VantoKz3SDK::setiCloudGetValueDelegate(nullptr);
        VantoKz3Replay::ReplayDelegate::ClearDelegates();
    }
    std::vector<std::string> Hear(const std::string& message) {
        // Emptied first, so the result holds only what this one message caused; an empty list
        // means that no handler ran.
        heard.clear();
        sdk.VantoKz3SDKCallBackResult(message);
        return heard;
    }

    // Must stay declared before sdk: members are built in this order, and sdk refers to a
    // component in this engine's scene.
    engine::Engine engine;
    VantoKz3SDK& sdk;
    std::vector<std::string> heard;
    std::optional<VantoKz3User> user;
};

using Heard = std::vector<std::string>;

}  // namespace

// Numbers and flags may also come as text: age "17" and accept "True" read as 17 and true, while
// 12.5 and null drop the message. An absent flag reads as false. For 4002 the code decides about
// the link: with code 0 a link that was sent is withheld, and with code 1 a missing link means
// that the handler is not called.
TEST(VantoKz3SDK, SendsEachResultTypeToItsOwnHandlerOnly) {
    Receiver r;
    const struct {
        const char* message;
        Heard heard;
    } cases[] = {
        {R"({"resulType":3002,"code":1})", {"logout 1"}},
        {R"({"resulType":3004,"code":0})", {"regist 0"}},
        {R"({"resulType":3001,"code":1})", {"login 1"}},
        {R"({"resulType":8001,"age":12,"isCoppaChild":true})", {"consent false 12 false true"}},
        {R"({"resulType":8001,"age":"17","accept":"True","isGdprChild":false})", {"consent true 17 false false"}},
        {R"({"resulType":4002,"code":0,"link":"https://x"})", {"share false none"}},
        {R"({"resulType":4002,"code":1,"link":"https://x"})", {"share true https://x"}},
        {R"({"resulType":6001,"code":1,"saveName":"slot","saveValue":null})", {"cloud 1 slot "}},
        {R"({"resulType":5003,"code":0,"error":"busy"})", {"stop false busy"}},
        {R"({"resulType":5003,"code":1})", {"stop true "}},
        {R"({"resulType":9999,"code":1})", {}},
        // Unreadable, or a field of the wrong kind: the message is dropped from there on.
        {"", {}},
        {"[1,2]", {}},
        {R"({"resulType":"login"})", {}},
        {R"({"resulType":8001,"age":12.5})", {}},
        {R"({"resulType":8001,"age":null})", {}},
        {R"({"resulType":4002,"code":1})", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(r.Hear(c.message), c.heard) << c.message;
}

TEST(VantoKz3SDK, ReadsTheUserOfALoginWithItsTokenFromOpsToken) {
    Receiver r;
    r.Hear(R"({"resulType":3001,"code":1,"data":{"playerId":"p7","userId":"u7","opsToken":"ops","token":"other",
               "level":"abc","age":21,"isNewUser":"true","nickName":null,"thirdpartyChannel":3}})");
    ASSERT_TRUE(r.user);
    EXPECT_EQ(r.user->playerId, "p7");
    EXPECT_EQ(r.user->userId, "u7");
    EXPECT_EQ(r.user->token, "ops");
    EXPECT_EQ(r.user->level, 0) << "a level that does not read";
    EXPECT_EQ(r.user->age, 21);
    EXPECT_TRUE(r.user->isNewUser);
    EXPECT_EQ(r.user->nickName, "");
    EXPECT_EQ(r.user->thirdpartyChannel, 3);
    for (const char* data : {R"("data":"text")", R"("data":[1])", R"("data":null)"}) {
        // A user is planted first, so the check below passes only if the login handler ran and
        // replaced it with none.
        r.user = VantoKz3User{};
        r.Hear(std::string(R"({"resulType":3001,"code":1,)") + data + "}");
        EXPECT_FALSE(r.user) << "a \"data\" that is no object carries no user: " << data;
    }
}

TEST(VantoKz3SDK, NeverLogsALoginToken) {
    Receiver r;
    std::vector<std::string> lines;
    auto previous =
        engine::Log::SetListener([&](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
    // Four ways a token could slip into the log: in a well-formed login, in JSON that breaks off,
    // in text that is no JSON, and under a name whose first letter is escaped, which a plain
    // search for "opsToken" would miss.
    for (
        const char* message :
        {R"({"resulType":3001,"code":1,"data":{"opsToken":"s3cret-a","token":"s3cret-b","thirdpartyToken":"s3cret-c"}})",
         R"({"resulType":3001,"data":{"opsToken":"s3cret-a")", R"(opsToken=s3cret-a)",
         R"({"resulType":3001,"data":{"\u006fpsToken":"s3cret-a"}})"})
        r.Hear(message);
    // The listener writes to the local lines, so it has to go before the test returns.
    engine::Log::SetListener(std::move(previous));
    // Without a logged line the search below would pass having checked nothing.
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

TEST(VantoKz3SDK, StartsTheNativeSdkOnceWithItsConfiguration) {
    engine::Engine engine;
    std::vector<std::string> calls;
    engine.Bridge().SetCallObserver([&](std::string_view c, std::string_view m, const engine::NativeArgs& a) {
        calls.push_back(fmt::format("{}.{} {}", c, m, a.empty() ? "" : std::get<std::string>(a[0])));
    });
    // The SDK starts once in a process. If something has started it already, only the refusal of a
    // second start can still be checked.
    if (!VantoKz3SDK::Initialized()) {
        VantoKz3SDK::InitWithAppKey("AbCdE123456");
        EXPECT_EQ(
            calls,
            std::vector<std::string>{
                R"(com.vanto.sdk.VantoGameSDK.initWithConfig {"appKey":"AbCdE123456","regionCode":"","gameType":0,"appsflyerCustomUserID":""})"});
        EXPECT_NE(VantoKz3SDK::Instance(), nullptr) << "the receiver exists before the SDK can answer";
    }
    calls.clear();
    VantoKz3SDK::InitWithAppKey("AbCdE123456");
    EXPECT_TRUE(calls.empty()) << "a second start is refused";
}

TEST(VantoKz3Bridges, PassTheirArgumentsInTheNativeOrder) {
    engine::Engine engine;
    std::vector<std::string> calls;
    engine.Bridge().SetCallObserver([&](std::string_view c, std::string_view m, const engine::NativeArgs& a) {
        // Keeps the class name after the last dot: "com.vanto.sdk.VantoAnalytics" becomes
        // "VantoAnalytics". Without a dot, npos + 1 wraps to 0 and the whole name stays.
        std::string line = fmt::format("{}.{}", c.substr(c.rfind('.') + 1), m);
        // Each argument adds a space and then its value, so an empty string shows as a bare space.
        // The two spaces that end the trackAdRevenue line below are two empty arguments, from
        // fields not set here.
        for (const auto& arg : a) std::visit([&](const auto& v) { line += " " + fmt::format("{}", v); }, arg);
        calls.push_back(line);
    });
    VantoKz3AdRevenue revenue;
    revenue.source = "admob";
    revenue.revenue = 0.0125;
    revenue.currency = "USD";
    revenue.networkName = "net";
    revenue.unitId = "unit";
    VantoKz3Analytics::TrackAdRevenue(revenue);
    // Deleting goes out as saveToCloud with an empty value, hence the space after "save1" in the
    // expected line.
    VantoKz3Publish::DeleteFromCloud("save1");
    VantoPushNotification::PushNotification("daily", -3, 86400, "T", "M");
    VantoKz3Replay::Initialize({});
    EXPECT_EQ(
        calls,
        (std::vector<std::string>{
            "VantoAnalytics.trackAdRevenue admob USD 0.0125 net unit  ",
            "VantoUserCenter.saveToCloud save1 ",
            "VantoPushNotification.pushNotification daily -3 86400 T M",
            R"(VantoUserCenter.initRecord {"replay_platform":1,"sharing_type":0,"douyin_replay_type":0,"douyin_hash_tag":null})",
        }));
    EXPECT_EQ(VantoKz3Utils::getDeviceId(), "") << "no class, no answer";
}
