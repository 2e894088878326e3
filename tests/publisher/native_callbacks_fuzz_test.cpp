// Every entry the native side sends text to, fed the broken, truncated and hostile text a faulty SDK could send.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "publisher/audio/audio_adverts.h"
#include "publisher/bridges/vanto_kz3_sdk.h"
#include "publisher/json_mutator.h"
#include "publisher/vadz/vanto_kz3_vadz.h"

using namespace Vanto::VADZ;

namespace {

constexpr int kInputs = 100'000;
constexpr auto kHangLimit = std::chrono::seconds(120);

// Pairs one receiver with well-formed sample messages to mutate and the call that hands it a text.
// The name labels both the hang watch and the failure message.
struct Entry {
    const char* name;
    std::vector<std::string> seeds;
    std::function<void(const std::string&)> receive;
};

/// Runs `kInputs` mutations of the entry's messages through it, with the log kept quiet but listened to.
void Fuzz(const Entry& entry, uint64_t seed) {
    publisher_testing::JsonMutator mutator(entry.seeds, seed);
    publisher_testing::HangWatch watch(kHangLimit, entry.name);
    // Only the change in the error count matters, so errors logged earlier in the process do not
    // fail this entry.
    int errors = engine::Log::ErrorCount();
    // Warnings are expected for nearly any broken text, and 100,000 inputs would flood the output.
    // Errors stay enabled because the check after the loop depends on them.
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    for (int i = 0; i < kInputs; ++i) {
        // Leaves the index of the input in progress where the watch can read it, so a hang can be
        // traced to one input.
        watch.current = i;
        entry.receive(mutator.Next());
    }
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    EXPECT_EQ(engine::Log::ErrorCount(), errors) << entry.name << ": bad text is a warning, not a fault of the game";
}

}  // namespace

TEST(NativeCallbacksFuzz, EveryEntryTakesMutatedMessagesWithoutCrashOrHang) {
    engine::Engine engine;
    engine::Scene& scene = engine.CurrentScene();
    auto& sdk = scene.CreateObject("VantoKz3SDK").AddComponent<VantoKz3SDK>();
    auto& vadz = scene.CreateObject("VantoKz3VadzCallback").AddComponent<VantoKz3VadzCallback>();
    auto& revenue = scene.CreateObject("VantoVadzAdRevenue").AddComponent<VantoVadzAdRevenue>();
    // Handlers that use what they are given, so that a value read wrongly shows.
    int heard = 0;
    // Adding up the lengths makes the handler touch both strings of the user. A call without a
    // user still adds 1, so it counts as heard.
    VantoKz3AccountDelegate::SetLoginDelegate([&](int, const std::optional<VantoKz3User>& u) {
        heard += u ? static_cast<int>(u->token.size() + u->playerId.size()) : 1;
    });
    VantoKz3SDK::setShowUserConsentDelegate([&](bool, int age, bool, bool) { heard += age & 1; });
    VantoVadzAdRevenue::SetAdRevenueDelegate(
        [&](const std::string& p, const std::string&, const std::string&, const std::string&, double r,
            const std::string&) { heard += static_cast<int>(p.size()) + (r > 0 ? 1 : 0); });
    // The seeds follow each receiver's own envelope. The advertising and revenue messages carry
    // JSON inside a JSON string, and the one with a configuration nests a third level, so
    // mutations can break the outer text, the inner text or the escaping between them.
    const Entry entries[] = {
        {"the game SDK's callback",
         {R"({"resulType":3001,"code":1,"error":"","data":{"playerId":"p1","opsToken":"t0k","isNewUser":true,"level":"7"}})",
          R"({"resulType":8001,"code":1,"age":12,"isCoppaChild":true,"accept":false})",
          R"({"resulType":4002,"code":1,"link":"https://x"})",
          R"({"resulType":6001,"code":1,"saveName":"a","saveValue":"b"})", R"({"resulType":5003,"code":0,"error":"e"})",
          R"({"resulType":3000,"code":1})"},
         [&](const std::string& t) { sdk.VantoKz3SDKCallBackResult(t); }},
        {"the advertising SDK's callback",
         {R"({"flag":1,"data":"{\"type\":6,\"code\":1001}"})", R"({"flag":1,"data":"{\"type\":1,\"code\":2001}"})",
          R"({"flag":1,"data":"{\"type\":2,\"code\":1005,\"error\":{\"code\":3,\"message\":\"m\"}}"})",
          R"({"flag":0,"data":"{\"success\":1,\"configuration\":\"{\\\"userAge\\\":3}\"}"})",
          R"({"flag":1,"data":"{\"type\":1,\"code\":2002,\"adValue\":{\"revenue\":0.5,\"currency\":\"USD\"}}"})",
          R"({"flag":2,"data":"{\"status\":1}"})", R"({"flag":3,"data":"{\"error\":\"{}\"}"})"},
         [&](const std::string& t) { vadz.VantoKz3VadzCallbackResult(t); }},
        {"the advert revenue callback",
         {R"({"event_name":"track_ad_revenue","event_data":"{\"ad_platform\":\"MAX\",\"ad_revenue\":\"0.0125\",\"currency\":\"USD\"}"})"},
         [&](const std::string& t) { revenue.VantoKz3VadzAdRevenueResult(t); }},
        {"the audio adverts' callback",
         {R"({"event":"initialized"})", R"({"event":"shown","unit":1})", R"({"event":"rewarded","unit":1,"amount":5})"},
         [](const std::string& t) { AudioAdverts::Receive(t); }},
    };
    // The entries get the fixed seeds 7, 8, 9 and 10 in table order. Moving or inserting an entry
    // therefore changes the seed of those after it.
    uint64_t seed = 7;
    for (const Entry& e : entries) Fuzz(e, seed++);
    // The delegates are set through static calls and capture the local `heard` by reference. They
    // must be gone before the test returns, or a later callback would write to a dead variable.
    VantoKz3AccountDelegate::ClearDelegates();
    VantoKz3SDK::setShowUserConsentDelegate(nullptr);
    VantoVadzAdRevenue::SetAdRevenueDelegate(nullptr);
    // The time scale is static and outlives this engine, so it is put back to 1 for whatever test
    // runs next.
    engine::Time::timeScale = 1.0f;
    EXPECT_GT(heard, 0) << "some mutated messages still reach their handlers";
}
