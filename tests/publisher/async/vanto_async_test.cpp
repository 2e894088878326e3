/*
 * Checks a manager that runs queued functions either on the main thread, during a frame, or on a
 * small pool of worker threads. Work is handed in from the main thread and from others, and the
 * tests run frames by hand until atomic counters show that it is done. The manager lives on a
 * scene object: it has to be created before functions are queued, and once that object is
 * destroyed new functions are dropped.
 */
#include "publisher/async/vanto_async.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "test_support.h"

using namespace Vanto::Async;
using Clock = std::chrono::steady_clock;

namespace {

class VantoAsyncTest : public testing::Test {
protected:
    // The engine is a member and so already exists here, which matters because the manager is
    // placed in its current scene.
    VantoAsyncTest() { VantoQueueManager::Create(); }
    void Frame() { engine.RunFrame({1.0f / 60.0f, false}); }
    /// Runs frames until `done` holds or five seconds have passed.
    template <class F>
    bool FramesUntil(F done) {
        // Bounded by real time, so a function that never runs fails the test instead of hanging
        // it. The short sleep gives the pool's threads time to work between frames.
        auto until = Clock::now() + std::chrono::seconds(5);
        while (!done() && Clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frame();
        }
        // Asked once more, so that a finish in the very last frame still counts.
        return done();
    }
    engine::Engine engine;
};

TEST_F(VantoAsyncTest, MainThreadFunctionsRunInTheNextFrameInTheOrderGiven) {
    std::vector<int> order;
    bool offMain = false;
    VantoAsync::RunOnMainThread([&] { order.push_back(1); });
    // Joined at once, so the second function is certainly queued after the first and the expected
    // order is fixed.
    std::thread([&] {
        VantoAsync::RunOnMainThread([&] {
            offMain = !engine::Engine::IsMainThread();
            order.push_back(2);
        });
    }).join();
    EXPECT_TRUE(order.empty()) << "not inside the call";
    Frame();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FALSE(offMain);
}

TEST_F(VantoAsyncTest, NeverMoreThanFourPoolFunctionsRunAtOnceAndEveryOneRuns) {
    constexpr int kFunctions = 400;
    std::atomic<int> running{0}, most{0}, done{0}, onMain{0};
    auto work = [&] {
        int now = ++running;
        // Raises most to now without losing a larger value from another thread. With most at 2 and
        // now at 4, a thread that stores 3 in between makes the exchange fail and reload seen as
        // 3; 4 is still larger, so the loop tries again.
        for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
        }
        if (engine::Engine::IsMainThread()) ++onMain;
        // Keeps each function busy long enough for several to overlap; otherwise the peak of four
        // might never be reached.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        --running;
        // Comes last because the test may return once done reaches 400, and the counters live on
        // its stack.
        ++done;
    };
    // From the main thread and from several others at once, as the fault needed.
    std::vector<std::thread> feeders;
    feeders.reserve(3);
    // Three feeders and the main thread queue 100 functions each, which makes the 400 waited for
    // below.
    for (int t = 0; t < 3; ++t)
        feeders.emplace_back([&] {
            for (int i = 0; i < kFunctions / 4; ++i) VantoAsync::RunOnAsyncThread(work);
        });
    for (int i = 0; i < kFunctions / 4; ++i) VantoAsync::RunOnAsyncThread(work);
    for (std::thread& f : feeders) f.join();
    EXPECT_TRUE(FramesUntil([&] { return done == kFunctions; })) << done << " of " << kFunctions;
    EXPECT_LE(most, VantoAsyncQueue::mThreadsMaxNum);
    EXPECT_EQ(most, VantoAsyncQueue::mThreadsMaxNum) << "four at once when there is enough to do";
    EXPECT_EQ(onMain, 0);
}

TEST_F(VantoAsyncTest, AFifthFunctionWaitsUntilOneOfTheFourEnds) {
    // Shared, not on this stack: the pool's threads may still be using them as the test ends.
    struct Gate {
        std::atomic<bool> open{false};
        std::atomic<int> started{0}, finished{0};
        std::atomic<bool> fifthRan{false};
    };
    auto gate = std::make_shared<Gate>();
    for (int i = 0; i < 4; ++i)
        VantoAsync::RunOnAsyncThread([gate] {
            ++gate->started;
            while (!gate->open) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++gate->finished;
        });
    // All four places must be taken before the fifth function is queued, or it could start at
    // once.
    ASSERT_TRUE(FramesUntil([&] { return gate->started == 4; }));
    std::thread([gate] {
        VantoAsync::RunOnAsyncThread([gate] {
            gate->fifthRan = true;
            ++gate->finished;
        });
    }).join();
    // Time enough for a fifth thread to start if the limit did not hold.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(gate->fifthRan);
    gate->open = true;
    EXPECT_TRUE(FramesUntil([&] { return gate->finished == 5; }));
    EXPECT_TRUE(gate->fifthRan);
}

TEST_F(VantoAsyncTest, AFailingPoolFunctionIsLoggedAndTheOthersRunOn) {
    std::atomic<int> done{0};
    testing_support::ExpectLoggedErrors one(1);
    // Read before the failing function is queued, since the count may not start at zero.
    int errorsBefore = engine::Log::ErrorCount();
    VantoAsync::RunOnAsyncThread([] { throw std::runtime_error("broken on purpose"); });
    // Eight is twice the pool's size, so the functions have to reuse places, including the one
    // where the failure happened.
    for (int i = 0; i < 8; ++i) VantoAsync::RunOnAsyncThread([&] { ++done; });
    // The failure is logged on the main thread, in a frame after it happened.
    EXPECT_TRUE(FramesUntil([&] { return done == 8 && engine::Log::ErrorCount() > errorsBefore; }));
}

TEST_F(VantoAsyncTest, NothingHappensOnceTheManagerIsGone) {
    engine::SceneObject* object = engine.CurrentScene().Find("VantoAsyncManager");
    ASSERT_NE(object, nullptr);
    engine.CurrentScene().Destroy(*object);
    // The frame completes the removal before anything is queued.
    Frame();
    std::atomic<bool> ran{false};
    VantoAsync::RunOnMainThread([&] { ran = true; });
    VantoAsync::RunOnAsyncThread([&] { ran = true; });
    // Both kinds of call are also made off the main thread, where they must be dropped quietly
    // too.
    std::thread([&] {
        VantoAsync::RunOnMainThread([&] { ran = true; });
        VantoAsync::RunOnAsyncThread([&] { ran = true; });
    }).join();
    Frame();
    EXPECT_FALSE(ran);
}

TEST_F(VantoAsyncTest, TheManagerOutlivesSceneLoads) {
    // Taken before the load, so that a manager made anew by the next scene would fail the
    // comparison.
    VantoQueueManager* manager = VantoQueueManager::Instance();
    engine.LoadScene([](engine::Scene& s) { s.CreateObject("Next"); });
    Frame();
    EXPECT_EQ(VantoQueueManager::Instance(), manager);
    bool ran = false;
    // The same pointer is not enough: the manager must still be run each frame to empty its queue.
    VantoAsync::RunOnMainThread([&] { ran = true; });
    Frame();
    EXPECT_TRUE(ran);
}

}  // namespace
