/*
 * Routes a function to one of two queues, by a way that depends on the calling thread. The main
 * thread goes through the manager component and its queue components; other threads go through the
 * shared parts, which `OnCreate` publishes and `OnDestroy` withdraws under a mutex. The manager's
 * `OnFrame` then gives both queues their turn. A function handed in before the manager exists or
 * after it is gone is dropped silently.
 */
#include "publisher/async/vanto_async.h"

#include <mutex>

#include "engine/engine.h"
#include "engine/scene/scene.h"

namespace Vanto::Async {

namespace {

constexpr const char* kObjectName = "VantoAsyncManager";

// What other threads reach the queues through: they must not touch scene objects.
std::mutex publishedMutex;
// Weak, so publishing does not prolong a queue's life: once its shared part is gone, `lock()`
// gives null.
std::weak_ptr<VantoSyncQueue::Shared> publishedSync;
std::weak_ptr<VantoAsyncQueue::Shared> publishedAsync;

}  // namespace

void VantoQueueManager::Describe(engine::Type<VantoQueueManager>&) {}

VantoQueueManager& VantoQueueManager::Create() {
    if (VantoQueueManager* existing = Instance()) return *existing;
    engine::SceneObject& object = engine::Engine::Instance().CurrentScene().CreateObject(kObjectName);
    VantoQueueManager& manager = object.AddComponent<VantoQueueManager>();
    s_instance = &manager;
    return manager;
}

void VantoQueueManager::OnCreate() {
    if (engine::Scene* scene = GetScene()) scene->KeepAcrossLoads(Owner());
    mAsyncQueue = &Owner().AddComponent<VantoAsyncQueue>();
    mSyncQueue = &Owner().AddComponent<VantoSyncQueue>();
    // Published last, when both queues exist.
    std::lock_guard lock(publishedMutex);
    publishedSync = mSyncQueue->GetShared();
    publishedAsync = mAsyncQueue->GetShared();
}

void VantoQueueManager::OnFrame() {
    if (VantoSyncQueue* sync = mSyncQueue.Get()) sync->UpdateByMainThread();
    if (VantoAsyncQueue* async = mAsyncQueue.Get()) async->UpdateByMainThread();
}

void VantoQueueManager::OnDestroy() {
    // The check keeps a manager that is not the registered one from clearing the reference.
    if (s_instance.Get() == this) s_instance.Reset();
    std::lock_guard lock(publishedMutex);
    publishedSync.reset();
    publishedAsync.reset();
}

void VantoQueueManager::OnQuit() {
    if (engine::Scene* scene = GetScene()) scene->Destroy(Owner());
    if (s_instance.Get() == this) s_instance.Reset();
}

VantoQueueBase* VantoQueueManager::Queue(VantoAsyncType type) const {
    // Any other type gets the pool's queue.
    if (type == VantoAsyncType::VantoSyncQueue) return mSyncQueue.Get();
    return mAsyncQueue.Get();
}

void VantoAsync::RunOnMainThread(AsyncFunction function) {
    if (engine::Engine::IsMainThread()) {
        if (VantoQueueManager* m = VantoQueueManager::Instance())
            if (VantoQueueBase* q = m->Queue(VantoAsyncType::VantoSyncQueue)) q->Enqueue(std::move(function));
        return;
    }
    std::shared_ptr<VantoSyncQueue::Shared> sync;
    {
        // Held only while the pointer is copied, so `Add` runs outside this mutex. The copy keeps
        // the shared part alive until `Add` returns.
        std::lock_guard lock(publishedMutex);
        sync = publishedSync.lock();
    }
    if (sync) sync->Add(std::move(function));
}

void VantoAsync::RunOnAsyncThread(AsyncFunction function) {
    if (engine::Engine::IsMainThread()) {
        if (VantoQueueManager* m = VantoQueueManager::Instance())
            if (VantoQueueBase* q = m->Queue(VantoAsyncType::VantoAsyncQueue)) q->Enqueue(std::move(function));
        return;
    }
    std::shared_ptr<VantoAsyncQueue::Shared> async;
    {
        std::lock_guard lock(publishedMutex);
        async = publishedAsync.lock();
    }
    if (async) async->Add(std::move(function));
}

}  // namespace Vanto::Async
