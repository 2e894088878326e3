/*
 * Connects the game to the audio-advert SDK: calls go out through CallNative, and answers come
 * back as JSON text to a scene component that passes them to Receive. Receive turns them into the
 * start callbacks or into events of the unit whose id they carry. Both the callbacks and the units
 * by id sit in one shared State.
 */
#include "publisher/audio/audio_adverts.h"

#include <map>

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/type.h"
#include "publisher/bridges/vanto_kz3_native.h"
#include "publisher/net/vanto_json_object.h"

namespace {

constexpr std::string_view kClass = VantoKz3Classes::kAudioAdverts;
// Indexed by the value of Corner, so the order must match the enum: TopLeft is 2 and gives
// "TopLeft".
constexpr std::string_view kCornerNames[] = {"BottomLeft", "BottomRight", "TopLeft", "TopRight"};

struct State {
    std::function<void()> initialized;
    std::function<void(const std::string&)> failed;
    std::map<int, std::weak_ptr<AudioAdverts::Unit>> units;
    std::map<int, std::shared_ptr<AudioAdverts::Unit>> kept;
};

State& Shared() {
    static State state;
    return state;
}

void EnsureReceiver() {
    if (!engine::Engine::Exists()) return;
    engine::Scene& scene = engine::Engine::Instance().CurrentScene();
    std::vector<AudioAdvertsCallback*> found;
    scene.FindComponents(found, true);
    if (!found.empty()) return;
    // The object bears the name that Initialize gives the SDK as the address for its answers.
    scene.CreateObject(std::string(AudioAdverts::kObjectName)).AddComponent<AudioAdvertsCallback>();
}

}  // namespace

void AudioAdvertsCallback::Describe(engine::Type<AudioAdvertsCallback>& type) {
    // The same text as kMethodName, which the SDK is told to call; change the two together.
    type.Method("AudioAdvertsResult", &AudioAdvertsCallback::AudioAdvertsResult);
}

void AudioAdvertsCallback::OnCreate() {
    if (engine::Scene* scene = GetScene()) scene->KeepAcrossLoads(Owner());
}

bool AudioAdverts::Unit::IsAdAvailable() const { return NativeBool(kClass, "isAdAvailable", {id}); }
void AudioAdverts::Unit::Show() { CallNative(kClass, "showAd", {id}); }

void AudioAdverts::SetLogLevel(int level) { CallNative(kClass, "setLogLevel", {level}); }

void AudioAdverts::Initialize(std::string_view apiKey, std::string_view secondPlatformStoreId,
                              std::function<void()> initialized, std::function<void(const std::string&)> failed) {
    // Stored before the native call, so an answer that comes during it finds them. A second
    // Initialize replaces callbacks not yet told.
    Shared().initialized = std::move(initialized);
    Shared().failed = std::move(failed);
    EnsureReceiver();
    CallNative(
        kClass, "initialize",
        {std::string(apiKey), std::string(secondPlatformStoreId), std::string(kObjectName), std::string(kMethodName)});
}

std::shared_ptr<AudioAdverts::Unit> AudioAdverts::CreateAudioLogoUnit(Corner corner, int xOffset, int yOffset, int size,
                                                                      int muteDelay) {
    engine::NativeValue id =
        CallNative(kClass, "createAudioLogoUnit",
                   {std::string(kCornerNames[static_cast<int>(corner)]), xOffset, yOffset, size, muteDelay});
    if (id.IsEmpty()) return nullptr;
    auto unit = std::make_shared<Unit>();
    unit->id = id.AsInt();
    Shared().units[unit->id] = unit;
    return unit;
}

void AudioAdverts::Receive(const std::string& text) {
    VantoJSONObject::Value value = VantoJSONObject::Deserialize(text);
    const VantoJSONObject::Map* message = value.AsMap();
    if (!message) {
        engine::Log::Warning("AudioAdverts -> an answer that is no JSON object is dropped");
        return;
    }
    std::string event = message->Text("event");
    if (event == "initialized" || event == "initFailed") {
        State& s = Shared();
        // Both are taken out and cleared before either is called, so each is told at most once and
        // a callback may call Initialize again without losing its new pair.
        auto initialized = std::move(s.initialized);
        auto failed = std::move(s.failed);
        s.initialized = nullptr;
        s.failed = nullptr;
        if (event == "initialized" && initialized) initialized();
        if (event == "initFailed" && failed) failed(message->Text("error"));
        return;
    }
    // A missing, unreadable or unknown unit id ends as a null unit below, and the message is
    // dropped without a warning.
    std::optional<int32_t> id = message->Find("unit") ? message->Find("unit")->ToInt32() : std::nullopt;
    auto it = id ? Shared().units.find(*id) : Shared().units.end();
    std::shared_ptr<Unit> unit = it != Shared().units.end() ? it->second.lock() : nullptr;
    if (!unit) return;
    if (event == "shown") {
        // Set before the event is raised, so listeners that ask IsShowing get the new state.
        unit->showing = true;
        unit->shown.Raise();
    } else if (event == "closed") {
        unit->showing = false;
        unit->closed.Raise();
    } else if (event == "clicked") {
        unit->clicked.Raise();
    } else if (event == "blocked") {
        unit->blocked.Raise();
    } else if (event == "impression") {
        unit->impression.Raise();
    } else if (event == "rewarded") {
        // A reward without a readable amount is still raised, with 0.
        std::optional<int32_t> amount = message->Find("amount") ? message->Find("amount")->ToInt32() : std::nullopt;
        unit->rewarded.Raise(amount.value_or(0));
    }
}

void AudioAdverts::CloseAllOnQuit() {
    for (auto& [id, weak] : Shared().units) {
        std::shared_ptr<Unit> unit = weak.lock();
        if (!unit || !unit->showing) continue;
        // Cleared first, so a second call does not raise `closed` again for this unit.
        unit->showing = false;
        unit->closed.Raise();
    }
}
