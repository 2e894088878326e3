#include "publisher/vadz/vanto_kz3_vadz.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/platform/native_bridge.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"

using namespace Vanto::VADZ;

namespace {

/// A message as the SDK sends it: its data is JSON text inside the JSON.
std::string Message(int flag, const std::string& data) {
    // Quotes and backslashes get a backslash in front, so {"type":6} becomes {\"type\":6} inside
    // the outer JSON. Other characters pass unchanged, so the data must not hold line breaks or
    // other control characters.
    std::string quoted;
    for (char c : data) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return "{\"flag\":" + std::to_string(flag) + ",\"data\":\"" + quoted + "\"}";
}

// In these tests type 1 is rewarded, 2 interstitial, 3 banner, 4 native and 6 app open. Code 1001
// means opened, 1002 closed, 1003 loaded, 1004 load failed, 1005 open failed, 1006 opening and
// 2001 earned. AdEvent(6, 1001) thus says that an app open advert has opened.
std::string AdEvent(int type, int code) {
    return Message(1, "{\"type\":" + std::to_string(type) + ",\"code\":" + std::to_string(code) + "}");
}

/// The callback object, with the three advert objects' events recorded.
struct Receiver {
    Receiver()
        : callback(engine.CurrentScene().CreateObject("VantoKz3VadzCallback").AddComponent<VantoKz3VadzCallback>()) {
        // Speed and volume are static, so they are set to 1 first. A 0 seen later then comes from
        // an advert of this test.
        engine::Time::timeScale = 1.0f;
        engine::AudioListener::volume = 1.0f;
        Watch(VantoKz3AppOpenAd::Helper(), "appOpen");
        Watch(VantoKz3RewardAd::Helper(), "rewarded");
        Watch(VantoKz3InterstitialAd::Helper(), "interstitial");
        // Only the rewarded advert has its earned event watched, so this is done here and not in
        // Watch, which takes the common base.
        ids.emplace_back(
            &VantoKz3RewardAd::Helper().earned,
            VantoKz3RewardAd::Helper().earned.Add([this](VantoKz3AdBase&) { heard.push_back("rewarded earned"); }));
    }
    // The handlers point to this receiver and would be called after its end if they stayed.
    // Auto-pause, speed and volume are static too, and a test may have changed them.
    ~Receiver() {
        for (auto& [event, id] : ids) event->Remove(id);
        for (auto& [event, id] : failIds) event->Remove(id);
        VantoKz3Vadz::SetAutoPauseGame(true);
        engine::Time::timeScale = 1.0f;
        engine::AudioListener::volume = 1.0f;
    }
    // Each handler keeps its own copy of the name, since the string passed in is gone by the time
    // an event fires.
    void Watch(VantoKz3AdBase& ad, const std::string& name) {
        ids.emplace_back(&ad.opened,
                         ad.opened.Add([this, name](VantoKz3AdBase&) { heard.push_back(name + " opened"); }));
        ids.emplace_back(&ad.closed,
                         ad.closed.Add([this, name](VantoKz3AdBase&) { heard.push_back(name + " closed"); }));
        ids.emplace_back(&ad.opening,
                         ad.opening.Add([this, name](VantoKz3AdBase&) { heard.push_back(name + " opening"); }));
        // The failure event passes an error as well, so it has another type and its ids need a
        // list of their own.
        failIds.emplace_back(&ad.openFailed, ad.openFailed.Add([this, name](VantoKz3AdBase&, const VantoKz3AdError& e) {
            heard.push_back(name + " open failed '" + e.message + "'");
        }));
    }
    // Clears the record first, so the result belongs to this one message. The events have to fire
    // within the call, since nothing is waited for.
    std::vector<std::string> Hear(const std::string& message) {
        heard.clear();
        callback.VantoKz3VadzCallbackResult(message);
        return heard;
    }

    // Has to be declared before the callback reference, because members are set up in this order
    // and the callback object is created in this engine's scene.
    engine::Engine engine;
    VantoKz3VadzCallback& callback;
    std::vector<std::string> heard;
    std::vector<std::pair<Vanto::Event<VantoKz3AdBase&>*, int>> ids;
    std::vector<std::pair<Vanto::Event<VantoKz3AdBase&, const VantoKz3AdError&>*, int>> failIds;
};

using Heard = std::vector<std::string>;

}  // namespace

TEST(VantoKz3Vadz, AnOpenAdvertStopsTheGameAndItsSoundUntilItCloses) {
    Receiver r;
    EXPECT_EQ(r.Hear(AdEvent(6, 1001)), Heard{"appOpen opened"});
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_EQ(engine::AudioListener::volume, 0.0f);
    EXPECT_EQ(r.Hear(AdEvent(6, 1002)), Heard{"appOpen closed"});
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(engine::AudioListener::volume, 1.0f);

    VantoKz3Vadz::SetAutoPauseGame(false);
    r.Hear(AdEvent(2, 1001));
    EXPECT_EQ(engine::Time::timeScale, 1.0f) << "with auto-pause off";
    EXPECT_EQ(engine::AudioListener::volume, 1.0f);
}

TEST(VantoKz3Vadz, RoutesEachMessageToItsFormat) {
    Receiver r;
    // The rows that expect nothing show that a message which fits no event is dropped quietly: an
    // interstitial cannot earn a reward, a banner event without an id has no view to go to, and a
    // missing or wrongly typed field ends the handling. An open failure without an error object
    // still fires, with an empty message.
    const struct {
        std::string message;
        Heard heard;
    } cases[] = {
        {AdEvent(1, 2001), {"rewarded earned"}},
        {AdEvent(2, 2001), {}},
        {AdEvent(2, 1006), {"interstitial opening"}},
        {AdEvent(3, 1001), {}},
        {AdEvent(7, 1001), {}},
        {Message(1, R"({"type":1,"code":1005})"), {"rewarded open failed ''"}},
        {Message(1, R"({"type":1,"code":1005,"error":{"code":3,"message":"no fill"}})"),
         {"rewarded open failed 'no fill'"}},
        // A "data" that is an object, not text, is no message of the SDK.
        {R"({"flag":1,"data":{"type":6,"code":1001}})", {}},
        {Message(1, R"({"code":1001})"), {}},
        {Message(1, R"({"type":"six","code":1001})"), {}},
        {"{\"flag\":1}", {}},
        {"garbage", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(r.Hear(c.message), c.heard) << c.message;
}

TEST(VantoKz3Vadz, ReportsItsStartAndKeepsTheConfiguration) {
    Receiver r;
    std::vector<std::string> starts;
    // The start event is static and the handler refers to a local list, so the id is kept to
    // remove the handler before the test ends.
    int id = VantoKz3VadzCallback::sdkInitialized.Add(
        [&](bool ok, const VantoKz3AdError& e) { starts.push_back(fmt::format("{} {} {}", ok, e.code, e.message)); });
    // The error is JSON text inside the data, which is itself text inside the message. It has to
    // be unpacked once more before its code and message can be read.
    r.Hear(Message(0, R"({"success":0,"error":"{\"code\":5,\"message\":\"down\"}"})"));
    r.Hear(Message(
        0,
        R"({"success":1,"configuration":"{\"userAge\":30,\"attrackingStatus\":1,\"consentFlowUserGeography\":2}"})"));
    VantoKz3VadzCallback::sdkInitialized.Remove(id);
    // A successful start brings no error, so the handler gets code 0 and an empty message, which
    // leaves the blank at the end of "true 0 ".
    EXPECT_EQ(starts, (std::vector<std::string>{"false 5 down", "true 0 "}));
    // The failed start carried no configuration, so this one comes from the second message. It is
    // asserted because the lines below dereference it.
    ASSERT_TRUE(VantoKz3VadzCallback::GetConfiguration());
    EXPECT_EQ(VantoKz3VadzCallback::GetConfiguration()->userAge, 30);
    EXPECT_EQ(VantoKz3VadzCallback::GetConfiguration()->consentFlowUserGeography, 2);
}

TEST(VantoKz3Vadz, ShowsEvenWhenNothingIsLoadedButOnlyALoadedAdvertIsOpening) {
    Receiver r;
    std::vector<std::string> calls;
    bool loaded = false;
    engine::NativeStandIn sdk;
    sdk.StaticMethod("isRewardedAdLoadedV2",
                     [&](const engine::NativeArgs&, engine::NativeBridge&) { return engine::NativeValue(loaded); })
        .StaticMethod("showRewardAdV2", [&](const engine::NativeArgs& a, engine::NativeBridge&) {
            // The second argument is the JSON with the show options, and it is the part compared
            // at the end.
            calls.push_back(std::get<std::string>(a[1]));
            return engine::NativeValue();
        });
    r.engine.Bridge().RegisterClass("com.vanto.vadz.OrbisVantoVadz", std::move(sdk));
    VantoKz3RewardAd& ad = VantoKz3RewardAd::Helper();
    // The two handlers do nothing. Only their number counts, as it is sent along as
    // payRevenueEventCount.
    int a = ad.payRevenue.Add([](VantoKz3AdBase&, const VantoKz3AdValue&) {});
    int b = ad.payRevenue.Add([](VantoKz3AdBase&, const VantoKz3AdValue&) {});
    r.heard.clear();
    // Nothing is loaded yet, so no opening event may be heard, but the call still has to reach the
    // SDK. The first entry in the calls checked below is this one.
    ad.ShowAd();
    EXPECT_EQ(r.heard, Heard{});
    loaded = true;
    ad.ShowAd("revive", "x");
    EXPECT_EQ(r.heard, Heard{"rewarded opening"});
    // The rewarded advert is shared between tests, so handlers left behind would raise the count
    // in a later one.
    ad.payRevenue.Remove(a);
    ad.payRevenue.Remove(b);
    EXPECT_EQ(
        calls,
        (std::vector<std::string>{
            R"({"adPlacement":"","customData":"","autoDelayIfLoadFail":false,"payRevenueEventCount":2})",
            R"({"adPlacement":"revive","customData":"x","autoDelayIfLoadFail":false,"payRevenueEventCount":2})"}));
}

TEST(VantoKz3Vadz, BannerAndNativeEventsReachTheViewWithTheirIndexId) {
    Receiver r;
    // Both views have the same id on purpose. An event must be matched by its type as well, or the
    // native view would hear the banner's events.
    VantoKz3AdView banner(VantoKz3AdView::Kind::Banner, "b1");
    VantoKz3AdView native(VantoKz3AdView::Kind::Native, "b1");
    Heard heard;
    banner.loaded.Add([&](VantoKz3AdView&) { heard.push_back("banner loaded"); });
    banner.closed.Add([&](VantoKz3AdView&) { heard.push_back("banner closed"); });
    native.loaded.Add([&](VantoKz3AdView&) { heard.push_back("native loaded"); });
    native.loadFailed.Add(
        [&](VantoKz3AdView&, const VantoKz3AdError& e) { heard.push_back("native failed '" + e.message + "'"); });
    // The last two rows carry an unknown id and no id at all, and neither may reach a view.
    const struct {
        std::string message;
        Heard heard;
    } cases[] = {
        {Message(1, R"({"type":3,"code":1003,"indexId":"b1"})"), {"banner loaded"}},
        {Message(1, R"({"type":3,"code":1002,"indexId":"b1"})"), {"banner closed"}},
        {Message(1, R"({"type":4,"code":1003,"indexId":"b1"})"), {"native loaded"}},
        {Message(1, R"({"type":4,"code":1004,"indexId":"b1","error":{"code":2,"message":"none"}})"),
         {"native failed 'none'"}},
        {Message(1, R"({"type":3,"code":1003,"indexId":"other"})"), {}},
        {Message(1, R"({"type":3,"code":1003})"), {}},
    };
    for (const auto& c : cases) {
        heard.clear();
        // The returned list is ignored here, because it covers only the shared advert objects. The
        // views report to the local list instead.
        r.Hear(c.message);
        EXPECT_EQ(heard, c.heard) << c.message;
    }
}
