#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "publisher/net/vanto_json_object.h"

namespace Vanto::Net {

enum class VantoRequestLibType { HttpWebRequest = 0, OrbisWebRequest = 1 };

namespace VantoRequestMethods::Http {
inline constexpr std::string_view Get = "GET";
inline constexpr std::string_view Post = "POST";
}  // namespace VantoRequestMethods::Http

namespace VantoResponse::Http {
enum class Status { Default = 0, Successed = 1, Error = 2, Failed = 3, Wait = 4 };
}  // namespace VantoResponse::Http

namespace VantoNetDelegate {
/// Told of a request's progress on the main thread: `Wait` once it is sent, then one final status with the
/// answer's text or what went wrong.
using RequestDelegate =
    std::function<void(VantoResponse::Http::Status status, const std::string& actionApi, const std::string& data)>;
}  // namespace VantoNetDelegate

/// A web request with JSON parameters. Requests are pooled: one that has finished goes back to the request
/// manager and a later `Create` may hand it out again, emptied.
class VantoRequestBase : public std::enable_shared_from_this<VantoRequestBase> {
public:
    virtual ~VantoRequestBase() = default;

    /// Sent as the Authorization header. It is never written to the log.
    virtual void SetAuthorizationData(std::string data) { authorizationData = std::move(data); }
    virtual void SetRequestLibType(VantoRequestLibType type) { requestType = type; }
    virtual VantoRequestLibType GetRequestLibType() const { return requestType; }
    /// Readies a pooled request for its next caller: no parameters, no delegate, no authorization and the default
    /// time-out; the method and the action name stay.
    virtual void Init();
    virtual std::string GetMethod() const { return method; }
    virtual void SetMethod(std::string value) { method = std::move(value); }
    virtual void SetDeleagate(VantoNetDelegate::RequestDelegate d) { mResponseDelegate = std::move(d); }
    /// Names the request after `value` (unless it is null) and adds it as a parameter.
    virtual void AddAction(const std::string& key, const VantoJSONObject::Value& value);
    virtual void AddParamInfo(const std::string& key, const VantoJSONObject::Value& value);
    virtual void Requset(const std::string& url) = 0;
    virtual void AsyncRequest(const std::string& url) = 0;

    /// How long the whole exchange may take before it fails; back to the default for each new caller.
    void SetTimeoutSeconds(float seconds) { timeoutSeconds = seconds; }
    const std::string& ActionApi() const { return actionApi; }
    const VantoJSONObject::Map& RequestData() const { return mRequestData; }

protected:
    VantoRequestLibType requestType = VantoRequestLibType::OrbisWebRequest;
    VantoNetDelegate::RequestDelegate mResponseDelegate;
    std::string method;
    VantoJSONObject::Map mRequestData;
    std::string authorizationData;
    std::string actionApi;
    float timeoutSeconds = kDefaultTimeoutSeconds;

    static constexpr float kDefaultTimeoutSeconds = 30.0f;
};

/// The request kind the game uses: the parameters go as a JSON body, by POST when the method is "POST" and by GET
/// otherwise, and the answer comes back on the main thread.
class VantoOrbisWebRequest final : public VantoRequestBase {
public:
    /// A pooled request if there is one, else a new one.
    static std::shared_ptr<VantoOrbisWebRequest> Create();

    std::string GetMethod() const override;
    void Requset(const std::string& url) override;
    void AsyncRequest(const std::string& url) override { Requset(url); }

private:
    void Report(VantoResponse::Http::Status status, std::string data, bool finished);
};

}  // namespace Vanto::Net
