// The loyalty service on the desktop. Its session starts when the game gives it a key and the settings accept it;
// opening its loyalty view redeems what the settings list, every time, as a player's redemptions would come back
// from the service. It keeps what the game confirms and reports in the log, without any key or id of the player.
#include <nlohmann/json.hpp>

#include <memory>

#include "engine/platform/log.h"
#include "engine/platform/native_bridge.h"
#include "standins/native_args.h"
#include "standins/stand_ins.h"

namespace standins {

namespace {

using Args = engine::NativeArgs;
using Bridge = engine::NativeBridge;
using engine::NativeValue;

constexpr const char* kClass = "com.vanto.loyalty.VantoLoyaltySDK";

// There is one target for session and redemption messages alike: startSession and
// setRedeemCallback both write it, and the later call wins.
struct State {
    LoyaltySettings settings;
    std::string object, method;
};

}  // namespace

// The settings are copied into the shared state, so the caller's object need not outlive this
// call.
void InstallLoyaltyStandIn(Bridge& bridge, const LoyaltySettings& settings) {
    auto s = std::make_shared<State>();
    s->settings = settings;
    engine::NativeStandIn loyalty;
    loyalty
        .StaticMethod(
            "startSession",
            [s](const Args& a, Bridge& b) {
                // The pair is stored even when the session is then refused or no answer is wanted,
                // so that redemptions have a target without a call of setRedeemCallback.
                s->object = TextArg(a, 3);
                s->method = TextArg(a, 4);
                // The first two arguments are only tested for being present and not empty; what
                // they contain makes no difference.
                bool started = s->settings.sessionAccepted && !TextArg(a, 0).empty() && !TextArg(a, 1).empty();
                // Just the outcome and the third argument are logged. The first two must stay out
                // of the log.
                engine::Log::Info("loyalty stand-in: session {} in {}", started ? "started" : "refused", TextArg(a, 2));
                // The sixth argument says whether the game wants to be told. If it is missing it
                // reads as false, and the session starts or is refused without a message.
                if (BoolArg(a, 5))
                    b.SendMessage(s->object, s->method,
                                  nlohmann::json{{"event", "sessionStarted"}, {"success", started}}.dump());
                return NativeValue();
            })
        .StaticMethod("setRedeemCallback",
                      [s](const Args& a, Bridge&) {
                          // Replaces the pair given to startSession; a later startSession replaces
                          // it in turn.
                          s->object = TextArg(a, 0);
                          s->method = TextArg(a, 1);
                          return NativeValue();
                      })
        .StaticMethod("setViewOrientation", [](const Args&, Bridge&) { return NativeValue(); })
        .StaticMethod("isControlGroup", [s](const Args&, Bridge&) { return NativeValue(s->settings.controlGroup); })
        .StaticMethod("showLoyaltyView",
                      [s](const Args& a, Bridge& b) {
                          engine::Log::Info("loyalty stand-in: the loyalty view opens from {}", TextArg(a, 0));
                          // One message for each redemption, in the order of the settings. Sending
                          // them changes nothing in the state, so the next opening sends the same
                          // ids again, and an empty list sends nothing.
                          for (const LoyaltySettings::Redemption& r : s->settings.redemptions)
                              b.SendMessage(s->object, s->method,
                                            nlohmann::json{{"event", "redeem"},
                                                           {"sku", r.sku},
                                                           {"redemptionId", r.redemptionId},
                                                           {"quantity", r.quantity}}
                                                .dump());
                          return NativeValue();
                      })
        .StaticMethod("showLoyaltyButton", [](const Args&, Bridge&) { return NativeValue(); })
        .StaticMethod("hideLoyaltyButton", [](const Args&, Bridge&) { return NativeValue(); })
        .StaticMethod("trackAction",
                      [](const Args& a, Bridge&) {
                          // Actions end in the log: nothing is stored and no message goes back.
                          engine::Log::Info("loyalty stand-in: action {}", TextArg(a, 0));
                          return NativeValue();
                      })
        .StaticMethod("trackActionWithData",
                      [](const Args& a, Bridge&) {
                          // The data is logged when it is text; data of another kind shows as
                          // empty.
                          engine::Log::Info("loyalty stand-in: action {} {}", TextArg(a, 0), TextArg(a, 1));
                          return NativeValue();
                      })
        .StaticMethod("trackBalance",
                      [](const Args& a, Bridge&) {
                          // The amount must be an int, and anything else is logged as 0. Called
                          // with "coins", 50, some third value and "shop", this logs "balance
                          // coins 50 for shop".
                          const int* amount = a.size() > 1 ? std::get_if<int>(&a[1]) : nullptr;
                          engine::Log::Info("loyalty stand-in: balance {} {} for {}", TextArg(a, 0),
                                            amount ? *amount : 0, TextArg(a, 3));
                          return NativeValue();
                      })
        .StaticMethod("confirmRedemption", [](const Args& a, Bridge&) {
            // The flag comes first and the id second. A missing flag reads as "not granted", and
            // the confirmation does not take the redemption off the list.
            engine::Log::Info("loyalty stand-in: redemption {} confirmed {}", TextArg(a, 1),
                              BoolArg(a, 0) ? "granted" : "not granted");
            return NativeValue();
        });
    bridge.RegisterClass(kClass, std::move(loyalty));
}

}  // namespace standins
