#include "publisher/analytics/analytics_service_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/engine.h"
#include "engine/platform/native_bridge.h"
#include "engine/platform/platform_test_support.h"
#include "standins/analytics_stand_in.h"

using Event = standins::AnalyticsStandIn::Event;

namespace {

/// What the start told its action, kept apart from the test's stack: it comes from another thread.
struct Answer {
    // onMainThread starts out true so that a later check for false passes only if the callback
    // really wrote it.
    std::atomic<bool> given{false}, available{false}, onMainThread{true};
};

// Begins the start and polls for up to five seconds. It returns even when no answer came, so
// callers must assert `given` before they trust the other two fields. The callback holds its own
// share of the answer, so one that comes after the wait has ended still writes to live memory.
std::shared_ptr<Answer> Start() {
    auto answer = std::make_shared<Answer>();
    AnalyticsServiceManager::Init([answer](bool available) {
        answer->available = available;
        answer->onMainThread = engine::Engine::IsMainThread();
        // Stored last: the waiting loop leaves as soon as it sees this, so both results must
        // already be in place.
        answer->given = true;
    });
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!answer->given && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return answer;
}

TEST(AnalyticsServiceManager, LogsEventsOnlyOnceTheServiceRuns) {
    engine::Engine engine;
    auto recorded = standins::AnalyticsStandIn::Install(engine.Bridge(), {});
    // An earlier test may have left this static flag set, and the next event would then be sent
    // instead of dropped.
    AnalyticsServiceManager::serviceInitialized = false;
    AnalyticsServiceManager::LogEvent("vadz_initialization_start");
    std::shared_ptr<Answer> answer = Start();
    ASSERT_TRUE(answer->given);
    EXPECT_TRUE(answer->available);
    EXPECT_FALSE(answer->onMainThread);
    EXPECT_TRUE(AnalyticsServiceManager::serviceInitialized);
    EXPECT_EQ(AnalyticsServiceManager::dependencyStatus, AnalyticsServiceManager::kAvailable);
    AnalyticsServiceManager::LogEvent("vadz_initialization_success");
    AnalyticsServiceManager::LogEvent("privacy_agree", {{"age", "14"}});
    EXPECT_EQ(recorded->Events(), (std::vector<Event>{{"logEvent", "vadz_initialization_success", ""},
                                                      {"logEvent", "privacy_agree", R"({"age":"14"})"}}))
        << "the event before the start is dropped, not queued";
}

TEST(AnalyticsServiceManager, AFailedCheckLeavesTheServiceOffForTheRun) {
    const struct {
        const char* what;
        bool withClient;
        int status;
    } cases[] = {{"a status other than available", true, 3}, {"no client at all", false, 0}};
    for (const auto& c : cases) {
        engine::Engine engine;
        auto recorded = standins::AnalyticsStandIn::Install(engine.Bridge(), {});
        if (c.withClient) {
            engine::NativeStandIn failing;
            failing.StaticMethod(
                "checkAndFixDependencies",
                [s = c.status](const engine::NativeArgs&, engine::NativeBridge&) { return engine::NativeValue(s); });
            // A call that lands here never reaches `recorded`, so the empty list checked below
            // could not reveal it; the handler has to fail the test itself.
            failing.StaticMethod("logEvent", [&](const engine::NativeArgs&, engine::NativeBridge&) {
                ADD_FAILURE() << "logged to a service that does not run";
                return engine::NativeValue();
            });
            engine.Bridge().RegisterClass(std::string(AnalyticsServiceManager::kClientClass), std::move(failing));
        } else {
            engine.Bridge().RemoveClass(AnalyticsServiceManager::kClientClass);
        }
        // Set up before the start, since the warning is expected while the check runs.
        platform_testing::CapturedWarnings warnings;
        std::shared_ptr<Answer> answer = Start();
        EXPECT_FALSE(warnings.lines.empty()) << c.what;
        ASSERT_TRUE(answer->given) << c.what;
        EXPECT_FALSE(answer->available) << c.what;
        EXPECT_FALSE(AnalyticsServiceManager::serviceInitialized) << c.what;
        AnalyticsServiceManager::LogEvent("vadz_initialization_fail");
        EXPECT_TRUE(recorded->Events().empty()) << c.what;
    }
}

}  // namespace
