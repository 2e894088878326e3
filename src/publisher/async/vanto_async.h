#pragma once

#include "engine/scene/component.h"
#include "publisher/async/vanto_queues.h"

namespace Vanto::Async {

enum class VantoAsyncType { VantoAsyncQueue = 0, VantoSyncQueue = 1 };

/// Owns the dispatcher's two queues and gives them their share of every frame: the main-thread queue first, then
/// the pool's. Made once as the application starts, on an object of its own that outlives scene loads.
class VantoQueueManager final : public engine::Component {
public:
    static void Describe(engine::Type<VantoQueueManager>& type);

    static VantoQueueManager* Instance() { return s_instance.Get(); }
    /// Makes the object "VantoAsyncManager" with the manager, unless there is one already.
    static VantoQueueManager& Create();

    VantoQueueBase* Queue(VantoAsyncType type) const;

private:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;
    void OnQuit() override;

    engine::Ref<VantoSyncQueue> mSyncQueue;
    engine::Ref<VantoAsyncQueue> mAsyncQueue;
    static inline engine::Ref<VantoQueueManager> s_instance;
};

/// Runs functions on the main thread or on pool threads, from any thread. Nothing happens once the manager is gone.
class VantoAsync {
public:
    static void RunOnMainThread(AsyncFunction function);
    static void RunOnAsyncThread(AsyncFunction function);
};

using VantoAsyncUtils = VantoAsync;

}  // namespace Vanto::Async
