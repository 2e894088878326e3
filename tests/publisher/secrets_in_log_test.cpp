// No key of the settings file and no credential of a request may reach the log, whatever happens to them.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "engine/engine.h"
#include "engine/platform/http.h"
#include "engine/platform/http_test_server.h"
#include "engine/platform/log.h"
#include "engine/platform/platform_test_support.h"
#include "publisher/analytics/vanto_current_analytics.h"
#include "publisher/bridges/publisher_settings.h"
#include "publisher/net/vanto_request.h"
#include "publisher/net/vanto_request_manager.h"
#include "publisher/privacy/vanto_privacy_config_request.h"
#include "standins/analytics_stand_in.h"

using http_testing::LoopbackServer;
using http_testing::ReceivedRequest;
using http_testing::Reply;

namespace {

/// Every line logged in its scope, at every level.
class CapturedLog {
public:
    // SetListener hands back the listener that was there before. Each line is passed on to it, so
    // capturing does not silence the normal log. The text is copied, since a string_view need not
    // stay valid after the call.
    CapturedLog() {
        previous = engine::Log::SetListener([this](engine::LogLevel level, std::string_view text) {
            lines.emplace_back(text);
            if (previous) previous(level, text);
        });
    }
    // Puts the earlier listener back, because the installed one points to this object.
    ~CapturedLog() { engine::Log::SetListener(std::move(previous)); }
    std::vector<std::string> lines;

private:
    engine::Log::Listener previous;
};

constexpr const char* kToken = "Bearer tok-5d1e0c77";

TEST(SecretsInTheLog, NoKeyOrTokenIsEverLogged) {
    platform_testing::TempFolder folder;
    // The configuration request gets a valid answer and any other request gets garbage, so both a
    // success and a broken reply have their chance to log something.
    LoopbackServer server([](const ReceivedRequest& r) {
        return r.path.starts_with("/v1/config/") ? Reply::Answer(200, R"({"orbis_plugin":{}})")
                                                 : Reply::Of(Reply::Kind::Garbage);
    });
    std::filesystem::path file = folder / "settings.json";
    std::ofstream(file) << R"({
        "keys": {"publisherAppKey": "Pk7Q2w9Zx4L", "advertAppKey": "adv-0f9e8d7c", "antiAddictionAppKey": "aa-113355",
                 "audioAdvertKey": "3f2c7b1e-5d4a-4c3b-9a8f-1e2d3c4b5a69", "loyaltyKey": "9c8b7a6f-1e2d-4c3b-8a9f-5e4d3c2b1a07",
                 "socialKey": "So1Ke2y3Ab", "socialSecret": "a1756238088a102a0f8d307e8dd168565aaa5041",
                 "signingWord": "salt-of-the-earth", "notAKey": "stray-secret-value"},
        "hosts": {"configuration": ")"
                        << server.Url("") << R"("}
    })";

    // Capturing starts before the settings are loaded, so whatever the loading itself logs is
    // searched too.
    CapturedLog log;
    PublisherSettings::Load(file);
    std::vector<std::string> secrets = PublisherSettings::Secrets();
    // The file holds nine entries under "keys", but only eight have names the settings know. The
    // ninth, under "notAKey", is added by hand below, since an unknown entry must not be logged
    // either.
    ASSERT_EQ(secrets.size(), 8u);
    secrets.push_back("stray-secret-value");
    secrets.push_back(kToken);
    {
        // The engine lives in an inner block, so it is shut down before the lines are searched and
        // its last messages are covered as well.
        engine::Engine engine;
        auto analytics = standins::AnalyticsStandIn::Install(engine.Bridge(), {});
        Vanto::Net::VantoRequestManager::Create();
        bool layoutKnown = false;
        VantoPrivacyConfigRequest::Send("1.0.0", [&](VantoPrivacyConfigRequest::Layout) { layoutKnown = true; });
        bool requestDone = false;
        auto request = Vanto::Net::VantoOrbisWebRequest::Create();
        request->SetMethod("POST");
        request->SetAuthorizationData(kToken);
        request->AddAction("action", "checkIp");
        // Any status but Wait ends the waiting, a failure too. That is needed because this request
        // is answered with garbage.
        request->SetDeleagate([&](Vanto::Net::VantoResponse::Http::Status s, const std::string&, const std::string&) {
            requestDone = s != Vanto::Net::VantoResponse::Http::Status::Wait;
        });
        request->Requset(server.Url("/config/checkIp"));
        VantoCurrentAnalytics::customEventMetrics(VantoCurrentAnalytics::VantoMetrics_Game);
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Frames keep running while both requests are under way. After 5 seconds the loop gives up
        // and the assertion below reports it.
        while (!(layoutKnown && requestDone) && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            engine.RunFrame({1.0f / 60.0f, false});
        }
        ASSERT_TRUE(layoutKnown && requestDone);
        // The server got what it was meant to get, so the secrets were there to leak.
        std::vector<ReceivedRequest> seen = server.Requests();
        ASSERT_EQ(seen.size(), 2u);
        // The two requests travel side by side, so they may arrive in either order.
        std::set<std::string> paths{seen[0].path, seen[1].path};
        // The advert key is part of the configuration address itself, so merely logging that
        // address would give the key away.
        EXPECT_EQ(paths, (std::set<std::string>{"/v1/config/adv-0f9e8d7c", "/config/checkIp"}));
    }
    PublisherSettings::Clear();

    // With no lines at all the search below would pass without having checked anything.
    EXPECT_FALSE(log.lines.empty());
    // Secrets are searched for as parts of a line, so one inside an address or a JSON text is
    // found as well.
    for (const std::string& line : log.lines)
        for (const std::string& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

}  // namespace
