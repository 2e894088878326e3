// The advertising SDK on the desktop. It starts at once; each advert format loads, fails or is skipped as the
// settings say, and a shown advert is a short film of our own with a count-down. Like the SDK, it answers in messages
// {"flag": n, "data": "<JSON text>"} to the object and method it was started with, always in a later frame.
#include <fmt/format.h>

#include <map>
#include <memory>

#include "engine/platform/log.h"
#include "engine/platform/native_bridge.h"
#include "standins/advert_card.h"
#include "standins/stand_ins.h"

namespace standins {

namespace {

constexpr const char* kVadz = "com.vanto.vadz.OrbisVantoVadz";
constexpr const char* kRevenue = "com.vanto.vadz.VantoVadzAdRevenue";
constexpr int kFlagInitialize = 0, kFlagAdEvent = 1;
constexpr int kOpened = 1001, kClosed = 1002, kLoaded = 1003, kLoadFail = 1004, kOpenFail = 1005, kReward = 2001;
constexpr int kNoFill = 3;  // The error code of an advert network with nothing to show.

using Args = engine::NativeArgs;
using Bridge = engine::NativeBridge;
using engine::NativeValue;

struct Format {
    const char* name;  ///< As the settings call it.
    int type;          ///< As the SDK reports it.
    const char* load;
    const char* show;
    const char* isLoaded;
    const char* title;
};

constexpr Format kFormats[] = {
    {"rewarded", 1, "loadRewardAdV2", "showRewardAdV2", "isRewardedAdLoadedV2", "Rewarded advert"},
    {"interstitial", 2, "loadInterstitialAdV2", "showInterstitialAdV2", "isInterstitialAdLoadedV2", "Advert"},
    {"appOpen", 6, "loadAppOpenAd", "showAppOpenAd", "isAppOpenAdLoaded", "Advert"},
};

struct State {
    StandInSettings settings;
    std::string object, method;  ///< Where answers go, once started.
    std::map<int, bool> loaded;
    bool showing = false;
};

std::string TextAt(const Args& args, size_t i) {
    const std::string* s = i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
    return s ? *s : std::string();
}

std::string Quoted(const std::string& json) {
    std::string out = "\"";
    for (char c : json) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

void Send(State& s, Bridge& bridge, int flag, const std::string& data) {
    if (s.object.empty()) return;
    bridge.SendMessage(s.object, s.method, fmt::format(R"({{"flag":{},"data":{}}})", flag, Quoted(data)));
}

void AdEvent(State& s, Bridge& bridge, int type, int code, const std::string& error = "") {
    std::string data = error.empty() ? fmt::format(R"({{"type":{},"code":{}}})", type, code)
                                     : fmt::format(R"({{"type":{},"code":{},"error":{{"code":{},"message":"{}"}}}})",
                                                   type, code, kNoFill, error);
    Send(s, bridge, kFlagAdEvent, data);
}

void Show(const std::shared_ptr<State>& s, Bridge& bridge, const Format& f) {
    AdvertBehaviour behaviour = s->settings.Advert(f.name);
    if (!s->loaded[f.type] || s->showing) {
        AdEvent(*s, bridge, f.type, kOpenFail, "no advert is loaded");
        return;
    }
    s->loaded[f.type] = false;
    if (behaviour == AdvertBehaviour::FailOpen) {
        AdEvent(*s, bridge, f.type, kOpenFail, "the advert would not open");
        return;
    }
    AdEvent(*s, bridge, f.type, kOpened);
    if (behaviour == AdvertBehaviour::Skip) {
        AdEvent(*s, bridge, f.type, kClosed);
        return;
    }
    s->showing = true;
    Bridge* b = &bridge;
    int type = f.type;
    AdvertCard::Open(f.title, s->settings.advertSeconds, [s, b, type] {
        s->showing = false;
        if (type == 1) AdEvent(*s, *b, type, kReward);
        AdEvent(*s, *b, type, kClosed);
    });
}

}  // namespace

void InstallAdvertStandIn(Bridge& bridge, const StandInSettings& settings) {
    auto s = std::make_shared<State>();
    s->settings = settings;
    auto nothing = [](const Args&, Bridge&) { return NativeValue(); };
    engine::NativeStandIn vadz;
    for (const char* flag : {"setCOPPA", "setGDPR", "setCCPA", "setAdBuildConfig", "setPersonalizedState",
                             "setUserIdentifier", "showDebugger", "showPopupToReportAd", "showUmpForExistingUser"})
        vadz.StaticMethod(flag, nothing);
    vadz.StaticMethod("initVadz", [s](const Args& a, Bridge& b) {
        s->object = TextAt(a, 2);
        s->method = TextAt(a, 3);
        engine::Log::Info("[advertising stand-in] started");
        Send(*s, b, kFlagInitialize, R"({"success":1})");
        return NativeValue();
    });
    for (const Format& f : kFormats) {
        vadz.StaticMethod(f.load,
                          [s, &f](const Args&, Bridge& b) {
                              // Before it is started the SDK has nowhere to answer, and loads nothing.
                              if (s->object.empty()) return NativeValue();
                              switch (s->settings.Advert(f.name)) {
                                  case AdvertBehaviour::None:
                                      break;  // Nothing to fill the slot with: no answer, as a quiet network.
                                  case AdvertBehaviour::FailLoad: AdEvent(*s, b, f.type, kLoadFail, "no fill"); break;
                                  default: s->loaded[f.type] = true; AdEvent(*s, b, f.type, kLoaded);
                              }
                              return NativeValue();
                          })
            .StaticMethod(f.show,
                          [s, &f](const Args&, Bridge& b) {
                              Show(s, b, f);
                              return NativeValue();
                          })
            .StaticMethod(f.isLoaded, [s, &f](const Args&, Bridge&) { return NativeValue(s->loaded[f.type]); });
    }
    bridge.RegisterClass(kVadz, std::move(vadz));

    engine::NativeStandIn revenue;
    revenue.StaticMethod("initialize", nothing);
    bridge.RegisterClass(kRevenue, std::move(revenue));
}

}  // namespace standins
