/*
 * Forwards static calls to the engine's native bridge and reads the answers as text or boolean.
 */
#include "publisher/bridges/vanto_kz3_native.h"

#include "engine/engine.h"

engine::NativeValue CallNative(std::string_view className, std::string_view method, const engine::NativeArgs& args) {
    // Checked before Instance is used, so callers need no engine check of their own.
    if (!engine::Engine::Exists()) return {};
    return engine::Engine::Instance().Bridge().CallStatic(className, method, args);
}

std::string NativeText(std::string_view className, std::string_view method, const engine::NativeArgs& args) {
    return CallNative(className, method, args).AsString();
}

bool NativeBool(std::string_view className, std::string_view method, const engine::NativeArgs& args) {
    return CallNative(className, method, args).AsBool();
}
