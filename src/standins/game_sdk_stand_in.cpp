// The publisher's game SDK on the desktop: it starts, reports its channel and a device, keeps the consent flags it
// is given and answers logins with a local player. It sends nothing anywhere.
#include <fmt/format.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/platform/log.h"
#include "engine/platform/native_bridge.h"
#include "standins/stand_ins.h"

namespace standins {

namespace {

constexpr const char* kGameSdk = "com.vanto.sdk.VantoGameSDK";
constexpr const char* kGameUtils = "com.vanto.sdk.VantoGameUtils";
constexpr const char* kUserCenter = "com.vanto.sdk.VantoUserCenter";
constexpr const char* kVersion = "1.0.0";
constexpr const char* kDeviceId = "desktop-device";
// The `code` of the exit, login and logout answers.
constexpr int kSuccess = 1;
// These go into `resulType`, which tells the three answers apart when they reach the same object
// and method.
constexpr int kExit = 3000, kLogin = 3001, kLogout = 3002;

using Args = engine::NativeArgs;
using Bridge = engine::NativeBridge;
using engine::NativeValue;

std::string TextAt(const Args& args, size_t i) {
    const std::string* s = i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
    return s ? *s : std::string();
}

// Only a real bool counts: an int 1 reads as false, as does a missing argument.
bool BoolAt(const Args& args, size_t i) {
    const bool* b = i < args.size() ? std::get_if<bool>(&args[i]) : nullptr;
    return b && *b;
}

/// The answer goes to the object and method the call names, in a later frame.
void Answer(Bridge& bridge, const Args& args, size_t objectAt, const std::string& json) {
    // The method name must directly follow the object name. If either is missing, empty or not
    // text, the call goes unanswered.
    std::string object = TextAt(args, objectAt), method = TextAt(args, objectAt + 1);
    if (object.empty() || method.empty()) return;
    bridge.SendMessage(object, method, json);
}

// One instance serves two classes: the game SDK reads and writes the three consent flags, the user
// center `loggedIn`.
struct Flags {
    bool underAge = false, consent = false, doNotSell = false, loggedIn = false;
};

// For calls that the game may make but that have no effect here; a handler is registered all the
// same, and it returns an empty value.
auto Nothing() {
    return [](const Args&, Bridge&) { return NativeValue(); };
}

// The value is fixed when the handler is made, at install time. It suits constants and settings,
// but not state that changes later, such as `loggedIn`, which needs a handler that reads the flags
// on each call.
auto Answers(NativeValue value) {
    return [value = std::move(value)](const Args&, Bridge&) { return value; };
}

/// The consent flags the launch hands over: each has a setter and a getter named after it.
void AddFlag(engine::NativeStandIn& sdk, const std::string& name, const std::shared_ptr<Flags>& flags,
             bool Flags::*flag) {
    // The name "UserConsent" gives "setUserConsent" and "getUserConsent". The member pointer tells
    // both handlers which field of the shared flags they work on, and a setter called without a
    // bool writes false.
    sdk.StaticMethod("set" + name,
                     [flags, flag](const Args& a, Bridge&) {
                         (*flags).*flag = BoolAt(a, 0);
                         return NativeValue();
                     })
        .StaticMethod("get" + name, [flags, flag](const Args&, Bridge&) { return NativeValue((*flags).*flag); });
}

engine::NativeStandIn GameSdk(const std::shared_ptr<Flags>& flags) {
    engine::NativeStandIn sdk;
    sdk.StaticMethod("initWithConfig",
                     [](const Args&, Bridge&) {
                         engine::Log::Info("[game SDK stand-in] started");
                         return NativeValue();
                     })
        .StaticMethod("getSDKVersion", Answers(NativeValue(kVersion)));
    AddFlag(sdk, "TagForUnderAgeOfConsent", flags, &Flags::underAge);
    AddFlag(sdk, "UserConsent", flags, &Flags::consent);
    AddFlag(sdk, "DoNotSell", flags, &Flags::doNotSell);
    // No dialog opens: the answer repeats the stored flag. After setUserConsent with true it
    // carries "accept":true, and before any such call "accept":false. The doubled braces in the
    // pattern are how fmt writes a single one.
    sdk.StaticMethod("showUserConsent",
                     [flags](const Args& a, Bridge& b) {
                         Answer(b, a, 0,
                                fmt::format(R"({{"resulType":8001,"code":1,"accept":{},"age":0}})",
                                            flags->consent ? "true" : "false"));
                         return NativeValue();
                     })
        .StaticMethod("setDebug", Nothing())
        .StaticMethod("share", Nothing());
    return sdk;
}

// The settings are needed only during this call, since the channel code is copied into its
// handler.
engine::NativeStandIn GameUtils(const StandInSettings& settings) {
    engine::NativeStandIn utils;
    utils.StaticMethod("getDeviceId", Answers(NativeValue(kDeviceId)))
        .StaticMethod("getPublishChannelCode", Answers(NativeValue(settings.channelCode)))
        .StaticMethod("getVersion", Answers(NativeValue(kVersion)))
        .StaticMethod("exit", [](const Args& a, Bridge& b) {
            Answer(b, a, 0, fmt::format(R"({{"resulType":{},"code":{}}})", kExit, kSuccess));
            return NativeValue();
        });
    // These return empty text rather than an empty value, so a caller that expects a string gets
    // one.
    for (const char* empty : {"getUserId", "getCountryCode", "getConfigParameter", "getPolicyLink", "getTermsLink",
                              "getChildPrivacy", "getNativeRuntime"})
        utils.StaticMethod(empty, Answers(NativeValue("")));
    for (const char* quiet : {"setLocalLanguage", "openReviewPage", "openWebPage", "moreGame", "openCommunity",
                              "openBBS", "openFeedback", "saveToNativeRuntime"})
        utils.StaticMethod(quiet, Nothing());
    for (const char* no : {"hasMoreGame", "hasCommunity"}) utils.StaticMethod(no, Answers(NativeValue(false)));
    return utils;
}

engine::NativeStandIn UserCenter(const std::shared_ptr<Flags>& flags) {
    engine::NativeStandIn user;
    // The object and method are the last two arguments here, not the first two. With four
    // arguments the pair starts at 4 - 2 = 2; with fewer than two it starts at 0, where Answer
    // finds no method name and sends nothing.
    user.StaticMethod(
            "login",
            [flags](const Args& a, Bridge& b) {
                // Set before the answer is sent, so isLogin already agrees when the game receives
                // it.
                flags->loggedIn = true;
                // A local player: no token ever leaves the machine.
                Answer(
                    b, a, a.size() >= 2 ? a.size() - 2 : 0,
                    fmt::format(
                        R"({{"resulType":{},"code":{},"data":{{"playerId":"desktop","userId":"desktop","isNewUser":false}}}})",
                        kLogin, kSuccess));
                return NativeValue();
            })
        .StaticMethod("logout",
                      [flags](const Args& a, Bridge& b) {
                          // Here the pair stands at the front of the arguments, unlike in login.
                          flags->loggedIn = false;
                          Answer(b, a, 0, fmt::format(R"({{"resulType":{},"code":{}}})", kLogout, kSuccess));
                          return NativeValue();
                      })
        .StaticMethod("isLogin", [flags](const Args&, Bridge&) { return NativeValue(flags->loggedIn); });
    for (const char* quiet :
         {"submitUser", "screenRecording", "initRecord", "setRecordType", "startRecord", "stopRecord", "showRecord",
          "saveToCloud", "loadToCloud", "updateScore", "achievementsOpen", "achievementsUnlock", "leaderboardsOpen"})
        user.StaticMethod(quiet, Nothing());
    // Recording is reported as unsupported, so a game that asks first can leave out the recording
    // calls, which do nothing here.
    for (const char* no : {"isRecordSupport", "isRecording"}) user.StaticMethod(no, Answers(NativeValue(false)));
    return user;
}

}  // namespace

// Both classes must get the same `flags` object. The handlers hold it by shared_ptr, which keeps
// it alive once this function has returned.
void InstallGameSdkStandIn(Bridge& bridge, const StandInSettings& settings) {
    auto flags = std::make_shared<Flags>();
    bridge.RegisterClass(kGameSdk, GameSdk(flags));
    bridge.RegisterClass(kGameUtils, GameUtils(settings));
    bridge.RegisterClass(kUserCenter, UserCenter(flags));
}

}  // namespace standins
