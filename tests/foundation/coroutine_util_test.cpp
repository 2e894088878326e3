/*
 * Checks the helper that runs plain actions, routines and waits on a host component living in the
 * engine's scene. The host is static state shared by all callers, so the fixture makes the helper
 * forget it around each test. Time moves only when a test calls Frame, one sixtieth of a second at
 * a time. Once the host has been destroyed, later calls do nothing and no new one is made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/time.h"
#include "foundation/coroutine_util.h"

namespace {

class CoroutineUtilTest : public testing::Test {
protected:
    // The host belongs to an engine, and each test has its own. Forgetting it on both sides keeps
    // a pointer into a destroyed engine from reaching the next test.
    CoroutineUtilTest() { CoroutineUtil::ForgetHostForTests(); }
    ~CoroutineUtilTest() override { CoroutineUtil::ForgetHostForTests(); }
    void Frame() { engine.RunFrame({1.0f / 60.0f, false}); }

    engine::Engine engine;
};

// The list is taken by value so that it lives in the coroutine's own frame across suspensions. The
// flag is a reference and must outlive the routine.
engine::Routine WaitForAll(std::vector<CoroutineUtil::Yield> yields, bool& done) {
    co_await CoroutineUtil::WaitCo(std::move(yields));
    done = true;
}

}  // namespace

TEST_F(CoroutineUtilTest, RunsAnActionBeforeStartReturns) {
    std::vector<std::string> calls;
    CoroutineUtil::Start([&calls] { calls.push_back("plain"); });
    // Further arguments are handed to the action, still before Start returns: "t" and 4 give "t4".
    CoroutineUtil::Start([&calls](int n, const std::string& s) { calls.push_back(s + std::to_string(n)); }, 4,
                         std::string("t"));
    EXPECT_EQ(calls, (std::vector<std::string>{"plain", "t4"}));
    ASSERT_NE(CoroutineUtil::Instance(), nullptr);
    EXPECT_EQ(CoroutineUtil::Instance()->Owner().Name(), "CoroutineUtil");
    // No frame runs after this, so a true answer means that the wait was taken on, not that it
    // finished.
    std::vector<CoroutineUtil::Yield> longWait;
    longWait.emplace_back(CoroutineUtil::Wait(60.0f));
    EXPECT_TRUE(CoroutineUtil::Wait(std::move(longWait))) << "the host runs the wait";
}

TEST_F(CoroutineUtilTest, KeepsItsFirstHostAndIsNeverReplaced) {
    CoroutineUtil* host = CoroutineUtil::Instance();
    ASSERT_NE(host, nullptr);
    engine.CurrentScene().CreateObject("Another").AddComponent<CoroutineUtil>();
    EXPECT_EQ(CoroutineUtil::Instance(), host) << "a second component is an ordinary one";

    engine.CurrentScene().Destroy(host->Owner());
    // Instance is checked only after a frame has passed since the destroy request.
    Frame();
    EXPECT_EQ(CoroutineUtil::Instance(), nullptr);
    bool called = false;
    // Both forms of Start, with and without arguments, must drop their action once the host is
    // gone.
    CoroutineUtil::Start([&called] { called = true; });
    CoroutineUtil::Start([&called](int) { called = true; }, 1);
    std::vector<CoroutineUtil::Yield> longWait;
    longWait.emplace_back(CoroutineUtil::Wait(60.0f));
    EXPECT_FALSE(CoroutineUtil::Wait(std::move(longWait))) << "nothing runs it";
    EXPECT_FALSE(called);
    EXPECT_EQ(engine.CurrentScene().Find("CoroutineUtil"), nullptr) << "no second host is made";
}

// Routines started in the launch scene carry on in the game's.
TEST_F(CoroutineUtilTest, TheHostOutlivesASceneLoad) {
    CoroutineUtil* host = CoroutineUtil::Instance();
    ASSERT_NE(host, nullptr);
    engine.LoadScene([](engine::Scene& scene) { scene.CreateObject("Street"); });
    Frame();
    EXPECT_EQ(CoroutineUtil::Instance(), host);
    std::vector<CoroutineUtil::Yield> shortWait;
    shortWait.emplace_back(CoroutineUtil::Wait(0.5f));
    EXPECT_TRUE(CoroutineUtil::Wait(std::move(shortWait))) << "the host still runs waits";
}

// Waiting in turn takes 1 + 2 = 3 seconds; waiting for both at once would take 2.
TEST_F(CoroutineUtilTest, WaitsForEachElementOfAListInTurn) {
    std::vector<CoroutineUtil::Yield> yields;
    yields.emplace_back(CoroutineUtil::Wait(1.0f));
    yields.emplace_back(CoroutineUtil::Wait(2.0f));
    bool done = false;
    float start = engine::Time::time;
    CoroutineUtil::Start(WaitForAll(std::move(yields), done));
    int frames = 0;
    // Three seconds are about 180 frames; the cap of 400 makes a routine that never ends fail
    // instead of hanging.
    while (!done && frames < 400) {
        Frame();
        ++frames;
    }
    ASSERT_TRUE(done);
    // A wait can end only on a frame, so two in a row may overrun a little; the margin is two and
    // a half frames.
    EXPECT_NEAR(engine::Time::time - start, 3.0f, 2.5f / 60.0f) << "one second, then two more";

    bool emptyDone = false;
    CoroutineUtil::Start(WaitForAll({}, emptyDone));
    EXPECT_TRUE(emptyDone) << "an empty list ends on its first step";
}
