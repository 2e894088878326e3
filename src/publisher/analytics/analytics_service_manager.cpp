#include "publisher/analytics/analytics_service_manager.h"

#include <thread>

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/platform/native_bridge.h"

namespace {

engine::NativeValue CallClient(std::string_view method, const engine::NativeArgs& args = {}) {
    if (!engine::Engine::Exists()) return {};
    return engine::Engine::Instance().Bridge().CallStatic(AnalyticsServiceManager::kClientClass, method, args);
}

}  // namespace

void AnalyticsServiceManager::Init(std::function<void(bool available)> action) {
    serviceInitialized = false;
    dependencyStatus = kUnavailableOther;
    // The native calls are made here, on the main thread; the worker only publishes the outcome.
    int status = CallClient("checkAndFixDependencies").AsInt(kUnavailableOther);
    bool available = status == kAvailable;
    if (available) {
        CallClient("getDefaultInstance");
        engine::Log::Info("Enabling data collection.");
        CallClient("setAnalyticsCollectionEnabled", {true});
    } else {
        // A warning, not an error: a missing outside service is no fault of the game, which plays on without it.
        engine::Log::Warning("Could not resolve all analytics service dependencies: status {}", status);
    }
    std::thread([status, available, action = std::move(action)] {
        dependencyStatus = status;
        if (available) serviceInitialized = true;
        if (action) action(available);
    }).detach();
}

void AnalyticsServiceManager::LogEvent(std::string_view eventName) {
    if (serviceInitialized) CallClient("logEvent", {std::string(eventName)});
}

void AnalyticsServiceManager::LogEvent(std::string_view eventName, const AnalyticsParams& parameters) {
    if (serviceInitialized) CallClient("logEvent", {std::string(eventName), VantoKz3Analytics::ToJson(parameters)});
}
