/*
 * Sends events and advert revenue to the native analytics class as static calls with text
 * arguments. VantoKz3Analytics turns parameters into JSON and hands them to
 * VantoKz3AnalyticsForAndroid, while TrackAdRevenue makes its native call directly. Both ways end
 * in Call.
 */
#include "publisher/bridges/vanto_kz3_analytics.h"

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/platform/native_bridge.h"

namespace {

void Call(std::string_view method, const engine::NativeArgs& args) {
    // Without an engine the event is dropped, not kept for later.
    if (!engine::Engine::Exists()) return;
    engine::Engine::Instance().Bridge().CallStatic(VantoKz3AnalyticsForAndroid::kClassName, method, args);
}

}  // namespace

void VantoKz3AnalyticsForAndroid::trackEvent(std::string_view eventId) { Call("trackEvent", {std::string(eventId)}); }

void VantoKz3AnalyticsForAndroid::trackEvent(std::string_view eventId, const std::string& json) {
    Call("trackEvent", {std::string(eventId), json});
}

void VantoKz3AnalyticsForAndroid::trackUAEvent(std::string_view eventId, const std::string& json) {
    Call("trackUAEvent", {std::string(eventId), json});
}

std::string VantoKz3Analytics::ToJson(const AnalyticsParams& map) {
    VantoJSONObject::Map object;
    for (const auto& [name, value] : map) object.Set(name, value);
    return VantoJSONObject::Serialize(VantoJSONObject::Value(std::move(object)));
}

void VantoKz3Analytics::TrackEvent(std::string_view eventId) { VantoKz3AnalyticsForAndroid::trackEvent(eventId); }

void VantoKz3Analytics::TrackEvent(std::string_view eventId, const AnalyticsParams& map) {
    VantoKz3AnalyticsForAndroid::trackEvent(eventId, ToJson(map));
}

void VantoKz3Analytics::TrackEvent(std::string_view eventId, const VantoJSONObject::Map& map) {
    // Copied, because the map belongs to the caller; ToJson can move the one it built itself.
    VantoKz3AnalyticsForAndroid::trackEvent(eventId, VantoJSONObject::Serialize(VantoJSONObject::Value(map)));
}

void VantoKz3Analytics::TrackUAEvent(std::string_view eventId, const AnalyticsParams& map) {
    VantoKz3AnalyticsForAndroid::trackUAEvent(eventId, ToJson(map));
}

namespace {

// Locale-free and exact enough to round-trip: revenues are tiny fractions of a cent.
std::string RevenueText(double revenue) { return fmt::format("{}", revenue); }

}  // namespace

std::string VantoKz3AdRevenue::ToString() const {
    VantoJSONObject::Map map;
    map.Set("source", source);
    // Written as text, not as a JSON number: 0.0025 gives "0.0025", and smaller values take
    // exponent form, 0.000012 giving "1.2e-05".
    map.Set("revenue", RevenueText(revenue));
    map.Set("currency", currency);
    map.Set("network_name", networkName);
    map.Set("unit_id", unitId);
    map.Set("placement_id", placementd);
    return VantoJSONObject::Serialize(VantoJSONObject::Value(std::move(map)));
}

void VantoKz3Analytics::TrackAdRevenue(const VantoKz3AdRevenue& r) {
    // The arguments count by position, and currency stands before revenue here, unlike in
    // ToString. All are texts, so a swapped pair would still compile.
    Call("trackAdRevenue",
         {r.source, r.currency, RevenueText(r.revenue), r.networkName, r.unitId, r.placementd, std::string()});
}
