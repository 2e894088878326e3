/*
 * Covers the request that asks a configuration host which privacy layout to show. Each test points
 * the settings at a loopback server, sends the request and runs frames until the callback delivers
 * a layout, which is also saved in the engine's store. Whatever goes wrong, from a bad certificate
 * to silence, the answer is layout A and it comes within three seconds. With no host configured
 * the callback runs before Send returns.
 */
#include "publisher/privacy/vanto_privacy_config_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "engine/engine.h"
#include "engine/platform/http.h"
#include "engine/platform/http_test_server.h"
#include "engine/platform/platform_test_support.h"
#include "engine/platform/store.h"
#include "publisher/bridges/publisher_settings.h"

using http_testing::LoopbackServer;
using http_testing::ReceivedRequest;
using http_testing::Reply;
using Layout = VantoPrivacyConfigRequest::Layout;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kAdvertKey = "AdvKey-7f3c9a";

class VantoPrivacyConfigRequestTest : public testing::Test {
protected:
    // The settings are static and would otherwise carry this test's host into the next one.
    ~VantoPrivacyConfigRequestTest() override { PublisherSettings::Clear(); }

    void UseHost(const std::string& host) {
        std::filesystem::path file = folder / "settings.json";
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before Load reads it.
        std::ofstream(file) << R"({"keys": {"advertAppKey": ")" << kAdvertKey << R"("}, "hosts": {"configuration": ")"
                            << host << R"("}})";
        PublisherSettings::Load(file);
    }

    /// Sends the request and runs frames in real time until the layout comes back, or five seconds have passed.
    std::optional<Layout> Ask(double* seconds = nullptr) {
        std::optional<Layout> layout;
        auto started = Clock::now();
        VantoPrivacyConfigRequest::Send("1.4.2", [&](Layout l) { layout = l; });
        while (!layout && Clock::now() < started + std::chrono::seconds(5)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            engine.RunFrame({1.0f / 60.0f, false});
        }
        if (seconds) *seconds = std::chrono::duration<double>(Clock::now() - started).count();
        return layout;
    }

    // The default of -1 tells "nothing saved" apart from 0 for layout A and 1 for layout B.
    int Stored() const { return engine.Store().GetInt(VantoPrivacyConfigRequest::kLayoutKey, -1); }

    platform_testing::TempFolder folder;
    // Mutable because the const Stored() has to reach the store through it.
    mutable engine::Engine engine;
};

TEST_F(VantoPrivacyConfigRequestTest, ChoosesAndRemembersTheLayoutForEveryKindOfAnswerWithinThreeSeconds) {
    // The option is pasted in as raw JSON and must bring its own quotes: "\"B\"" gives the string
    // B, while null gives a JSON null.
    auto answer = [](const char* option) {
        return Reply::Answer(200, std::string(R"({"system":{"interval":3600,"timestamp":1},"orbis_plugin":)") +
                                      R"({"privacy_pop_up":{"ui_option":)" + option + "}}}");
    };
    const auto kTls = LoopbackServer::Security::SelfSignedTls;
    // Any string except "A" and "Null" selects B, so "C" does too. A missing or null option and
    // every failure select A, even when the body of a 500 or of an unverified server says B.
    const struct {
        const char* what;
        Reply reply;
        Layout layout;
        LoopbackServer::Security security = LoopbackServer::Security::Plain;
    } cases[] = {
        {"B", answer("\"B\""), Layout::B},
        {"B from a server whose certificate does not verify", answer("\"B\""), Layout::A, kTls},
        {"anything else but A", answer("\"C\""), Layout::B},
        {"A", answer("\"A\""), Layout::A},
        {"the word Null", answer("\"Null\""), Layout::A},
        {"a JSON null", answer("null"), Layout::A},
        {"no ui_option", Reply::Answer(200, R"({"orbis_plugin":{"privacy_pop_up":{}}})"), Layout::A},
        {"garbage in the body", Reply::Answer(200, "<html>B</html>"), Layout::A},
        {"an error status", Reply::Answer(500, R"({"orbis_plugin":{"privacy_pop_up":{"ui_option":"B"}}})"), Layout::A},
        {"garbage for an answer", Reply::Of(Reply::Kind::Garbage), Layout::A},
        {"no answer at all", Reply::Of(Reply::Kind::Silence), Layout::A},
    };
    for (const auto& c : cases) {
        LoopbackServer server([&](const ReceivedRequest&) { return c.reply; }, c.security);
        UseHost(server.Url(""));
        // The store is shared by all the cases, so without this a value saved by the previous one
        // could pass for this one's.
        engine.Store().Delete(VantoPrivacyConfigRequest::kLayoutKey);
        double seconds = 0.0;
        std::optional<Layout> layout = Ask(&seconds);
        ASSERT_TRUE(layout) << c.what;
        EXPECT_EQ(*layout, c.layout) << c.what;
        EXPECT_EQ(Stored(), c.layout == Layout::B ? 1 : 0) << c.what;
        // Tighter than the five seconds Ask waits, so an answer that comes late fails here and not
        // as a missing layout.
        EXPECT_LT(seconds, 3.0) << c.what;
    }
}

TEST_F(VantoPrivacyConfigRequestTest, PostsTheVersionsToThePathAndTheAdvertKey) {
    LoopbackServer server([](const ReceivedRequest&) { return Reply::Answer(200, "{}"); });
    // This host ends in a slash, unlike the one in the test above, and the path must still come
    // out with a single slash before v1.
    UseHost(server.Url("/"));
    ASSERT_TRUE(Ask());
    std::vector<ReceivedRequest> seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, std::string("/v1/config/") + kAdvertKey);
    // Compared as exact text, so the order of the two members counts as well.
    EXPECT_EQ(seen[0].body, R"({"sdk_version":"2.0.0","app_version":"1.4.2"})");
    EXPECT_EQ(seen[0].headers["content-type"], "application/json");
}

TEST_F(VantoPrivacyConfigRequestTest, WithNoHostItFailsAtOnceToLayoutA) {
    PublisherSettings::Clear();
    platform_testing::CapturedWarnings warnings;
    std::optional<Layout> layout;
    // No frame is run after this call, so the layout can only have been delivered from within Send
    // itself.
    VantoPrivacyConfigRequest::Send("1.4.2", [&](Layout l) { layout = l; });
    ASSERT_TRUE(layout) << "before Send returns";
    EXPECT_EQ(*layout, Layout::A);
    EXPECT_EQ(Stored(), 0);
    // Layout A must come from noticing the missing host, not from a request that went out and
    // failed.
    EXPECT_EQ(engine.Web().Pending(), 0u) << "nothing was sent";
    EXPECT_EQ(warnings.lines.size(), 1u);
}

}  // namespace
