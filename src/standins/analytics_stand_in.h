#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "standins/stand_in_settings.h"

namespace engine {
class NativeBridge;
}

namespace standins {

/// Stands in for the publisher's analytics class, the engine's analytics service and the client of the analytics
/// and crash-reporting service, which is always available here. It sends nothing anywhere:
/// it keeps every event it is given, in order, for tests and the log, and answers online parameters from the
/// settings.
class AnalyticsStandIn {
public:
    static constexpr std::string_view kPublisherClass = "com.vanto.sdk.VantoAnalytics";
    static constexpr std::string_view kEngineClass = "engine.Analytics";
    static constexpr std::string_view kServiceClass = "service.analytics.Client";

    struct Event {
        std::string method;      ///< "trackEvent", "trackUAEvent", "customEvent" or "logEvent".
        std::string id;          ///< The event id or name.
        std::string parameters;  ///< The JSON text as sent; empty when none was.
        bool operator==(const Event&) const = default;
    };

    /// Answers for the three classes on `bridge` from now on; the record is shared with the bridge's rows.
    static std::shared_ptr<AnalyticsStandIn> Install(engine::NativeBridge& bridge, const StandInSettings& settings);

    const std::vector<Event>& Events() const { return events; }
    /// The events sent under one id, in order.
    std::vector<Event> EventsWithId(std::string_view id) const;
    void Clear() { events.clear(); }

private:
    void Record(std::string_view method, std::string id, std::string parameters);

    std::vector<Event> events;
    StandInSettings settings;
};

}  // namespace standins
