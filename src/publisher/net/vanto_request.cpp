/*
 * Gathers JSON parameters into a request, sends them through the engine's web service and passes
 * the outcome to the caller's delegate. A request comes from Create, is filled in, and is then
 * sent by Requset, which enters it in the manager's work list. Each outcome goes through Report,
 * which queues a closure with the manager instead of calling the delegate directly. The closure
 * for a final status also returns the request to the pool.
 */
#include "publisher/net/vanto_request.h"

#include "engine/engine.h"
#include "engine/platform/http.h"
#include "engine/platform/log.h"
#include "publisher/net/vanto_request_manager.h"

namespace Vanto::Net {

namespace {

using Status = VantoResponse::Http::Status;

// From this status on an answer is the server saying no, not the answer asked for.
constexpr int kFirstErrorStatus = 400;

}  // namespace

void VantoRequestBase::Init() {
    mRequestData = {};
    mResponseDelegate = nullptr;
    // Kept, the last caller's credentials would go to the next caller's address.
    authorizationData.clear();
    timeoutSeconds = kDefaultTimeoutSeconds;
}

void VantoRequestBase::AddAction(const std::string& key, const VantoJSONObject::Value& value) {
    // The name is the value's text form, so the integer 7 names the request "7". A null leaves the
    // earlier name standing, though the key is still added below with its null.
    if (!value.IsNull()) actionApi = value.Text();
    AddParamInfo(key, value);
}

void VantoRequestBase::AddParamInfo(const std::string& key, const VantoJSONObject::Value& value) {
    mRequestData.Set(key, value);
}

std::shared_ptr<VantoOrbisWebRequest> VantoOrbisWebRequest::Create() {
    if (VantoRequestManager* manager = VantoRequestManager::Instance()) {
        if (auto reused = manager->TakeFree(VantoRequestLibType::OrbisWebRequest)) {
            reused->Init();
            // The cast relies on the pool being kept by kind: the request must carry the
            // OrbisWebRequest type, which is set below when one is made.
            return std::static_pointer_cast<VantoOrbisWebRequest>(reused);
        }
    }
    auto made = std::make_shared<VantoOrbisWebRequest>();
    made->SetRequestLibType(VantoRequestLibType::OrbisWebRequest);
    return made;
}

std::string VantoOrbisWebRequest::GetMethod() const {
    // The comparison is exact, so "post" or an unset method gives GET.
    return method == VantoRequestMethods::Http::Post ? std::string(VantoRequestMethods::Http::Post)
                                                     : std::string(VantoRequestMethods::Http::Get);
}

void VantoOrbisWebRequest::Requset(const std::string& url) {
    // The send callback holds this pointer, which keeps the request alive until the answer comes
    // even if the caller lets go of it.
    auto self = std::static_pointer_cast<VantoOrbisWebRequest>(shared_from_this());
    // This comes before any Report, because Finished pools only requests it finds in the work
    // list.
    if (VantoRequestManager* manager = VantoRequestManager::Instance()) manager->AddWork(self);
    if (url.empty()) {
        engine::Log::Error("VantoOrbisWebRequest -> Requset Url error !!!");
        Report(Status::Error, "Url error !!!", true);
        return;
    }
    try {
        engine::Log::Info("VantoOrbisWebRequest -> Requset url = {}", url);
        engine::HttpRequest request;
        request.url = url;
        request.method =
            GetMethod() == VantoRequestMethods::Http::Post ? engine::HttpMethod::Post : engine::HttpMethod::Get;
        request.timeoutSeconds = timeoutSeconds;
        request.headers.emplace_back("Content-Type", "application/json");
        if (!authorizationData.empty()) {
            engine::Log::Info("VantoOrbisWebRequest -> Authorization data : (set, not shown)");
            request.headers.emplace_back("Authorization", authorizationData);
        }
        request.body = VantoJSONObject::Serialize(VantoJSONObject::Value(mRequestData));
        engine::Log::Info("VantoOrbisWebRequest -> Requset send data : {}", request.body);
        if (!engine::Engine::Exists()) throw std::runtime_error("there is no engine to send it");
        // Queued ahead of Send, so that Wait is handed over before any final status, however soon
        // the callback runs.
        Report(Status::Wait, "", false);
        engine::Engine::Instance().Web().Send(std::move(request), [self](const engine::HttpResponse& response) {
            // A status of 302 still counts as success and passes the body on; 404 fails with the
            // text "HTTP status 404", and an exchange with no answer fails with the engine's own
            // error text.
            if (response.Answered() && response.status < kFirstErrorStatus) {
                engine::Log::Info("VantoOrbisWebRequest -> Response recive data : {}", response.body);
                self->Report(Status::Successed, response.body, true);
                return;
            }
            std::string error = response.Answered() ? fmt::format("HTTP status {}", response.status) : response.error;
            engine::Log::Info("VantoOrbisWebRequest -> Response Error data : {}", error);
            self->Report(Status::Failed, error, true);
        });
    } catch (const std::exception& e) {
        // An exception ends the request with a final Error, so the delegate still hears of it and
        // the request leaves the work list.
        engine::Log::Error("VantoOrbisWebRequest -> Requset Exception : {}", e.what());
        Report(Status::Error, e.what(), true);
    }
}

void VantoOrbisWebRequest::Report(Status status, std::string data, bool finished) {
    VantoRequestManager* manager = VantoRequestManager::Instance();
    // With no manager there is no queue to carry the report, so it is dropped and the delegate is
    // not called.
    if (!manager) return;
    auto self = std::static_pointer_cast<VantoOrbisWebRequest>(shared_from_this());
    // The action name is captured by value, so the report keeps the name the request had when it
    // was made, even if the request is renamed before the closure runs.
    manager->Report([self, status, data = std::move(data), finished, api = actionApi] {
        // Copied first: handing the request back to the pool drops its delegate.
        VantoNetDelegate::RequestDelegate tell = self->mResponseDelegate;
        // A Wait report leaves the request in the work list. On a final one the request is pooled
        // before the delegate runs, so a delegate that calls Create may be given this same object.
        if (finished)
            if (VantoRequestManager* m = VantoRequestManager::Instance()) m->Finished(self);
        if (tell) tell(status, api, data);
    });
}

}  // namespace Vanto::Net
