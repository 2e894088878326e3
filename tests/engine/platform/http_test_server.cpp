/*
 * Serves scripted replies over loopback sockets, with one thread accepting and one more for each
 * connection. A connection's thread reads a single request, parses and records it, asks the
 * handler for a reply, sends that and closes the socket. One mutex guards the recorded requests,
 * the open sockets and the starting of threads, while the atomic stop flag is also read without it
 * by waiting reads. Shutdown sets the flag, wakes the sockets, and joins the acceptor before the
 * connection threads, since the acceptor is what adds to their list.
 */
#include "http_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <stdexcept>

namespace http_testing {

namespace {

// How long a blocked read waits before looking whether the server is stopping.
constexpr int kReadWaitMs = 50;
// 1 MiB, tested before each append, so what is held can exceed it by at most one 4096-byte buffer.
constexpr size_t kMaxRequestBytes = 1 << 20;

// The cast to unsigned char matters because std::tolower is undefined for negative values other
// than EOF.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The process id keeps parallel test runs apart and the counter keeps servers within one run
// apart: the second in process 1234 gets a name ending in "_1234_2.pem".
std::filesystem::path FreshCertificatePath() {
    static int count = 0;
    return std::filesystem::temp_directory_path() /
           ("wendle_http_test_" + std::to_string(::getpid()) + "_" + std::to_string(++count) + ".pem");
}

const char* ReasonOf(int status) {
    switch (status) {
        case 200: return "OK";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

/// The request line, the headers by lower-case name and the body of a request whose head ends at `headerEnd`.
ReceivedRequest ParseRequest(const std::string& received, size_t headerEnd, size_t contentLength) {
    ReceivedRequest request;
    std::string head = received.substr(0, headerEnd);
    size_t lineEnd = head.find("\r\n");
    std::string first = head.substr(0, lineEnd);
    request.method = first.substr(0, first.find(' '));
    // The path lies between the first and last space. In "GET /case HTTP/1.1" these are at 3 and
    // 9, so it starts at 4 and is 9 - 3 - 1 = 5 characters long.
    request.path = first.substr(request.method.size() + 1, first.rfind(' ') - request.method.size() - 1);
    // `at` stands on the line break before a header, hence the + 2 to reach its text. The head was
    // cut before its final break, so the last header finds no next one and takes the rest.
    for (size_t at = lineEnd; at != std::string::npos && at < head.size();) {
        size_t next = head.find("\r\n", at + 2);
        std::string line = head.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
        size_t colon = line.find(':');
        // Lines without a colon are skipped, and a repeated name keeps its last value.
        if (colon != std::string::npos)
            request.headers[Lower(line.substr(0, colon))] = line.substr(line.find_first_not_of(' ', colon + 1));
        at = next;
    }
    // The 4 skips the blank line's "\r\n\r\n". If the client stopped early, substr simply gives
    // the shorter body.
    request.body = received.substr(headerEnd + 4, contentLength);
    return request;
}

}  // namespace

/// A server context with a fresh P-256 key and a certificate for 127.0.0.1 signed by that key itself.
class LoopbackServer::Tls {
public:
    explicit Tls(const std::filesystem::path& pemFile) {
        key = EVP_EC_gen("P-256");
        certificate = X509_new();
        if (!key || !certificate) throw std::runtime_error("cannot make a test key");
        // X.509 numbers its versions from zero, so 2 means version 3, the one that allows the
        // extensions added below.
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        // Valid from an hour ago until a day from now, so a slight clock difference does not make
        // it not yet valid.
        X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer equal to subject, together with signing by its own key, is what makes the
        // certificate self-signed.
        X509_set_issuer_name(certificate, name);
        // Clients match the address they connect to against this entry, so it must agree with the
        // host in Url.
        AddExtension(NID_subject_alt_name, "IP:127.0.0.1");
        AddExtension(NID_basic_constraints, "critical,CA:TRUE");
        // The signature covers the fields set above, so any change to them has to come before
        // this.
        if (!X509_sign(certificate, key, EVP_sha256())) throw std::runtime_error("cannot sign the test certificate");
        FILE* f = std::fopen(pemFile.c_str(), "w");
        if (!f) throw std::runtime_error("cannot write the test certificate");
        PEM_write_X509(f, certificate);
        std::fclose(f);
        context = SSL_CTX_new(TLS_server_method());
        // The context takes its own references to the certificate and key, so the destructor still
        // has to release the ones held here.
        SSL_CTX_use_certificate(context, certificate);
        SSL_CTX_use_PrivateKey(context, key);
    }
    ~Tls() {
        SSL_CTX_free(context);
        X509_free(certificate);
        EVP_PKEY_free(key);
    }

    SSL_CTX* context = nullptr;

private:
    // The certificate is given as both issuer and subject, as it signs itself. X509_add_ext stores
    // a copy, which is why the extension is freed here.
    void AddExtension(int nid, const char* value) {
        X509V3_CTX v3;
        X509V3_set_ctx_nodb(&v3);
        X509V3_set_ctx(&v3, certificate, certificate, nullptr, nullptr, 0);
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &v3, nid, value);
        X509_add_ext(certificate, extension, -1);
        X509_EXTENSION_free(extension);
    }

    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
};

/// One accepted socket, read and written in the clear or through TLS.
class LoopbackServer::Connection {
public:
    Connection(int socket, SSL_CTX* context, const std::atomic<bool>& stopping) : socket(socket), stopping(stopping) {
        // With this receive timeout a blocked read returns every 50 ms, so that loops can notice
        // the stop flag.
        timeval wait{0, kReadWaitMs * 1000};
        setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        if (!context) return;
        ssl = SSL_new(context);
        SSL_set_fd(ssl, socket);
        for (;;) {
            int r = SSL_accept(ssl);
            if (r == 1) break;
            int error = SSL_get_error(ssl, r);
            // A receive timeout shows up as WANT_READ and means trying again, unless the server is
            // stopping; any other error ends the handshake.
            if (error != SSL_ERROR_WANT_READ || stopping) {
                broken = true;  // a client that rejects the certificate ends here
                break;
            }
        }
    }
    // Frees the TLS state but leaves the socket open, as Serve closes it. SSL_free accepts the
    // null of a plain connection.
    ~Connection() { SSL_free(ssl); }

    bool Broken() const { return broken; }

    /// Bytes read; 0 when the peer has closed or the server stops, -1 when nothing came in a short while.
    int Read(char* buffer, int size) {
        if (stopping) return 0;
        if (ssl) {
            int n = SSL_read(ssl, buffer, size);
            if (n > 0) return n;
            return SSL_get_error(ssl, n) == SSL_ERROR_WANT_READ ? -1 : 0;
        }
        ssize_t n = recv(socket, buffer, static_cast<size_t>(size), 0);
        if (n > 0) return static_cast<int>(n);
        // A timeout becomes -1, so the caller tries again; an orderly close and any other error
        // both become 0, which ends its loop.
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? -1 : 0;
    }

    void Write(const std::string& bytes) {
        if (ssl)
            SSL_write(ssl, bytes.data(), static_cast<int>(bytes.size()));
        else
            send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }

private:
    int socket;
    // Refers to the server's own flag, which outlives this object because the server joins its
    // threads before it goes.
    const std::atomic<bool>& stopping;
    SSL* ssl = nullptr;
    bool broken = false;
};

LoopbackServer::LoopbackServer(Handler h, Security security) : handler(std::move(h)) {
    if (security == Security::SelfSignedTls) {
        certificateFile = FreshCertificatePath();
        tls = std::make_unique<Tls>(certificateFile);
    }
    listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // any free port
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 16) != 0)
        throw std::runtime_error("cannot listen on the loopback address");
    // Port 0 let the system choose, so the real number has to be read back for Url to use.
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    // Started last, since the thread uses the listener and the TLS context at once.
    acceptor = std::thread([this] { Accept(); });
}

LoopbackServer::~LoopbackServer() {
    {
        // Under the lock, Accept has either already listed a new socket, which is then shut down
        // here, or sees the flag and returns.
        std::lock_guard lock(mutex);
        stopping = true;
        // Shutdown wakes a blocked read but leaves the descriptor valid; closing it remains the
        // job of the thread that serves it.
        for (int s : openSockets) shutdown(s, SHUT_RDWR);
    }
    acceptor.join();
    // The lock is released by now, because each Serve needs it to finish.
    for (std::thread& t : connections) t.join();
    close(listener);
    if (!certificateFile.empty()) std::filesystem::remove(certificateFile);
}

// The path follows the port directly, so it has to bring its own leading slash.
std::string LoopbackServer::Url(const std::string& path) const {
    return (tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port) + path;
}

std::vector<ReceivedRequest> LoopbackServer::Requests() const {
    std::lock_guard lock(mutex);
    return requests;
}

void LoopbackServer::Accept() {
    for (;;) {
        pollfd waiting{listener, POLLIN, 0};
        // Polls without holding the lock, so connections can record requests and finish in the
        // meantime; the timeout brings the stop flag into view.
        int ready = poll(&waiting, 1, kReadWaitMs);
        std::lock_guard lock(mutex);
        if (stopping) return;
        if (ready <= 0) continue;
        int s = accept(listener, nullptr, nullptr);
        if (s < 0) continue;
        openSockets.push_back(s);
        connections.emplace_back([this, s] { Serve(s); });
    }
}

void LoopbackServer::Serve(int s) {
    Connection connection(s, tls ? tls->context : nullptr, stopping);
    size_t headerEnd = std::string::npos, contentLength = 0;
    std::string received = ReadRequest(connection, headerEnd, contentLength);
    // Without a whole head, as after a refused TLS handshake, nothing is recorded and the handler
    // is not asked.
    if (headerEnd != std::string::npos) {
        ReceivedRequest request = ParseRequest(received, headerEnd, contentLength);
        {
            // Recorded before the reply goes out, so a client that has its answer finds its
            // request in Requests.
            std::lock_guard lock(mutex);
            requests.push_back(request);
        }
        // Runs outside the lock, as a silent reply can last until shutdown, and handlers of
        // several connections may run at once.
        SendReply(connection, handler(request));
    }
    std::lock_guard lock(mutex);
    // Unlisted before closing and under one lock, so the destructor cannot shut down a descriptor
    // number that has since been reused.
    std::erase(openSockets, s);
    close(s);
}

std::string LoopbackServer::ReadRequest(Connection& connection, size_t& headerEnd, size_t& contentLength) {
    std::string received;
    char buffer[4096];
    while (!connection.Broken()) {
        // With the head ending at 100 and a stated length of 23, the request is whole at 100 + 4 +
        // 23 = 127 bytes. Without a stated length the head alone completes it.
        if (headerEnd != std::string::npos && received.size() >= headerEnd + 4 + contentLength) break;
        int n = connection.Read(buffer, sizeof buffer);
        if (n == 0 || received.size() > kMaxRequestBytes) break;
        if (n < 0) continue;
        received.append(buffer, static_cast<size_t>(n));
        // Searches all the bytes so far, so a separator split between two reads is still found.
        if (headerEnd == std::string::npos && (headerEnd = received.find("\r\n\r\n")) != std::string::npos) {
            std::string head = Lower(received.substr(0, headerEnd));
            size_t at = head.find("content-length:");
            // 15 is the length of "content-length:"; stoul skips the space after it and stops at
            // the line end.
            if (at != std::string::npos) contentLength = std::stoul(head.substr(at + 15));
        }
    }
    return received;
}

void LoopbackServer::SendReply(Connection& connection, const Reply& reply) {
    switch (reply.kind) {
        case Reply::Kind::Answer: {
            std::string text = "HTTP/1.1 " + std::to_string(reply.status) + " " + ReasonOf(reply.status) +
                               "\r\nContent-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n";
            for (const auto& [name, value] : reply.headers) text.append(name).append(": ").append(value).append("\r\n");
            text.append("\r\n").append(reply.body);
            connection.Write(text);
            break;
        }
        case Reply::Kind::Garbage: connection.Write("\x16\x03 this is no answer at all\r\n\r\n"); break;
        case Reply::Kind::Silence: {
            char buffer[4096];
            // Discards whatever comes and goes on through read timeouts, holding the connection
            // open until the client leaves or the server stops.
            while (connection.Read(buffer, sizeof buffer) != 0) {
            }
            break;
        }
        // Sends nothing; returning lets Serve close the socket.
        case Reply::Kind::HangUp: break;
    }
}

}  // namespace http_testing
