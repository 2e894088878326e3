#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/platform/log.h"

namespace fuzz {

/// The bytes as text, without a copy.
inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

/// Nothing reaches the log: damaged input is warned about, or even logged as an error, on every run, and the
/// fuzzing engine runs thousands a second. Crashes and sanitizer reports still print.
inline void QuietLog() {
    engine::Log::SetMinimumLevel(static_cast<engine::LogLevel>(int(engine::LogLevel::Error) + 1));
}

/// A broken promise of the code under test: the fuzzing engine keeps the input that did it.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

}  // namespace fuzz
