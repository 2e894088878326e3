#pragma once

#include <atomic>
#include <functional>
#include <string_view>

#include "publisher/bridges/vanto_kz3_analytics.h"

/// Starts the analytics and crash-reporting service once, as the launch scene opens, and logs the start-up
/// events once it runs. The service's client is native and reached through the bridge.
class AnalyticsServiceManager {
public:
    static constexpr std::string_view kClientClass = "service.analytics.Client";
    static constexpr int kAvailable = 0;
    /// What the status holds until the check answers, and when there is no client to ask.
    static constexpr int kUnavailableOther = -1;

    /// The client's dependency status: 0 available, anything else a reason the service cannot run.
    static inline std::atomic<int> dependencyStatus{kUnavailableOther};
    /// Set once the service has started and collects data. A worker thread sets it, so it may turn true between
    /// two frames.
    static inline std::atomic<bool> serviceInitialized{false};

    /// Checks the client and, when it is available, enables collection. Returns at once; `action` is told whether
    /// the service runs, later, on a worker thread.
    static void Init(std::function<void(bool available)> action);
    /// Logs one event while the service runs; before that, or when it cannot run, the event is dropped.
    static void LogEvent(std::string_view eventName);
    static void LogEvent(std::string_view eventName, const AnalyticsParams& parameters);
};
