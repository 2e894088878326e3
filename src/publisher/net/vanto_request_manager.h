#pragma once

#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "publisher/net/vanto_request.h"
#include "publisher/net/vanto_request_sync_queue.h"

namespace Vanto::Net {

/// Keeps the web requests under way and the finished ones ready for reuse, and hands their reports to the main
/// thread. Made once as the application starts, on an object of its own that outlives scene loads.
class VantoRequestManager final : public engine::Component {
public:
    static void Describe(engine::Type<VantoRequestManager>& type);

    /// The manager, or nullptr when there is none.
    static VantoRequestManager* Instance() { return s_instance.Get(); }
    /// Makes the object "VantoRequestManager" with the manager, unless there is one already.
    static VantoRequestManager& Create();

    /// A finished request of `type` ready for reuse, or nullptr.
    std::shared_ptr<VantoRequestBase> TakeFree(VantoRequestLibType type);
    void AddWork(std::shared_ptr<VantoRequestBase> request);
    /// Moves a finished request from the work list to the free queue of its type.
    void Finished(const std::shared_ptr<VantoRequestBase>& request);
    /// Runs `report` on the main thread, at once when called there; nothing happens once the queue is gone.
    void Report(VantoRequestSyncQueue::Action report);

    size_t WorkCount() const { return mWorkList.size(); }
    size_t FreeCount(VantoRequestLibType type) const;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnQuit() override;

    std::vector<std::shared_ptr<VantoRequestBase>> mWorkList;
    std::map<VantoRequestLibType, std::deque<std::shared_ptr<VantoRequestBase>>> mFreeQueueDict;
    engine::Ref<VantoRequestSyncQueue> mSyncQueue;
    static inline engine::Ref<VantoRequestManager> s_instance;
};

}  // namespace Vanto::Net
