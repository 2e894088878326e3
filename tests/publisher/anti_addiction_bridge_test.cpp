// The anti-addiction SDK's answers reach the callback of their result type decoded; an answer the game cannot
// read reaches nothing, and in particular never lets play go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/platform/native_bridge.h"
#include "publisher/anti_addiction/vanto_kz3_anti_addiction.h"
#include "publisher/bridges/vanto_kz3_native.h"

namespace {

using namespace Vanto::AntiAddiction;

// One entry per callback run, in order of arrival: a word naming the callback, then its decoded
// arguments separated by spaces.
struct Heard {
    std::vector<std::string> calls;
};

struct BridgeTest : testing::Test {
    BridgeTest() {
        VantoKz3AntiAddiction::ResetForTests();
        engine::NativeStandIn sdk;
        for (const char* method : {"OrbisInit", "OrbisOnline", "OrbisOffline", "OrbisVerifyCertificationInfo"})
            sdk.StaticMethod(method, [this, method](const engine::NativeArgs&, engine::NativeBridge&) {
                native.push_back(method);
                return engine::NativeValue();
            });
        // Must come before Init, whose OrbisInit call is counted later in native.
        engine.Bridge().RegisterClass(std::string(VantoKz3Classes::kAntiAddiction), std::move(sdk));
        VantoKz3AntiAddiction::Init(
            [this](bool result, const std::string& content) {
                // A bool prints as 1 or 0, so a false state with content c reads "init 0 c".
                heard.calls.push_back("init " + std::to_string(result) + " " + content);
            },
            [this](VantoKz3EventAction a, int code, const std::string& title, const std::string& content) {
                heard.calls.push_back("limit " + std::to_string(static_cast<int>(a)) + " " + std::to_string(code) +
                                      " " + title + " " + content);
            },
            [this](const std::string& title, const std::string& content) {
                heard.calls.push_back("lost " + title + " " + content);
            });
        VantoKz3AntiAddiction::VerifyCertificationInfo("acc", [this](VantoKz3EventAction a) {
            heard.calls.push_back("verify " + std::to_string(static_cast<int>(a)));
        });
        VantoKz3AntiAddiction::Online([this](bool result, const std::string& content) {
            heard.calls.push_back("behaviour " + std::to_string(result) + " " + content);
        });
    }
    ~BridgeTest() override { VantoKz3AntiAddiction::ResetForTests(); }

    /// What one answer reaches: the callback's words, or nothing.
    std::optional<std::string> Answer(const std::string& text) {
        heard.calls.clear();
        engine.CurrentScene()
            .Find(std::string(VantoKz3AntiDelegate::SdkObjectName))
            ->GetComponent<VantoKz3AntiDelegate>()
            ->VantoKz3SDKCallBackResult(text);
        // An empty log differs from a callback run with blank texts, which still leaves its word,
        // as in "behaviour 0 ".
        if (heard.calls.empty()) return std::nullopt;
        return heard.calls.front();
    }

    engine::Engine engine;
    Heard heard;
    std::vector<std::string> native;
};

TEST_F(BridgeTest, EveryResultTypeReachesItsCallbackDecoded) {
    struct Case {
        const char* answer;
        std::optional<std::string> heard;
    };
    // The rows cover the looser forms that are accepted: numbers and flags may come as strings,
    // and null or absent texts become empty. The fourth row has no event_code, so it gets 0 and
    // reads "limit 0 0  " with both texts blank. For 8006 an absent state counts as true, while an
    // unknown word such as "maybe" counts as false.
    const Case cases[] = {
        {R"({"result_type":8001,"state":"false","content":"c"})", "init 0 c"},
        {R"({"result_type":"8001","state":true})", "init 1 "},
        {R"({"result_type":8002,"event_action":1,"event_code":3,"title":"t","content":"c"})", "limit 1 3 t c"},
        {R"({"result_type":8002,"event_action":"0","title":null,"content":null})", "limit 0 0  "},
        {R"({"result_type":8003,"event_action":0})", "verify 0"},
        {R"({"result_type":8005,"title":"t","content":"c"})", "lost t c"},
        {R"({"result_type":8006})", "behaviour 1 "},
        {R"({"result_type":8006,"state":"maybe"})", "behaviour 0 "},
    };
    for (const Case& c : cases) EXPECT_EQ(Answer(c.answer), c.heard) << c.answer;
}

TEST_F(BridgeTest, BrokenAnswersReachNothing) {
    // A missing, null or unreadable event_action must not fall back to 0, because 0 is the action
    // that lets play go on. A number outside the known actions, such as 7, is refused as well.
    const char* answers[] = {
        "",
        "not json",
        "[8001]",
        R"({"result_type":8002,"title":"t"})",
        R"({"result_type":8003})",
        R"({"result_type":8003,"event_action":"resume"})",
        R"({"result_type":8003,"event_action":null})",
        R"({"result_type":8003,"event_action":7})",
        R"({"result_type":8004,"event_action":0})",
        R"({"result_type":"x","state":true})",
    };
    for (const char* answer : answers) EXPECT_EQ(Answer(answer), std::nullopt) << answer;
    EXPECT_EQ(Answer(std::string(100000, '[')), std::nullopt) << "deeper than the codec reads";
}

TEST_F(BridgeTest, StartsOnceAndTheExtraHoldsOnlyWhatIsOn) {
    // The fixture has already started the SDK, so this is a second start, here without callbacks,
    // and must make no native call.
    VantoKz3AntiAddiction::Init();
    EXPECT_EQ(std::count(native.begin(), native.end(), "OrbisInit"), 1);
    EXPECT_EQ(VantoKz3AntiAddiction::Extra(false, false), "");
    EXPECT_EQ(VantoKz3AntiAddiction::Extra(true, true), R"({"isEnableLog":true,"isEnableDebugMode":true})");
}

TEST_F(BridgeTest, TwoOnlineCallsBeforeTheAnswerLeaveItToTheSecond) {
    int first = 0, second = 0;
    // The online callback is a single slot, not a queue: the later call replaces the earlier one,
    // so one 8006 answer raises second to 1 and leaves first at 0.
    VantoKz3AntiAddiction::Online([&](bool, const std::string&) { ++first; });
    VantoKz3AntiAddiction::Online([&](bool, const std::string&) { ++second; });
    engine.CurrentScene()
        .Find(std::string(VantoKz3AntiDelegate::SdkObjectName))
        ->GetComponent<VantoKz3AntiDelegate>()
        ->VantoKz3SDKCallBackResult(R"({"result_type":8006,"state":true})");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

}  // namespace
