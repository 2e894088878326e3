/*
 * Runs the engine's HTTP client against loopback servers and checks what comes back through its
 * callbacks. A fixture test sends requests, each of which gets a slot for its result, then runs
 * frames until nothing is pending and reads the slots. The servers answer on threads of their own,
 * while delivery depends on frames being run, so a test that runs no frame sees no result. The
 * last test uses the client without an engine, to see what destroying it does to a request under
 * way.
 */
#include "engine/platform/http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <list>
#include <optional>
#include <thread>

#include "engine/engine.h"
#include "http_test_server.h"

using namespace engine;
using http_testing::LoopbackServer;
using http_testing::Reply;
using Clock = std::chrono::steady_clock;

namespace {

// Every case must be over, one way or the other, well within the time a player would wait.
constexpr double kAnsweredWithinSeconds = 3.0;
// A request to a silent server gives up after 1 s, which leaves 2 s of slack before the 3 s limit
// above.
constexpr float kShortTimeout = 1.0f;

/// Runs frames, in real time, until every request sent has been answered or `seconds` have passed.
class HttpTest : public testing::Test {
protected:
    // What the callback saw: `seconds` runs from just before the request was sent, and `frame` is
    // the fixture's own counter, not the engine's.
    struct Result {
        HttpResponse response;
        double seconds = 0.0;
        int64_t frame = 0;
        bool onMainThread = false;
    };

    // Returns a slot that stays empty until the callback fills it, so testing the optional tells
    // whether an answer came. The reference stays good while later requests are added, because a
    // std::list does not move its elements; a vector could leave both the caller and the callback
    // with a dangling one.
    std::optional<Result>& Send(HttpRequest request) {
        results.emplace_back();
        std::optional<Result>& slot = results.back();
        auto sent = Clock::now();
        engine.Web().Send(std::move(request), [this, &slot, sent](const HttpResponse& r) {
            slot =
                Result{r, std::chrono::duration<double>(Clock::now() - sent).count(), frames, Engine::IsMainThread()};
        });
        return slot;
    }

    // Reaching the deadline is not a failure here: the loop just ends, and the caller's check on
    // its slot reports the missing answer.
    void AwaitAll(double seconds = 5.0) {
        auto until = Clock::now() + std::chrono::duration<double>(seconds);
        while (engine.Web().Pending() > 0 && Clock::now() < until) {
            // Real time has to pass for the servers and timeouts to make progress, since the
            // frame's own 1/60 s step is only a number handed to the engine.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frame();
        }
    }

    // Counts before running, so a callback delivered in the first frame records 1, and 0 would
    // mean it ran before any frame.
    void Frame() {
        ++frames;
        engine.RunFrame({1.0f / 60.0f, false});
    }

    // Leaves the method at its default, which the POST test below expects to reach the server as
    // GET.
    static HttpRequest Get(const std::string& url, float timeout = kShortTimeout) {
        HttpRequest r;
        r.url = url;
        r.timeoutSeconds = timeout;
        return r;
    }

    Engine engine;
    int64_t frames = 0;
    std::list<std::optional<Result>> results;
};

TEST_F(HttpTest, EveryKindOfServerBehaviourEndsNeutrallyAndInTime) {
    // The outcome tells whether an HTTP answer came, not whether it was a success: a 500 is
    // Answered and keeps its body. Without a usable answer the status is 0 and the body empty.
    const struct {
        const char* what;
        Reply reply;
        HttpOutcome outcome;
        int status;
        std::string body;
    } cases[] = {
        {"a good answer", Reply::Answer(200, "hello"), HttpOutcome::Answered, 200, "hello"},
        {"an error status", Reply::Answer(500, "oops"), HttpOutcome::Answered, 500, "oops"},
        {"garbage", Reply::Of(Reply::Kind::Garbage), HttpOutcome::Failed, 0, ""},
        {"no answer at all", Reply::Of(Reply::Kind::Silence), HttpOutcome::TimedOut, 0, ""},
        {"a hang-up", Reply::Of(Reply::Kind::HangUp), HttpOutcome::Failed, 0, ""},
    };
    for (const auto& c : cases) {
        // The handler refers to `c`, which is sound because the server's destructor joins its
        // threads before the loop moves on to the next case.
        LoopbackServer server([&](const http_testing::ReceivedRequest&) { return c.reply; });
        std::optional<Result>& result = Send(Get(server.Url("/case")));
        AwaitAll();
        ASSERT_TRUE(result) << c.what;
        EXPECT_EQ(result->response.outcome, c.outcome) << c.what;
        EXPECT_EQ(result->response.status, c.status) << c.what;
        EXPECT_EQ(result->response.body, c.body) << c.what;
        // An error text must be there exactly when no answer came: the 500 case needs an empty
        // one, the timeout a filled one.
        EXPECT_EQ(result->response.error.empty(), c.outcome == HttpOutcome::Answered) << c.what;
        EXPECT_LT(result->seconds, kAnsweredWithinSeconds) << c.what;
        EXPECT_TRUE(result->onMainThread) << c.what;
    }
}

TEST_F(HttpTest, PostCarriesItsBodyAndHeadersAndGetCarriesNone) {
    LoopbackServer server([](const http_testing::ReceivedRequest&) { return Reply::Answer(200, "{}"); });
    HttpRequest post = Get(server.Url("/v1/config/key"));
    post.method = HttpMethod::Post;
    post.body = R"({"sdk_version":"2.0.0"})";
    post.headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer abc"}};
    Send(post);
    // Finishing the POST before sending the GET fixes the order in `seen`; sent together, they
    // would be recorded by two server threads in either order.
    AwaitAll();
    Send(Get(server.Url("/plain")));
    AwaitAll();

    std::vector<http_testing::ReceivedRequest> seen = server.Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, "/v1/config/key");
    EXPECT_EQ(seen[0].body, post.body);
    EXPECT_EQ(seen[0].headers["content-type"], "application/json");
    EXPECT_EQ(seen[0].headers["authorization"], "Bearer abc");
    EXPECT_EQ(seen[1].method, "GET");
    EXPECT_EQ(seen[1].body, "");
    // Uses count because operator[] would insert the missing name and so hide its absence.
    EXPECT_EQ(seen[1].headers.count("content-length"), 0u);
}

TEST_F(HttpTest, AnswersArriveInALaterFrameAndOthersDoNotWaitForASilentServer) {
    LoopbackServer silent([](const http_testing::ReceivedRequest&) { return Reply::Of(Reply::Kind::Silence); });
    LoopbackServer quick([](const http_testing::ReceivedRequest&) { return Reply::Answer(200, "ok"); });
    // Must outlast the checks below: 0.1 s of sleep and at most about 1 s of frames end before the
    // 2 s timeout, so this request is still open when its slot is checked.
    std::optional<Result>& stuck = Send(Get(silent.Url(), 2.0f));
    std::vector<std::optional<Result>*> answered;
    answered.reserve(5);
    for (int i = 0; i < 5; ++i) answered.push_back(&Send(Get(quick.Url("/" + std::to_string(i)))));
    // However fast the server, nothing comes back before a frame has run.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (auto* r : answered) EXPECT_FALSE(*r);
    // The answers had 100 ms to arrive, but they are handed over by running frames.
    Frame();
    auto until = Clock::now() + std::chrono::seconds(1);
    while (Clock::now() < until && !(*answered.back())) Frame();
    for (auto* r : answered) {
        ASSERT_TRUE(*r);
        EXPECT_EQ((*r)->response.body, "ok");
        EXPECT_GE((*r)->frame, 1);
    }
    EXPECT_FALSE(stuck);
    AwaitAll();
    ASSERT_TRUE(stuck);
    EXPECT_EQ(stuck->response.outcome, HttpOutcome::TimedOut);
}

TEST_F(HttpTest, HttpsChecksTheServersCertificate) {
    LoopbackServer server([](const http_testing::ReceivedRequest&) { return Reply::Answer(200, "ok"); },
                          LoopbackServer::Security::SelfSignedTls);
    // The default trust does not include a certificate made moments ago, so the handshake has to
    // fail and no body may get through.
    std::optional<Result>& untrusted = Send(Get(server.Url()));
    AwaitAll();
    ASSERT_TRUE(untrusted);
    EXPECT_EQ(untrusted->response.outcome, HttpOutcome::CertificateRejected) << untrusted->response.error;
    EXPECT_EQ(untrusted->response.body, "");

    // The same server passes once its certificate is trusted: the refusal above was the check, not the server.
    HttpRequest pinned = Get(server.Url());
    pinned.trustedCertificates = server.CertificateFile();
    std::optional<Result>& trusted = Send(pinned);
    AwaitAll();
    ASSERT_TRUE(trusted);
    EXPECT_EQ(trusted->response.outcome, HttpOutcome::Answered) << trusted->response.error;
    EXPECT_EQ(trusted->response.body, "ok");
}

TEST_F(HttpTest, SpeaksOnlyHttpAndHttpsEvenWhenRedirected) {
    // The redirect case starts as a valid HTTP request and changes scheme on the way, so checking
    // the first address alone would not catch it.
    LoopbackServer server([](const http_testing::ReceivedRequest& r) {
        if (r.path == "/away") return Reply::Answer(302, "", {{"Location", "file:///etc/hostname"}});
        return Reply::Answer(200, "fine");
    });
    const struct {
        std::string url;
        HttpOutcome outcome;
    } cases[] = {
        {"file:///etc/hostname", HttpOutcome::Failed},
        {"ftp://127.0.0.1/", HttpOutcome::Failed},
        {"", HttpOutcome::Failed},
        {"not an address", HttpOutcome::Failed},
        {server.Url("/away"), HttpOutcome::Failed},
        {server.Url("/fine"), HttpOutcome::Answered},
    };
    for (const auto& [url, outcome] : cases) {
        std::optional<Result>& result = Send(Get(url));
        AwaitAll();
        ASSERT_TRUE(result) << url;
        EXPECT_EQ(result->response.outcome, outcome) << url << ": " << result->response.error;
        EXPECT_EQ(result->response.body, outcome == HttpOutcome::Answered ? "fine" : "") << url;
    }
}

TEST_F(HttpTest, AnOverlongAnswerFailsRatherThanFillMemory) {
    LoopbackServer server(
        [](const http_testing::ReceivedRequest&) { return Reply::Answer(200, std::string(5000, 'x')); });
    HttpRequest r = Get(server.Url());
    // The body of 5000 bytes is five times what this request accepts.
    r.maxAnswerBytes = 1000;
    std::optional<Result>& result = Send(r);
    AwaitAll();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->response.outcome, HttpOutcome::Failed);
    // Failed also covers hang-ups and garbage, so the text is what shows that the limit was the
    // cause.
    EXPECT_NE(result->response.error.find("longer than 1000 bytes"), std::string::npos) << result->response.error;
}

TEST(Http, ClosingAbandonsRequestsUnderWayWithoutCallingBack) {
    LoopbackServer silent([](const http_testing::ReceivedRequest&) { return Reply::Of(Reply::Kind::Silence); });
    bool called = false;
    auto started = Clock::now();
    {
        // The inner block destroys the client while its request is still open; `called` lives
        // outside it, so a late callback would still have a valid flag to set.
        Http http;
        HttpRequest r;
        r.url = silent.Url();
        http.Send(r, [&](const HttpResponse&) { called = true; });
        // Gives the request time to get under way, so that closing has something to abandon.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        http.DeliverResults();
    }
    EXPECT_FALSE(called);
    // The limit includes the 100 ms sleep, which leaves closing less than 0.9 s: it may not sit
    // out a long timeout.
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - started).count(), 1.0);
}

}  // namespace
