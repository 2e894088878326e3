// The anti-addiction SDK on the desktop: it starts, certifies every account as a player of age, and accepts every
// report of play going online or offline. It sends no play-time notice of its own.
#include <nlohmann/json.hpp>

#include "engine/platform/native_bridge.h"
#include "standins/native_args.h"
#include "standins/stand_ins.h"

namespace standins {

namespace {

using Args = engine::NativeArgs;
using Bridge = engine::NativeBridge;
using engine::NativeValue;

constexpr const char* kClass = "com.vanto.anti.OrbisVantoAntiAddiction";

/// Answers to the object and method named by the call's last two arguments.
void Answer(Bridge& bridge, const Args& args, const nlohmann::json& message) {
    if (args.size() < 2) return;
    bridge.SendMessage(TextArg(args, args.size() - 2), TextArg(args, args.size() - 1), message.dump());
}

}  // namespace

void InstallAntiAddictionStandIn(Bridge& bridge) {
    engine::NativeStandIn sdk;
    sdk.StaticMethod("OrbisInit",
                     [](const Args& a, Bridge& b) {
                         Answer(b, a, {{"result_type", 8001}, {"state", true}, {"content", "ok"}});
                         return NativeValue();
                     })
        .StaticMethod("OrbisVerifyCertificationInfo",
                      [](const Args& a, Bridge& b) {
                          Answer(b, a, {{"result_type", 8003}, {"event_action", 0}});
                          return NativeValue();
                      })
        .StaticMethod("OrbisOnline",
                      [](const Args& a, Bridge& b) {
                          Answer(b, a, {{"result_type", 8006}, {"state", true}, {"content", "online"}});
                          return NativeValue();
                      })
        .StaticMethod("OrbisOffline",
                      [](const Args& a, Bridge& b) {
                          Answer(b, a, {{"result_type", 8006}, {"state", true}, {"content", "offline"}});
                          return NativeValue();
                      })
        .StaticMethod("OrbisIsGuestUser", [](const Args&, Bridge&) { return NativeValue(false); })
        .StaticMethod("OrbisGetAge", [](const Args&, Bridge&) { return NativeValue(30); });
    bridge.RegisterClass(kClass, std::move(sdk));
}

}  // namespace standins
