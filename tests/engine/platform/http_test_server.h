#pragma once

// A small web server on the loopback address for tests: plain or TLS with a certificate made on the spot, each
// connection on a thread of its own, answering as the test asks, including not at all.

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace http_testing {

struct ReceivedRequest {
    std::string method, path, body;
    std::map<std::string, std::string> headers;  ///< Names in lower case.
};

struct Reply {
    enum class Kind {
        Answer,   ///< A proper HTTP answer with `status`, `headers` and `body`.
        Garbage,  ///< Bytes that are not HTTP, then the connection closes.
        Silence,  ///< Reads the request and never answers.
        HangUp,   ///< Closes the connection without a word.
    };
    Kind kind = Kind::Answer;
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;

    static Reply Answer(int status, std::string body, std::vector<std::pair<std::string, std::string>> headers = {}) {
        return {Kind::Answer, status, std::move(body), std::move(headers)};
    }
    static Reply Of(Kind kind) { return {kind, 0, {}, {}}; }
};

class LoopbackServer {
public:
    using Handler = std::function<Reply(const ReceivedRequest&)>;
    enum class Security { Plain, SelfSignedTls };

    explicit LoopbackServer(Handler handler, Security security = Security::Plain);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    /// "http://127.0.0.1:port" followed by `path`, or https with TLS.
    std::string Url(const std::string& path = "/") const;
    std::vector<ReceivedRequest> Requests() const;
    /// The self-signed certificate in PEM, for a client that chooses to trust it.
    const std::filesystem::path& CertificateFile() const { return certificateFile; }

private:
    class Tls;
    class Connection;

    void Accept();
    void Serve(int socket);
    /// Reads a request's head and as much of its body as it says it has, or what the client sends before it
    /// stops; `headerEnd` stays npos when no whole head came.
    static std::string ReadRequest(Connection& connection, size_t& headerEnd, size_t& contentLength);
    static void SendReply(Connection& connection, const Reply& reply);

    Handler handler;
    std::unique_ptr<Tls> tls;
    std::filesystem::path certificateFile;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    mutable std::mutex mutex;
    std::vector<ReceivedRequest> requests;
    std::vector<int> openSockets;
    std::vector<std::thread> connections;
    std::thread acceptor;
};

}  // namespace http_testing
