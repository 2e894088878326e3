#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "publisher/net/vanto_json_object.h"

/// Text parameters of an analytics event, passed on in this order.
using AnalyticsParams = std::vector<std::pair<std::string, std::string>>;

/// The native analytics class of the publisher's game SDK. Each operation is one native call; without the class
/// the call is skipped with a warning.
class VantoKz3AnalyticsForAndroid {
public:
    static constexpr std::string_view kClassName = "com.vanto.sdk.VantoAnalytics";

    static void trackEvent(std::string_view eventId);
    static void trackEvent(std::string_view eventId, const std::string& json);
    static void trackUAEvent(std::string_view eventId, const std::string& json);
};

/// One paid advert impression, as the publisher's analytics takes it.
struct VantoKz3AdRevenue {
    static constexpr std::string_view Source_Applovin_MAX = "applovin";
    static constexpr std::string_view Source_AdMob = "admob";

    std::string source;
    double revenue = 0.0;
    std::string currency, networkName, unitId, placementd;

    std::string ToString() const;
};

/// Sends events to the publisher's analytics, their parameters written as one JSON object.
class VantoKz3Analytics {
public:
    static void TrackEvent(std::string_view eventId);
    static void TrackEvent(std::string_view eventId, const AnalyticsParams& map);
    static void TrackEvent(std::string_view eventId, const VantoJSONObject::Map& map);
    /// An attribution event.
    static void TrackUAEvent(std::string_view eventId, const AnalyticsParams& map);

    /// Seven texts: source, currency, the revenue with a point as decimal separator, network, unit, placement and
    /// an empty one.
    static void TrackAdRevenue(const VantoKz3AdRevenue& record);

    /// The parameters as a JSON object of strings; a name given twice keeps its first place and its last value.
    static std::string ToJson(const AnalyticsParams& map);
};
