/*
 * Drives web requests against a loopback server and records what their delegates are told. Each
 * request takes its settings first, then is sent, reports Wait immediately and reports one final
 * status during a later frame; an empty address skips straight to an error. A finished request
 * goes back to the manager's pool and may be handed out again as the same object. The tests
 * therefore also check that nothing carries over from one caller to the next, even when the next
 * request starts inside a delegate.
 */
#include "publisher/net/vanto_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/platform/http.h"
#include "engine/platform/http_test_server.h"
#include "publisher/net/vanto_request_manager.h"
#include "test_support.h"

using namespace Vanto::Net;
using http_testing::LoopbackServer;
using http_testing::ReceivedRequest;
using http_testing::Reply;
using Status = VantoResponse::Http::Status;
using Clock = std::chrono::steady_clock;

namespace {

// One call of a delegate, kept by value so that it can still be compared after the request has
// been reused.
struct Report {
    Status status;
    std::string actionApi, data;
    bool operator==(const Report&) const = default;
};

void PrintTo(const Report& r, std::ostream* os) {
    *os << static_cast<int>(r.status) << " " << r.actionApi << " '" << r.data << "'";
}

class VantoRequestTest : public testing::Test {
protected:
    // Created in the body, when the engine member already exists.
    VantoRequestTest() { manager = &VantoRequestManager::Create(); }

    /// A request that writes its reports down.
    std::shared_ptr<VantoOrbisWebRequest> Make(std::vector<Report>& into) {
        auto r = VantoOrbisWebRequest::Create();
        // The delegate writes into the caller's vector by reference, so that vector must outlive
        // the request's last report.
        r->SetDeleagate([&into](Status s, const std::string& api, const std::string& data) {
            into.push_back({s, api, data});
        });
        return r;
    }

    /// Runs frames in real time until `reports` holds a final status.
    void AwaitFinal(const std::vector<Report>& reports, double seconds = 5.0) {
        // Wait does not count as final, so the loop goes on past it. Running out of time is not
        // reported here; callers have to check the number of reports themselves.
        auto until = Clock::now() + std::chrono::duration<double>(seconds);
        while ((reports.empty() || reports.back().status == Status::Wait) && Clock::now() < until) {
            // The server answers in real time while each frame advances a fixed 1/60 s, so the
            // loop has to let real time pass.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            engine.RunFrame({1.0f / 60.0f, false});
        }
    }

    engine::Engine engine;
    VantoRequestManager* manager = nullptr;
};

TEST_F(VantoRequestTest, ReportsWaitAndThenOneFinalStatusForEveryKindOfAnswer) {
    // The HTTP status alone decides success: a 200 whose body is not JSON still succeeds and is
    // passed on unchanged. Empty expected data means that any non-empty explanation will do.
    const struct {
        const char* what;
        Reply reply;
        Status status;
        std::string data;
    } cases[] = {
        {"a good answer", Reply::Answer(200, R"({"result":0})"), Status::Successed, R"({"result":0})"},
        {"garbage in the body", Reply::Answer(200, "}{ not json"), Status::Successed, "}{ not json"},
        {"an error status", Reply::Answer(500, "oops"), Status::Failed, "HTTP status 500"},
        {"garbage for an answer", Reply::Of(Reply::Kind::Garbage), Status::Failed, ""},
        {"no answer at all", Reply::Of(Reply::Kind::Silence), Status::Failed, ""},
    };
    for (const auto& c : cases) {
        LoopbackServer server([&](const ReceivedRequest&) { return c.reply; });
        std::vector<Report> reports;
        auto request = Make(reports);
        request->SetMethod("POST");
        request->AddAction("action", "checkIp");
        // A server that stays silent ends only by this timeout. One second keeps that case well
        // under the three allowed below.
        request->SetTimeoutSeconds(1.0f);
        auto started = Clock::now();
        request->Requset(server.Url("/config/checkIp"));
        ASSERT_EQ(reports.size(), 1u) << c.what << ": Wait comes at once on the main thread";
        EXPECT_EQ(reports[0], (Report{Status::Wait, "checkIp", ""}));
        AwaitFinal(reports);
        EXPECT_LT(std::chrono::duration<double>(Clock::now() - started).count(), 3.0) << c.what;
        ASSERT_EQ(reports.size(), 2u) << c.what;
        EXPECT_EQ(reports[1].status, c.status) << c.what;
        EXPECT_EQ(reports[1].actionApi, "checkIp") << c.what;
        if (c.data.empty())
            EXPECT_FALSE(reports[1].data.empty()) << c.what << ": says what went wrong";
        else
            EXPECT_EQ(reports[1].data, c.data) << c.what;
        // The manager must have let go of the request once its final status is out.
        EXPECT_EQ(manager->WorkCount(), 0u) << c.what;
    }
}

TEST_F(VantoRequestTest, SendsItsParametersAsJsonByTheMethodAsked) {
    LoopbackServer server([](const ReceivedRequest&) { return Reply::Answer(200, "{}"); });
    std::vector<Report> reports;
    auto post = Make(reports);
    post->SetMethod("POST");
    post->AddParamInfo("deviceId", "d\xC3\xA9vice");
    post->AddAction("action", "checkIp");
    post->AddParamInfo("count", 3);
    post->SetAuthorizationData("Bearer token-1");
    post->Requset(server.Url("/post"));
    AwaitFinal(reports);
    // AwaitFinal looks at the last report, so the POST's final status would end the next wait
    // before the GET was answered.
    reports.clear();
    auto get = Make(reports);
    get->SetMethod("get");
    get->Requset(server.Url("/get"));
    AwaitFinal(reports);

    std::vector<ReceivedRequest> seen = server.Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "POST");
    // Members appear in the order they were added, the action among them, because the body is
    // compared as exact text. The accented letter goes out as an ASCII escape.
    EXPECT_EQ(seen[0].body, R"({"deviceId":"d\u00e9vice","action":"checkIp","count":3})");
    EXPECT_EQ(seen[0].headers["content-type"], "application/json");
    EXPECT_EQ(seen[0].headers["authorization"], "Bearer token-1");
    EXPECT_EQ(seen[1].method, "GET");
    EXPECT_EQ(get->GetMethod(), "GET");
}

TEST_F(VantoRequestTest, AnEmptyAddressReportsAnErrorAndTheRequestIsReusedEmptied) {
    std::vector<Report> reports;
    auto first = Make(reports);
    first->AddAction("action", "first");
    first->SetAuthorizationData("Bearer secret-of-the-first-caller");
    {
        // The one error that the empty address logs is expected only within this block.
        testing_support::ExpectLoggedErrors one(1);
        first->Requset("");
    }
    // No frame has run, so the error arrives before Requset returns, and without a Wait ahead of
    // it.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (Report{Status::Error, "first", "Url error !!!"}));
    // The request is back in the pool although `first` still points to it. From here on `first`
    // and the next caller's pointer are the same object.
    EXPECT_EQ(manager->FreeCount(VantoRequestLibType::OrbisWebRequest), 1u);

    // The pooled request comes back with no parameters, no delegate and no credentials to leak.
    auto again = VantoOrbisWebRequest::Create();
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->RequestData().Empty());
    // The action name is the one thing that survives the emptying; it stays until another action
    // is added.
    EXPECT_EQ(again->ActionApi(), "first");
    LoopbackServer server([](const ReceivedRequest&) { return Reply::Answer(200, "{}"); });
    std::vector<Report> later;
    again->SetDeleagate([&](Status s, const std::string& api, const std::string& d) { later.push_back({s, api, d}); });
    again->Requset(server.Url("/next"));
    AwaitFinal(later);
    EXPECT_EQ(reports.size(), 1u) << "the first caller hears nothing more";
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].headers.count("authorization"), 0u);
}

TEST_F(VantoRequestTest, ADelegateMayStartTheNextRequestFromItsOwnReport) {
    LoopbackServer server([](const ReceivedRequest&) { return Reply::Answer(200, "{}"); });
    std::vector<Report> reports, secondReports;
    std::shared_ptr<VantoOrbisWebRequest> second;
    auto first = VantoOrbisWebRequest::Create();
    // On success this asks for a new request while its own is still reporting. The request must
    // already be back in the pool by then, or `second` would be a different object.
    first->SetDeleagate([&](Status s, const std::string& api, const std::string& d) {
        reports.push_back({s, api, d});
        if (s != Status::Successed) return;
        // Handed the request that is calling us, already back in the pool.
        second = Make(secondReports);
        // Make has just given this same object a new delegate while the old one is still running,
        // so the running closure must survive being replaced.
        second->Requset(server.Url("/second"));
    });
    first->Requset(server.Url("/first"));
    AwaitFinal(reports);
    AwaitFinal(secondReports);
    EXPECT_EQ(second, first);
    ASSERT_EQ(reports.size(), 2u);
    ASSERT_EQ(secondReports.size(), 2u);
    EXPECT_EQ(secondReports[1].status, Status::Successed);
}

}  // namespace
