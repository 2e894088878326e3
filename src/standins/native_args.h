#pragma once

#include <string>
#include <variant>

#include "engine/platform/native_bridge.h"

namespace standins {

/// The argument at `i` of a native call as text or a flag; missing or of another kind, empty or false.
inline std::string TextArg(const engine::NativeArgs& args, size_t i) {
    const std::string* s = i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
    return s ? *s : std::string();
}
inline bool BoolArg(const engine::NativeArgs& args, size_t i) {
    const bool* b = i < args.size() ? std::get_if<bool>(&args[i]) : nullptr;
    return b && *b;
}

}  // namespace standins
