/*
 * Registers three classes on the bridge whose handlers share one object: event calls are logged
 * and appended to its list, parameter lookups are answered from its own copy of the settings, and
 * the other calls return fixed values. The handlers hold shared pointers to that object, so it
 * lives on with them even if the caller drops the returned one.
 */
#include "standins/analytics_stand_in.h"

#include <cctype>

#include "engine/platform/log.h"
#include "engine/platform/native_bridge.h"

namespace standins {

namespace {

std::string TextAt(const engine::NativeArgs& args, size_t i) {
    // A missing argument and one of another type both end as empty text.
    const std::string* s = i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
    return s ? *s : std::string();
}

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values other than EOF, which a plain char may hold
    // for non-ASCII bytes, hence the cast.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::shared_ptr<AnalyticsStandIn> AnalyticsStandIn::Install(engine::NativeBridge& bridge,
                                                            const StandInSettings& settings) {
    auto self = std::make_shared<AnalyticsStandIn>();
    self->settings = settings;
    // The handler keeps only the pointer to the name, so pass text that outlives it, such as a
    // literal.
    auto recorder = [self](const char* method) {
        return [self, method](const engine::NativeArgs& args, engine::NativeBridge&) {
            self->Record(method, TextAt(args, 0), TextAt(args, 1));
            return engine::NativeValue();
        };
    };
    engine::NativeStandIn publisher;
    publisher.StaticMethod("trackEvent", recorder("trackEvent"))
        .StaticMethod("trackUAEvent", recorder("trackUAEvent"))
        .StaticMethod(
            "getStringParams",
            [self](const engine::NativeArgs& args, engine::NativeBridge&) {
                auto it = self->settings.onlineParameters.find(TextAt(args, 0));
                // A key set to empty text still counts as found; the caller's default is for
                // absent keys.
                return engine::NativeValue(it != self->settings.onlineParameters.end() ? it->second : TextAt(args, 1));
            })
        .StaticMethod("getBoolParams", [self](const engine::NativeArgs& args, engine::NativeBridge&) {
            const bool* fallback = args.size() > 1 ? std::get_if<bool>(&args[1]) : nullptr;
            auto it = self->settings.onlineParameters.find(TextAt(args, 0));
            // "On" is lowered to "on" and gives true; "1" or an absent key matches neither pair
            // and gives the caller's default, or false without a boolean one.
            std::string value = it != self->settings.onlineParameters.end() ? Lower(it->second) : "";
            if (value == "true" || value == "on") return engine::NativeValue(true);
            if (value == "false" || value == "off") return engine::NativeValue(false);
            return engine::NativeValue(fallback && *fallback);
        });
    bridge.RegisterClass(std::string(kPublisherClass), std::move(publisher));
    engine::NativeStandIn engineAnalytics;
    engineAnalytics.StaticMethod("customEvent", recorder("customEvent"));
    bridge.RegisterClass(std::string(kEngineClass), std::move(engineAnalytics));
    engine::NativeStandIn service;
    auto nothing = [](const engine::NativeArgs&, engine::NativeBridge&) { return engine::NativeValue(); };
    service.StaticMethod("checkAndFixDependencies", [](const engine::NativeArgs&, engine::NativeBridge&) {
        return engine::NativeValue(0);  // available
    });
    service.StaticMethod("getDefaultInstance", nothing)
        .StaticMethod("setAnalyticsCollectionEnabled", nothing)
        .StaticMethod("logEvent", recorder("logEvent"));
    bridge.RegisterClass(std::string(kServiceClass), std::move(service));
    return self;
}

void AnalyticsStandIn::Record(std::string_view method, std::string id, std::string parameters) {
    // Logged first, since the next line moves both strings away.
    engine::Log::Info("[analytics stand-in] {} {} {}", method, id, parameters);
    events.push_back({std::string(method), std::move(id), std::move(parameters)});
}

std::vector<AnalyticsStandIn::Event> AnalyticsStandIn::EventsWithId(std::string_view id) const {
    std::vector<Event> found;
    for (const Event& e : events)
        if (e.id == id) found.push_back(e);
    return found;
}

}  // namespace standins
