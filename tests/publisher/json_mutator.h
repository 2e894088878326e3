#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace publisher_testing {

/// Turns well-formed JSON into the broken, truncated, spliced and over-nested text that a native SDK or a web
/// service could send, the same sequence for the same seed on every machine.
class JsonMutator {
public:
    JsonMutator(std::vector<std::string> seeds, uint64_t seed) : seeds(std::move(seeds)), state(seed) {}

    /// One to eight mutations of a seed text, at most `kMaxLength` bytes.
    std::string Next() {
        std::string text = seeds[Below(seeds.size())];
        for (size_t n = 1 + Below(8); n > 0; --n) Mutate(text);
        if (text.size() > kMaxLength) text.resize(kMaxLength);
        return text;
    }

    static constexpr size_t kMaxLength = 16 * 1024;

private:
    // splitmix64: fully specified, unlike the standard library's distributions.
    uint64_t Random() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(Random() % n); }

    void Mutate(std::string& text) {
        static constexpr std::string_view kBytes = "{}[],:\"\\/u0123456789abcdefABCDEF.-+eE tfnrl\t\n";
        static constexpr std::string_view kWords[] = {
            "true", "false", "null",    "\\u", "\\ud83d", "\\ude00",  "\\u00e9",
            "[",    "]",     "{\"a\":", "}",   "1e5",     "-",        "1.5e2",
            "\"",   "\\",    ":",       "::",  "[1:2]",   "{\"\":1}", "9223372036854775808",
        };
        size_t at = Below(text.size() + 1);
        switch (Below(9)) {
            case 0:
                if (!text.empty()) text[Below(text.size())] ^= static_cast<char>(1u << Below(8));
                break;
            case 1:
                if (!text.empty()) text[Below(text.size())] = kBytes[Below(kBytes.size())];
                break;
            case 2: text.insert(at, 1, kBytes[Below(kBytes.size())]); break;
            case 3: text.erase(at, Below(16)); break;
            case 4: text.insert(at, text.substr(Below(text.size() + 1), Below(32))); break;
            case 5: {
                const std::string& other = seeds[Below(seeds.size())];
                text.insert(at, other.substr(Below(other.size() + 1), Below(64)));
                break;
            }
            case 6: text.resize(at); break;
            case 7: text.insert(at, kWords[Below(std::size(kWords))]); break;
            default: {
                // Deep enough, now and then, to pass any sane nesting limit.
                size_t depth = Below(4) == 0 ? 300 + Below(700) : 1 + Below(8);
                bool object = Below(2) == 0;
                std::string open, close;
                for (size_t i = 0; i < depth; ++i) {
                    open += object ? "{\"k\":" : "[";
                    close += object ? "}" : "]";
                }
                text = open + text + close;
                break;
            }
        }
    }

    std::vector<std::string> seeds;
    uint64_t state;
};

/// Ends the process, naming the input, if a whole run of inputs takes far longer than it should: only a reader
/// that loops for ever gets there.
class HangWatch {
public:
    HangWatch(std::chrono::seconds limit, const char* what) : limit(limit), what(what), thread([this] { Watch(); }) {}
    ~HangWatch() {
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        wake.notify_all();
        thread.join();
    }
    std::atomic<int> current{-1};

private:
    void Watch() {
        std::unique_lock lock(mutex);
        if (!wake.wait_for(lock, limit, [this] { return done; })) {
            std::fprintf(stderr, "%s hangs on mutated input %d\n", what, current.load());
            std::abort();
        }
    }
    std::chrono::seconds limit;
    const char* what;
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    std::thread thread;
};

}  // namespace publisher_testing
