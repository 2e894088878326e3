// The audio-advert SDK on the desktop: it starts at once and, when the settings say so, has an advert whenever it
// is asked. A shown advert makes no sound here; it reports itself shown and, a count-down later, closed.
#include <fmt/format.h>

#include <memory>

#include "engine/engine.h"
#include "engine/platform/native_bridge.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "standins/stand_ins.h"

namespace standins {

namespace {

constexpr const char* kClass = "audioads.AudioAdverts";

using Args = engine::NativeArgs;
using Bridge = engine::NativeBridge;
using engine::NativeValue;

// One `State` is held by shared_ptr both in the handlers and in a running timer, so it lives until
// the last of them lets go. `units` is the last unit number handed out.
struct State {
    StandInSettings settings;
    std::string object, method;
    int units = 0;
    bool playing = false;
};

// A missing argument, or one of another kind, reads as empty text, because get_if gives null where
// std::get would throw.
std::string TextAt(const Args& args, size_t i) {
    const std::string* s = i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
    return s ? *s : std::string();
}

}  // namespace

/// Sends the closing message of a playing audio advert once its time is up.
class AudioAdvertTimer final : public engine::Component {
public:
    static void Describe(engine::Type<AudioAdvertTimer>&) {}
    std::shared_ptr<State> state;
    Bridge* bridge = nullptr;
    int unit = 0;
    float secondsLeft = 0.0f;

private:
    // With 5 seconds left and frames of 0.5, the tenth call brings the count to 0 and closes the
    // advert.
    void OnFrame() override {
        secondsLeft -= engine::Time::unscaledDeltaTime;
        if (secondsLeft > 0.0f) return;
        // Cleared before the closing message goes out, so a game that answers it by asking for the
        // next advert is not refused.
        state->playing = false;
        bridge->SendMessage(state->object, state->method, fmt::format(R"({{"event":"closed","unit":{}}})", unit));
        // The object was made for this one advert. If it stayed, `secondsLeft` would remain at or
        // below zero and the closing message would go out again each frame.
        if (engine::Scene* scene = GetScene()) scene->Destroy(Owner());
    }
};

void InstallAudioAdvertStandIn(Bridge& bridge, const StandInSettings& settings) {
    engine::TypeRegistry::Instance().Register<AudioAdvertTimer>("StandInAudioAdvertTimer");
    auto s = std::make_shared<State>();
    s->settings = settings;
    engine::NativeStandIn audio;
    audio.StaticMethod("setLogLevel", [](const Args&, Bridge&) { return NativeValue(); })
        .StaticMethod("initialize",
                      [s](const Args& a, Bridge& b) {
                          s->object = TextAt(a, 2);
                          s->method = TextAt(a, 3);
                          b.SendMessage(s->object, s->method, R"({"event":"initialized"})");
                          return NativeValue();
                      })
        .StaticMethod("createAudioLogoUnit", [s](const Args&, Bridge&) { return NativeValue(++s->units); })
        .StaticMethod("isAdAvailable",
                      [s](const Args&, Bridge&) { return NativeValue(s->settings.audioAdvert && !s->playing); })
        .StaticMethod("showAd", [s](const Args& a, Bridge& b) {
            const int* unit = a.empty() ? nullptr : std::get_if<int>(&a[0]);
            // A call without an int unit, or made while an advert plays, ends here with no message
            // at all. The engine must exist because its current scene holds the timer.
            if (!unit || !s->settings.audioAdvert || s->playing || !engine::Engine::Exists()) return NativeValue();
            s->playing = true;
            b.SendMessage(s->object, s->method, fmt::format(R"({{"event":"shown","unit":{}}})", *unit));
            engine::Scene& scene = engine::Engine::Instance().CurrentScene();
            engine::SceneObject& o = scene.CreateObject("StandInAudioAdvert");
            // A scene load during the advert must not take the timer along: `playing` would stay
            // true and later calls of showAd would be refused.
            scene.KeepAcrossLoads(o);
            auto& timer = o.AddComponent<AudioAdvertTimer>();
            timer.state = s;
            // A plain pointer, so the bridge must outlive the timer.
            timer.bridge = &b;
            timer.unit = *unit;
            timer.secondsLeft = s->settings.advertSeconds;
            return NativeValue();
        });
    bridge.RegisterClass(kClass, std::move(audio));
}

}  // namespace standins
