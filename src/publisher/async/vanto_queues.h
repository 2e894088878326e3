#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/component.h"

namespace Vanto::Async {

using AsyncFunction = std::function<void()>;

/// The values of a queue's lock word, which is free when it holds 0.
struct VantoAsyncStatus {
    static constexpr int32_t Success = 0;
    static constexpr int32_t UnLock = 0;
    static constexpr int32_t Lock = 1;
};

/// A lock word that threads swap atomically. The main thread only ever tries it once; other threads spin for it,
/// giving up when the application quits.
class LockWord {
public:
    bool TryLock() {
        return word.exchange(VantoAsyncStatus::Lock, std::memory_order_acquire) == VantoAsyncStatus::Success;
    }
    /// False, without the lock, once `quit` is set.
    bool LockUnless(const std::atomic<bool>& quit);
    void Unlock() { word.store(VantoAsyncStatus::UnLock, std::memory_order_release); }

private:
    std::atomic<int32_t> word{VantoAsyncStatus::UnLock};
};

/// A queue of the dispatcher, driven by `VantoQueueManager` on the main thread.
class VantoQueueBase : public engine::Component {
public:
    virtual void Init() {}
    /// The queue's share of each frame, on the main thread.
    virtual void UpdateByMainThread() {}
    virtual void Enqueue(AsyncFunction function) = 0;
};

/// Runs functions on the main thread, a frame after they are added.
class VantoSyncQueue final : public VantoQueueBase {
public:
    /// What the queue shares with other threads.
    struct Shared {
        LockWord mActionAtom;
        std::atomic<bool> mAppHasQuit{false};
        std::vector<AsyncFunction> mActions;  ///< Guarded by the lock word.

        /// From any thread but the main one: waits for the word, or drops `function` once the application quits.
        void Add(AsyncFunction function);
    };

    static void Describe(engine::Type<VantoSyncQueue>& type);

    /// On the main thread a busy word parks the function for the next frame instead of waiting.
    void Enqueue(AsyncFunction function) override;
    void UpdateByMainThread() override;
    std::shared_ptr<Shared> GetShared() const { return shared; }

private:
    void OnCreate() override { shared->mAppHasQuit = false; }
    void OnQuit() override { shared->mAppHasQuit = true; }
    void OnDestroy() override { shared->mAppHasQuit = true; }

    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    std::vector<AsyncFunction> mCurrentActions;
    std::deque<AsyncFunction> mMainThreadActionsQueue;  ///< Parked by the main thread while the word was busy.
};

/// Runs functions on at most four pool threads at once; the rest wait their turn in order.
class VantoAsyncQueue final : public VantoQueueBase {
public:
    static constexpr int mThreadsMaxNum = 4;

    struct Shared {
        Shared();
        ~Shared();

        LockWord mAsyncQueueAtom;
        std::atomic<bool> mAppHasQuit{false};
        int mCurrentThreadsNum = 0;             ///< Functions running on pool threads; guarded by the lock word.
        std::deque<AsyncFunction> mAsyncQueue;  ///< Waiting for a thread; guarded by the lock word.

        /// From any thread but the main one: waits for the word, or drops `function` once the application quits.
        void Add(AsyncFunction function);
        /// With the word held: counts the function in and hands it to a thread, or queues it when four are busy.
        void AddLocked(AsyncFunction& function, AsyncFunction& start);
        void Start(AsyncFunction function);
        /// Lets the running functions end and stops the threads; what waits is dropped.
        void Stop();
        /// Failures of functions on pool threads, for the main thread to log.
        std::vector<std::string> TakeFailures();

    private:
        void Work();

        std::mutex handoffMutex;
        std::condition_variable handoffReady;
        std::deque<AsyncFunction> handoff;  ///< Counted in, not yet picked up by a thread.
        bool stopping = false;
        std::vector<std::thread> threads;  ///< Started with the first function.
        std::mutex failuresMutex;
        std::vector<std::string> failures;
    };

    static void Describe(engine::Type<VantoAsyncQueue>& type);
    ~VantoAsyncQueue() override;

    void Enqueue(AsyncFunction function) override;
    void UpdateByMainThread() override;
    std::shared_ptr<Shared> GetShared() const { return shared; }

private:
    void OnCreate() override { shared->mAppHasQuit = false; }
    void OnQuit() override { shared->mAppHasQuit = true; }
    void OnDestroy() override { shared->Stop(); }

    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    std::deque<AsyncFunction> mMainThreadAsyncQueue;  ///< Parked by the main thread while the word was busy.
};

}  // namespace Vanto::Async
