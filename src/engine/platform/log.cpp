#include "engine/platform/log.h"

#include <cstdio>
#include <utility>

namespace engine {

namespace {
Log::Listener& TheListener() {
    static Log::Listener listener;
    return listener;
}
LogLevel minimumLevel = LogLevel::Info;
int errorCount = 0;
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) ++errorCount;
    if (TheListener()) TheListener()(level, text);
    if (level < minimumLevel) return;
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

Log::Listener Log::SetListener(Listener listener) { return std::exchange(TheListener(), std::move(listener)); }
void Log::SetMinimumLevel(LogLevel level) { minimumLevel = level; }
int Log::ErrorCount() { return errorCount; }

}  // namespace engine
