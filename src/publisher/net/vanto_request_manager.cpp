/*
 * Keeps web requests for reuse and passes their reports to a queue component on the same scene
 * object. A request is in the work list from AddWork until Finished moves it to the free queue of
 * its kind, where TakeFree finds it. Create sets the shared instance that requests look up, and
 * destruction or quitting clears it.
 */
#include "publisher/net/vanto_request_manager.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/scene/scene.h"

namespace Vanto::Net {

namespace {
constexpr const char* kObjectName = "VantoRequestManager";
}  // namespace

void VantoRequestManager::Describe(engine::Type<VantoRequestManager>&) {}

VantoRequestManager& VantoRequestManager::Create() {
    if (VantoRequestManager* existing = Instance()) return *existing;
    engine::SceneObject& object = engine::Engine::Instance().CurrentScene().CreateObject(kObjectName);
    VantoRequestManager& manager = object.AddComponent<VantoRequestManager>();
    s_instance = &manager;
    return manager;
}

void VantoRequestManager::OnCreate() {
    mSyncQueue = &Owner().AddComponent<VantoRequestSyncQueue>();
    // Requests may outlast the scene they were started in, so the object that tracks them is kept
    // when another scene loads.
    if (engine::Scene* scene = GetScene()) scene->KeepAcrossLoads(Owner());
}

void VantoRequestManager::OnDestroy() {
    // Cleared only if it points here, so the end of one manager cannot unregister another.
    if (s_instance.Get() == this) s_instance.Reset();
}

void VantoRequestManager::OnQuit() {
    if (engine::Scene* scene = GetScene()) scene->Destroy(Owner());
    if (s_instance.Get() == this) s_instance.Reset();
}

std::shared_ptr<VantoRequestBase> VantoRequestManager::TakeFree(VantoRequestLibType type) {
    // Indexing creates an empty queue the first time a kind is asked for.
    std::deque<std::shared_ptr<VantoRequestBase>>& free = mFreeQueueDict[type];
    if (free.empty()) return nullptr;
    std::shared_ptr<VantoRequestBase> request = std::move(free.front());
    free.pop_front();
    return request;
}

void VantoRequestManager::AddWork(std::shared_ptr<VantoRequestBase> request) {
    // A request sent again while still at work keeps its single entry, so one Finished removes it
    // fully.
    if (std::find(mWorkList.begin(), mWorkList.end(), request) == mWorkList.end())
        mWorkList.push_back(std::move(request));
}

void VantoRequestManager::Finished(const std::shared_ptr<VantoRequestBase>& request) {
    auto it = std::find(mWorkList.begin(), mWorkList.end(), request);
    // A second Finished for the same request stops here; otherwise it would be pooled twice and
    // could be handed to two callers.
    if (it == mWorkList.end()) return;
    mWorkList.erase(it);
    mFreeQueueDict[request->GetRequestLibType()].push_back(request);
}

void VantoRequestManager::Report(VantoRequestSyncQueue::Action report) {
    // The report is dropped if the queue component is gone.
    if (VantoRequestSyncQueue* queue = mSyncQueue.Get()) queue->Enqueue(std::move(report));
}

size_t VantoRequestManager::FreeCount(VantoRequestLibType type) const {
    auto it = mFreeQueueDict.find(type);
    return it == mFreeQueueDict.end() ? 0 : it->second.size();
}

}  // namespace Vanto::Net
