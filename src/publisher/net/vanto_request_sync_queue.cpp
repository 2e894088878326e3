#include "publisher/net/vanto_request_sync_queue.h"

#include <thread>

#include "engine/engine.h"

namespace Vanto::Net {

void VantoRequestSyncQueue::Describe(engine::Type<VantoRequestSyncQueue>&) {}

bool VantoRequestSyncQueue::IsMainThread() { return engine::Engine::IsMainThread(); }

void VantoRequestSyncQueue::Sender::Enqueue(Action action) const {
    if (!action) return;
    if (IsMainThread()) {
        action();
        return;
    }
    if (!shared) return;
    while (shared->mSyncAtom.exchange(AsyncStatus::Lock, std::memory_order_acquire) != AsyncStatus::Success) {
        // Giving up leaves the queue and the word untouched: the word is not ours to release.
        if (shared->mInterrupt.load(std::memory_order_relaxed)) return;
        std::this_thread::yield();
    }
    shared->mSyncQueue.push_back(std::move(action));
    shared->mSyncAtom.store(AsyncStatus::UnLock, std::memory_order_release);
}

void VantoRequestSyncQueue::OnCreate() { shared->mInterrupt = false; }

void VantoRequestSyncQueue::OnFrame() {
    std::shared_ptr<Shared> keep = shared;  // an action may end this component
    // Held elsewhere: this frame goes without, the next one tries again.
    if (shared->mSyncAtom.exchange(AsyncStatus::Lock, std::memory_order_acquire) != AsyncStatus::Success) return;
    struct Release {
        Shared& s;
        ~Release() { s.mSyncAtom.store(AsyncStatus::UnLock, std::memory_order_release); }
    } release{*keep};
    while (!keep->mSyncQueue.empty()) {
        act = std::move(keep->mSyncQueue.front());
        keep->mSyncQueue.pop_front();
        act();
    }
}

void VantoRequestSyncQueue::OnQuit() { shared->mInterrupt = true; }

void VantoRequestSyncQueue::OnDestroy() { shared->mInterrupt = true; }

}  // namespace Vanto::Net
