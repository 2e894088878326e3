// The social community service on the desktop. Once its callbacks are registered it becomes available; it logs the
// player in as the settings say; opening its community view dispatches the settings' rewards and follows the
// settings' deep link, every time, as the service would tell the game again after a restart.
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

constexpr const char* kClass = "com.vanto.community.VantoCommunitySDK";

// Shared by the handlers below, which keep it alive after the install function returns. `object`
// and `method` stay empty until registerCallbacks names them.
struct State {
    CommunitySettings settings;
    std::string object, method;
    bool loggedIn = false;
    bool configured = false;
};

// Every event of this service goes through here, to the pair registered last.
void Send(State& s, Bridge& b, const nlohmann::json& message) { b.SendMessage(s.object, s.method, message.dump()); }

}  // namespace

// The game should call configure before registerCallbacks: the availability message is worked out
// at the moment of registration, and configure itself sends nothing. After a later configure,
// isEnabled gives the new answer.
void InstallCommunityStandIn(Bridge& bridge, const CommunitySettings& settings) {
    auto s = std::make_shared<State>();
    s->settings = settings;
    engine::NativeStandIn community;
    community
        .StaticMethod("configure",
                      [s](const Args& a, Bridge&) {
                          // Both of the first two arguments must be text that is not empty. Each
                          // call decides anew, so a later one with an empty argument takes the
                          // configuration back.
                          s->configured = !TextArg(a, 0).empty() && !TextArg(a, 1).empty();
                          return NativeValue();
                      })
        .StaticMethod("isEnabled",
                      [s](const Args&, Bridge&) { return NativeValue(s->settings.enabled && s->configured); })
        .StaticMethod("registerCallbacks",
                      [s](const Args& a, Bridge& b) {
                          // The pair is stored before the message goes out, since Send reads its
                          // target from the state.
                          s->object = TextArg(a, 0);
                          s->method = TextArg(a, 1);
                          Send(*s, b, {{"event", "availability"}, {"available", s->settings.enabled && s->configured}});
                          return NativeValue();
                      })
        .StaticMethod("isLoggedIn", [s](const Args&, Bridge&) { return NativeValue(s->loggedIn); })
        .StaticMethod("loginWithGameUser",
                      [s](const Args& a, Bridge& b) {
                          // The result replaces the earlier one, so a refused login also ends a
                          // login that had been accepted. An empty or missing first argument is
                          // refused whatever the settings say.
                          s->loggedIn = s->settings.loginAccepted && !TextArg(a, 0).empty();
                          if (s->loggedIn)
                              Send(*s, b, {{"event", "login"}, {"userId", s->settings.userId}});
                          else
                              Send(*s, b, {{"event", "loginError"}, {"code", 401}, {"description", "login refused"}});
                          return NativeValue();
                      })
        .StaticMethod("isCommunityViewShowing", [](const Args&, Bridge&) { return NativeValue(false); })
        .StaticMethod("showCommunityView",
                      [s](const Args&, Bridge& b) {
                          // The whole visit plays out within this call. With two dispatches and a
                          // deep link, five messages go out in order: viewAppeared, rewards,
                          // rewards, viewDisappeared, deepLink.
                          engine::Log::Info("community stand-in: the community view opens");
                          Send(*s, b, {{"event", "viewAppeared"}});
                          for (const CommunitySettings::Dispatch& d : s->settings.dispatches) {
                              // Built anew for each dispatch, so rewards do not run over into the
                              // next message. A dispatch without rewards still sends its id with
                              // an empty list.
                              nlohmann::json items = nlohmann::json::array();
                              for (const CommunitySettings::Reward& r : d.rewards)
                                  items.push_back({{"name", r.name}, {"typeId", r.typeId}, {"value", r.value}});
                              Send(*s, b, {{"event", "rewards"}, {"dispatchId", d.id}, {"items", items}});
                          }
                          // The view is reported gone before the link is sent, so the game does
                          // not get the link while it believes the view is open.
                          Send(*s, b, {{"event", "viewDisappeared"}});
                          if (!s->settings.deepLink.empty())
                              Send(*s, b, {{"event", "deepLink"}, {"link", s->settings.deepLink}});
                          return NativeValue();
                      })
        .StaticMethod("setNotificationEnabled", [](const Args&, Bridge&) { return NativeValue(); })
        .StaticMethod("showNotification", [s](const Args& a, Bridge& b) {
            // The id goes back as text; an id of another kind comes back empty.
            Send(*s, b, {{"event", "notificationState"}, {"id", TextArg(a, 0)}, {"state", "shown"}});
            return NativeValue();
        });
    bridge.RegisterClass(kClass, std::move(community));
}

}  // namespace standins
