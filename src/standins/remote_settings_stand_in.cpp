// The engine's remote settings on the desktop: the values the settings file names, handed over in a later frame
// whenever the game asks for them. Nothing is fetched from anywhere.
#include <nlohmann/json.hpp>

#include <map>
#include <string>

#include "engine/platform/native_bridge.h"
#include "standins/stand_ins.h"

namespace standins {

namespace {
constexpr const char* kClass = "platform.RemoteSettings";
}

void InstallRemoteSettingsStandIn(engine::NativeBridge& bridge, const StandInSettings& settings) {
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, value] : settings.remoteSettings) values[key] = value;
    engine::NativeStandIn remote;
    remote.StaticMethod("fetch", [text = values.dump()](const engine::NativeArgs& args, engine::NativeBridge& b) {
        const std::string* object = !args.empty() ? std::get_if<std::string>(&args[0]) : nullptr;
        const std::string* method = args.size() > 1 ? std::get_if<std::string>(&args[1]) : nullptr;
        if (object && method) b.SendMessage(*object, *method, text);
        return engine::NativeValue();
    });
    bridge.RegisterClass(kClass, std::move(remote));
}

}  // namespace standins
