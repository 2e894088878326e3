/*
 * Counts, forwards and prints log lines under one lock, and can point standard error at nowhere
 * for a while.
 */
#include "engine/platform/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {

namespace {
Log::Listener& TheListener() {
    static Log::Listener listener;
    return listener;
}
LogLevel minimumLevel = LogLevel::Info;
std::atomic<int> errorCount{0};
// Lines may come from a worker thread (a GIF being written) while the game logs its own.
std::recursive_mutex writing;
bool libraryChatter = true;
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(writing);
    if (level == LogLevel::Error) ++errorCount;
    // Called before the level check, so the listener and the error count also get lines that are
    // not printed. The lock is held here, and being recursive it lets a listener log a line of its
    // own.
    if (TheListener()) TheListener()(level, text);
    if (level < minimumLevel) return;
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

Log::Listener Log::SetListener(Listener listener) {
    std::lock_guard lock(writing);
    return std::exchange(TheListener(), std::move(listener));
}
void Log::SetMinimumLevel(LogLevel level) { minimumLevel = level; }
int Log::ErrorCount() { return errorCount.load(); }
void Log::SetLibraryChatter(bool shown) { libraryChatter = shown; }
bool Log::LibraryChatter() { return libraryChatter; }

QuietLibraries::QuietLibraries() {
    if (libraryChatter) return;
    // Text still buffered belongs to the old destination, so it is flushed before the switch.
    std::fflush(stderr);
    int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0) return;
    saved = dup(STDERR_FILENO);
    if (saved >= 0) dup2(nowhere, STDERR_FILENO);
    close(nowhere);
}

QuietLibraries::~QuietLibraries() {
    // Still -1 when nothing was redirected, so there is nothing to put back.
    if (saved < 0) return;
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
}

}  // namespace engine
