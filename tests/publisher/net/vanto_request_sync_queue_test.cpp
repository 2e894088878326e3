/*
 * Tests the queue that carries actions from any thread to the main thread. An action sent on the
 * main thread runs at once, while one from a worker waits until a frame drains the queue. Workers
 * hold a Sender and not the queue itself, so they may outlive it.
 */
#include "publisher/net/vanto_request_sync_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/scene.h"

using namespace engine;
using Vanto::Net::VantoRequestSyncQueue;

namespace {

class VantoRequestSyncQueueTest : public testing::Test {
protected:
    void Frame() { engine.RunFrame({1.0f / 60.0f, false}); }
    Engine engine;
    // Built from `engine`, so it must stay declared after it.
    VantoRequestSyncQueue& queue = engine.CurrentScene().CreateObject("Queue").AddComponent<VantoRequestSyncQueue>();
};

TEST_F(VantoRequestSyncQueueTest, OnTheMainThreadAnActionRunsBeforeEnqueueReturns) {
    bool ran = false;
    queue.Enqueue([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST_F(VantoRequestSyncQueueTest, ActionsFromOtherThreadsRunOnTheMainThreadInOrderAndNoneIsLost) {
    constexpr int kThreads = 4, kEach = 2000;
    // The inner vectors have no lock: they are written only by the actions, which should all run
    // on the main thread.
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> ranOffMain{0};
    std::atomic<int> finishedThreads{0};
    VantoRequestSyncQueue::Sender sender = queue.GetSender();
    std::vector<std::thread> workers;
    workers.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                sender.Enqueue([&, t, i] {
                    if (!Engine::IsMainThread()) ++ranOffMain;
                    seen[t].push_back(i);
                });
            // Raised after the thread's last Enqueue, so once the loop below ends everything has
            // been sent and one more frame empties the queue.
            ++finishedThreads;
        });
    // The frames drain the queue while the workers are still filling it.
    while (finishedThreads < kThreads) Frame();
    for (std::thread& w : workers) w.join();
    Frame();
    EXPECT_EQ(ranOffMain, 0);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach)) << "thread " << t;
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

TEST_F(VantoRequestSyncQueueTest, AnActionSentFromAnotherThreadWaitsForAFrame) {
    bool ran = false;
    // Joining first proves the action was already sent, so `ran` is still false only because no
    // frame has run.
    std::thread([sender = queue.GetSender(), &ran] { sender.Enqueue([&ran] { ran = true; }); }).join();
    EXPECT_FALSE(ran);
    Frame();
    EXPECT_TRUE(ran);
}

TEST_F(VantoRequestSyncQueueTest, AWorkerOutlivingTheQueueIsDroppedSafely) {
    VantoRequestSyncQueue::Sender sender = queue.GetSender();
    engine.CurrentScene().Destroy(queue.Owner());
    Frame();
    bool ran = false;
    std::thread([&] { sender.Enqueue([&ran] { ran = true; }); }).join();
    Frame();
    EXPECT_FALSE(ran);
}

}  // namespace
