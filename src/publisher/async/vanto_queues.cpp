/*
 * Runs queued functions either on the main thread, once per update, or on a small pool of threads.
 * Each queue keeps what threads share behind a spin word: other threads wait for it, while the
 * main thread tries once and parks its function privately if the word is busy. A pool function
 * goes from Enqueue through AddLocked to the waiting line or to the hand-off, where Work picks it
 * up. The hand-off has its own mutex, and the word and that mutex are not held together.
 */
#include "publisher/async/vanto_queues.h"

#include "engine/engine.h"
#include "engine/platform/log.h"

namespace Vanto::Async {

// The flag is read only after a failed try, so a free word is still taken after quitting has
// begun.
bool LockWord::LockUnless(const std::atomic<bool>& quit) {
    while (!TryLock()) {
        if (quit.load(std::memory_order_relaxed)) return false;
        std::this_thread::yield();
    }
    return true;
}

void VantoSyncQueue::Describe(engine::Type<VantoSyncQueue>&) {}

void VantoSyncQueue::Shared::Add(AsyncFunction function) {
    if (!mActionAtom.LockUnless(mAppHasQuit)) return;
    mActions.push_back(std::move(function));
    mActionAtom.Unlock();
}

void VantoSyncQueue::Enqueue(AsyncFunction function) {
    if (!function) return;
    if (!engine::Engine::IsMainThread()) return shared->Add(std::move(function));
    if (!shared->mActionAtom.TryLock()) {
        mMainThreadActionsQueue.push_back(std::move(function));
        return;
    }
    shared->mActions.push_back(std::move(function));
    shared->mActionAtom.Unlock();
}

void VantoSyncQueue::UpdateByMainThread() {
    if (!shared->mActionAtom.TryLock()) return;
    // Must come before the swap: otherwise last time's functions would land in mActions and run
    // again.
    mCurrentActions.clear();
    // Parked functions go behind those already in mActions, so one parked earlier can run after
    // one added later.
    for (AsyncFunction& parked : mMainThreadActionsQueue) shared->mActions.push_back(std::move(parked));
    mMainThreadActionsQueue.clear();
    mCurrentActions.swap(shared->mActions);
    // Released before the calls, so a function may enqueue another; that one lands in mActions and
    // waits for the next update.
    shared->mActionAtom.Unlock();
    for (AsyncFunction& f : mCurrentActions) {
        // One failing function must not cost the others their turn.
        try {
            f();
        } catch (const std::exception& e) {
            engine::Log::Error("VantoSyncQueue -> a function on the main thread failed: {}", e.what());
        }
    }
}

VantoAsyncQueue::Shared::Shared() = default;
VantoAsyncQueue::Shared::~Shared() { Stop(); }

void VantoAsyncQueue::Shared::Add(AsyncFunction function) {
    if (!mAsyncQueueAtom.LockUnless(mAppHasQuit)) return;
    AsyncFunction start;
    AddLocked(function, start);
    mAsyncQueueAtom.Unlock();
    if (start) Start(std::move(start));
}

// Leaves `start` empty when the function was queued. With three counted, the next makes four and
// starts; the one after it waits.
void VantoAsyncQueue::Shared::AddLocked(AsyncFunction& function, AsyncFunction& start) {
    // The count is read and raised under the word: apart, a fifth thread could start, or a function wait for ever.
    if (mCurrentThreadsNum < mThreadsMaxNum) {
        ++mCurrentThreadsNum;
        start = std::move(function);
    } else {
        mAsyncQueue.push_back(std::move(function));
    }
}

void VantoAsyncQueue::Shared::Start(AsyncFunction function) {
    std::lock_guard lock(handoffMutex);
    // Stop has emptied `threads` by then, so without this check a late call would start a new
    // pool.
    if (stopping) return;
    if (threads.empty())
        for (int i = 0; i < mThreadsMaxNum; ++i) threads.emplace_back([this] { Work(); });
    handoff.push_back(std::move(function));
    handoffReady.notify_one();
}

void VantoAsyncQueue::Shared::Work() {
    for (;;) {
        AsyncFunction f;
        {
            std::unique_lock lock(handoffMutex);
            handoffReady.wait(lock, [this] { return stopping || !handoff.empty(); });
            if (stopping) return;
            f = std::move(handoff.front());
            handoff.pop_front();
        }
        // When one function ends this thread takes the next in line, if there is one.
        while (f) {
            try {
                f();
            } catch (const std::exception& e) {
                std::lock_guard lock(failuresMutex);
                failures.emplace_back(e.what());
            }
            // Frees what the function captured before the word is taken, and ends the loop if
            // nothing is waiting.
            f = nullptr;
            // Quitting: the count no longer matters, and the word is not ours.
            if (!mAsyncQueueAtom.LockUnless(mAppHasQuit)) break;
            --mCurrentThreadsNum;
            if (mCurrentThreadsNum < mThreadsMaxNum && !mAsyncQueue.empty() && !mAppHasQuit) {
                f = std::move(mAsyncQueue.front());
                mAsyncQueue.pop_front();
                ++mCurrentThreadsNum;
            }
            mAsyncQueueAtom.Unlock();
        }
    }
}

void VantoAsyncQueue::Shared::Stop() {
    mAppHasQuit = true;
    std::vector<std::thread> ending;
    {
        std::lock_guard lock(handoffMutex);
        stopping = true;
        // Joined outside the mutex, because Work needs it to wake and see `stopping`. A second
        // Stop finds no threads left.
        ending.swap(threads);
    }
    handoffReady.notify_all();
    for (std::thread& t : ending) {
        if (t.get_id() == std::this_thread::get_id())
            t.detach();
        else
            t.join();
    }
}

std::vector<std::string> VantoAsyncQueue::Shared::TakeFailures() {
    std::lock_guard lock(failuresMutex);
    return std::exchange(failures, {});
}

void VantoAsyncQueue::Describe(engine::Type<VantoAsyncQueue>&) {}

VantoAsyncQueue::~VantoAsyncQueue() { shared->Stop(); }

void VantoAsyncQueue::Enqueue(AsyncFunction function) {
    if (!function) return;
    if (!engine::Engine::IsMainThread()) return shared->Add(std::move(function));
    if (!shared->mAsyncQueueAtom.TryLock()) {
        mMainThreadAsyncQueue.push_back(std::move(function));
        return;
    }
    AsyncFunction start;
    shared->AddLocked(function, start);
    shared->mAsyncQueueAtom.Unlock();
    if (start) shared->Start(std::move(start));
}

void VantoAsyncQueue::UpdateByMainThread() {
    // An empty deque still allocates its map, and this runs every frame.
    if (!mMainThreadAsyncQueue.empty()) {
        std::deque<AsyncFunction> parked;
        // Swapped out first, since Enqueue may park a function again and would otherwise grow the
        // deque being walked.
        parked.swap(mMainThreadAsyncQueue);
        for (AsyncFunction& f : parked) Enqueue(std::move(f));
    }
    for (const std::string& failure : shared->TakeFailures())
        engine::Log::Error("VantoAsyncQueue -> a function on a pool thread failed: {}", failure);
}

}  // namespace Vanto::Async
