/*
 * Runs web requests on one background thread and hands their answers back to the caller's thread.
 * Send starts the worker on first use and queues a job; the worker turns it into a libcurl
 * transfer, drives all transfers together and puts each outcome in a finished list, from which
 * DeliverResults takes what is due and calls the handlers. The queue, the finished list and the
 * stop flag are shared under one mutex. The round, the pending count and the worker pointer have
 * no lock, so Send, DeliverResults and Pending belong on one thread.
 */
#include "engine/platform/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "engine/platform/log.h"

namespace engine {

namespace {

// Redirects stay on the web: an address from outside must not reach local files or other protocols.
constexpr const char* kProtocols = "http,https";
constexpr long kMaxRedirects = 5;
// A loopback address is never sent through a proxy.
constexpr const char* kNoProxy = "localhost,127.0.0.1,::1";
// How long the worker sleeps when nothing happens; a new request or the shutdown wakes it at once.
constexpr int kIdleWaitMs = 1000;

// libcurl's global set-up must come before any handle is made, and once serves however many Http
// objects there are.
void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsCertificateError(CURLcode code) {
    return code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_CACERT_BADFILE ||
           code == CURLE_SSL_ISSUER_ERROR || code == CURLE_SSL_PINNEDPUBKEYNOTMATCH;
}

}  // namespace

/// The thread that carries out every request, all at once through one libcurl multi handle.
class Http::Worker {
public:
    struct Job {
        HttpRequest request;
        Done done;
        uint64_t round = 0;
    };
    struct Finished {
        Done done;
        HttpResponse response;
        uint64_t round = 0;
    };

    // `thread` is the last member, so everything Run uses has been built by the time it starts.
    Worker() : multi(curl_multi_init()), thread([this] { Run(); }) {}

    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        // Cuts short a sleep in poll. After the join no other thread uses the transfers, which
        // must leave the multi handle before it is cleaned up.
        curl_multi_wakeup(multi);
        thread.join();
        for (auto& [easy, transfer] : transfers) Release(*transfer);
        curl_multi_cleanup(multi);
    }

    void Add(Job job) {
        {
            std::lock_guard lock(mutex);
            incoming.push_back(std::move(job));
        }
        // Of the multi calls here, this is the one libcurl allows while another thread is using
        // the handle. A wake-up sent before the worker reaches its poll is kept, so that poll
        // returns at once.
        curl_multi_wakeup(multi);
    }

    /// Takes the finished requests that were sent in `round` or before.
    void TakeFinished(uint64_t round, std::vector<Finished>& out) {
        std::lock_guard lock(mutex);
        // Keeps the order of finishing on both sides: with rounds 3, 5, 4 and `round` 4, the first
        // and last are taken and 5 stays.
        auto later = std::stable_partition(finished.begin(), finished.end(),
                                           [round](const Finished& f) { return f.round <= round; });
        out.assign(std::make_move_iterator(finished.begin()), std::make_move_iterator(later));
        finished.erase(finished.begin(), later);
    }

private:
    struct Transfer {
        Job job;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::string answer;
        bool tooLong = false;
        char errorText[CURL_ERROR_SIZE] = {};
    };

    static size_t Receive(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t bytes = size * count;
        // Checked before appending, so the stored answer never passes the limit: with 8 bytes held
        // and a limit of 10, a block of 3 is refused whole and a block of 2 fits.
        if (t->answer.size() + bytes > t->job.request.maxAnswerBytes) {
            t->tooLong = true;
            return 0;  // libcurl ends the transfer with a write error
        }
        t->answer.append(data, bytes);
        return bytes;
    }

    void Run() {
        std::vector<Job> arrived;
        for (;;) {
            {
                std::lock_guard lock(mutex);
                if (stopping) return;
                arrived.swap(incoming);
            }
            // Started outside the lock, because Start may call Complete, which takes the same
            // non-recursive mutex.
            for (Job& job : arrived) Start(std::move(job));
            arrived.clear();
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                // Finish frees the easy handle, which makes `message` invalid, so the handle and
                // the result are passed on by value.
                if (message->msg == CURLMSG_DONE) Finish(message->easy_handle, message->data.result);
            }
            curl_multi_poll(multi, nullptr, 0, kIdleWaitMs, nullptr);
        }
    }

    void Start(Job job) {
        // On the heap, since libcurl keeps plain pointers to the error buffer and the transfer
        // itself; moving the unique_ptr into the map leaves them valid.
        auto t = std::make_unique<Transfer>();
        t->job = std::move(job);
        const HttpRequest& r = t->job.request;
        t->easy = curl_easy_init();
        if (!t->easy) {
            Complete(*t, {HttpOutcome::Failed, 0, {}, "the request could not be made"});
            return;
        }
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, kProtocols);
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl_easy_setopt(e, CURLOPT_NOPROXY, kNoProxy);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!r.trustedCertificates.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, r.trustedCertificates.c_str());
        // Zero would mean no time-out to libcurl, so 0.0005 seconds, cut to 0 milliseconds,
        // becomes 1.
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(r.timeoutSeconds * 1000.0f)));
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::Receive);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        if (r.method == HttpMethod::Post) {
            // The size goes first because COPYPOSTFIELDS copies that many bytes at once; without
            // it the copy would stop at the first zero byte.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
        }
        for (const auto& [name, value] : r.headers) {
            std::string line = name;
            line += ": ";
            line += value;
            t->headers = curl_slist_append(t->headers, line.c_str());
        }
        if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
        curl_multi_add_handle(multi, e);
        transfers.emplace(e, std::move(t));
    }

    void Finish(CURL* easy, CURLcode code) {
        auto it = transfers.find(easy);
        if (it == transfers.end()) return;
        std::unique_ptr<Transfer> t = std::move(it->second);
        transfers.erase(it);
        HttpResponse response;
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            response.outcome = HttpOutcome::Answered;
            response.status = static_cast<int>(status);
            response.body = std::move(t->answer);
        } else {
            response.outcome = code == CURLE_OPERATION_TIMEDOUT ? HttpOutcome::TimedOut
                               : IsCertificateError(code)       ? HttpOutcome::CertificateRejected
                                                                : HttpOutcome::Failed;
            // An answer that is too long reaches libcurl as a mere write error, so the flag
            // supplies the real reason.
            response.error = t->tooLong
                                 ? fmt::format("the answer is longer than {} bytes", t->job.request.maxAnswerBytes)
                             : t->errorText[0] ? std::string(t->errorText)
                                               : std::string(curl_easy_strerror(code));
        }
        Release(*t);
        Complete(*t, std::move(response));
    }

    // The order matters: out of the multi handle, then cleaned up, and only then is the header
    // list freed, which the easy handle used without copying.
    void Release(Transfer& t) {
        if (t.easy) {
            curl_multi_remove_handle(multi, t.easy);
            curl_easy_cleanup(t.easy);
        }
        curl_slist_free_all(t.headers);
        t.easy = nullptr;
        t.headers = nullptr;
    }

    void Complete(Transfer& t, HttpResponse response) {
        std::lock_guard lock(mutex);
        finished.push_back({std::move(t.job.done), std::move(response), t.job.round});
    }

    CURLM* multi;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;  ///< Only the worker thread touches these.
    std::mutex mutex;                                      ///< Guards the three below.
    std::vector<Job> incoming;
    std::vector<Finished> finished;
    bool stopping = false;
    std::thread thread;
};

Http::Http() = default;
Http::~Http() = default;

void Http::Send(HttpRequest request, Done done) {
    if (!worker) {
        InitialiseCurlOnce();
        worker = std::make_unique<Worker>();
    }
    ++pending;
    worker->Add({std::move(request), std::move(done), round});
}

void Http::DeliverResults() {
    // Whatever is sent from here on, by a handler below included, waits for the next call.
    uint64_t thisRound = round++;
    if (!worker || pending == 0) return;
    std::vector<Worker::Finished> due;
    worker->TakeFinished(thisRound, due);
    for (Worker::Finished& f : due) {
        // Counted off before the handler runs, so a handler that reads Pending no longer finds its
        // own request there; a request with an empty handler is counted off too.
        --pending;
        if (!f.done) continue;
        try {
            f.done(f.response);
        } catch (const std::exception& e) {
            Log::Error("Http -> the handler of an answer failed: {}", e.what());
        }
    }
}

size_t Http::Pending() const { return pending; }

}  // namespace engine
