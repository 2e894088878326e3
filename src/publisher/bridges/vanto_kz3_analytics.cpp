#include "publisher/bridges/vanto_kz3_analytics.h"

#include "engine/engine.h"
#include "engine/platform/native_bridge.h"

namespace {

void Call(std::string_view method, engine::NativeArgs args) {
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
    VantoKz3AnalyticsForAndroid::trackEvent(eventId, VantoJSONObject::Serialize(VantoJSONObject::Value(map)));
}

void VantoKz3Analytics::TrackUAEvent(std::string_view eventId, const AnalyticsParams& map) {
    VantoKz3AnalyticsForAndroid::trackUAEvent(eventId, ToJson(map));
}
