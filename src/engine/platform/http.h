#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post };

/// One web request. Only http and https are spoken, and https always checks the server's certificate.
struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  ///< Name and value, such as Content-Type.
    std::string body;                                          ///< Sent with a POST; a GET sends none.
    float timeoutSeconds = 30.0f;                              ///< For the whole exchange, connecting included.
    size_t maxAnswerBytes = size_t{8} << 20;                   ///< A longer answer fails rather than fill memory.
    /// PEM certificates to trust in place of the system's; empty for the system's.
    std::filesystem::path trustedCertificates;
};

/// How a request ended.
enum class HttpOutcome {
    Answered,             ///< The server answered, with any status.
    TimedOut,             ///< No whole answer within the time-out.
    CertificateRejected,  ///< The server's certificate did not verify.
    Failed,               ///< Anything else: no connection, a bad address, a broken answer, one too long.
};

struct HttpResponse {
    HttpOutcome outcome = HttpOutcome::Failed;
    int status = 0;  ///< The HTTP status when answered, else 0.
    std::string body;
    /// What went wrong, fit for the log: it names no header and no part of the address after the host.
    std::string error;

    bool Answered() const { return outcome == HttpOutcome::Answered; }
};

/// Web requests, carried out on a worker thread of their own, many at once. Each request's answer comes back on
/// the main thread in a later frame: the engine's frame calls `DeliverResults` early on.
class Http {
public:
    using Done = std::function<void(const HttpResponse&)>;

    Http();
    /// Abandons whatever is under way without calling back.
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    /// Starts `request`. `done` is called once, on the main thread, in a later call of `DeliverResults`.
    void Send(HttpRequest request, Done done);
    /// Calls back for the requests that finished before this call and were sent before the previous one.
    void DeliverResults();
    /// Requests sent whose answer has not been delivered yet.
    size_t Pending() const;

private:
    class Worker;

    std::unique_ptr<Worker> worker;  ///< Started by the first request.
    uint64_t round = 0;              ///< Counts the calls of `DeliverResults`.
    size_t pending = 0;
};

}  // namespace engine
