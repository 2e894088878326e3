#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "publisher/json_mutator.h"
#include "publisher/net/vanto_json_object.h"

using Json = VantoJSONObject;

namespace {

constexpr int kInputs = 100'000;
// Far more than the whole run needs; only a reader that loops for ever gets here.
constexpr auto kHangLimit = std::chrono::seconds(60);

std::vector<std::string> Seeds() {
    return {
        R"({"resulType":3001,"code":1,"error":"","data":{"playerId":"p1","opsToken":"t0k","isNewUser":true,"level":"7"}})",
        R"({"resulType":8001,"code":1,"age":12,"isCoppaChild":true,"accept":false})",
        R"({"system":{"interval":3600,"timestamp":1700000000},"orbis_plugin":{"privacy_pop_up":{"ui_option":"B"}}})",
        R"({"Show":"1","placement":"ADPOSITION_GACHA","revenue":0.0125,"list":[1,2.5,-3,1e5,"x",null,true,false]})",
        R"(["\u00e9\ud83d\ude00\"\\\/\b\f\n\r\t",{"nested":{"deeper":[[[{"a":[]}]]]}}])",
        R"({"text":"\u4e2d\u6587","empty":{},"numbers":[0,-0,9223372036854775807,-9223372036854775808,1.5e2,.5]})",
    };
}

TEST(JsonCodecFuzz, ReadsMutatedTextWithoutCrashOrHangAndWritesWhatItReadsBack) {
    publisher_testing::JsonMutator mutator(Seeds(), 20240917);
    publisher_testing::HangWatch watch(kHangLimit, "the JSON reader");
    int read = 0;
    auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < kInputs; ++i) {
        watch.current = i;
        std::string text = mutator.Next();
        Json::Value value = Json::Deserialize(text);
        if (value.IsNull()) continue;
        ++read;
        if (const Json::Map* map = value.AsMap()) {
            // What a bridge does with a record.
            (void)map->Text("resulType");
            if (const Json::Value* code = map->Find("code")) (void)code->ToInt32();
            if (const Json::Value* flag = map->Find("accept")) (void)flag->ToBool();
        }
        // The writer's text is plain JSON, so reading it back and writing again must give the same text.
        std::string written = Json::Serialize(value);
        ASSERT_EQ(Json::Serialize(Json::Deserialize(written)), written) << "input " << i << ": " << text;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The mutations must leave enough readable text for the round trip to mean something.
    EXPECT_GT(read, kInputs / 10);
    std::printf("%d mutated inputs in %.2f s, %d read as a value\n", kInputs, seconds, read);
}

}  // namespace
