/*
 * Sends the game's anti-addiction calls to a native class and routes the JSON answers back to
 * callbacks. The start, certification, online and offline calls carry an object name and a method
 * name; the receiver component on that object decodes each answer and picks one callback slot by
 * its result type. A single process-wide record holds the receiver and the flag that the start
 * call was made. A callback has to be in its slot before the native call that leads to its answer,
 * so the methods here store first and call second.
 */
#include "publisher/anti_addiction/vanto_kz3_anti_addiction.h"

#include <charconv>
#include <optional>

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "publisher/bridges/vanto_kz3_native.h"
#include "publisher/bridges/vanto_kz3_settings.h"
#include "publisher/net/vanto_json_object.h"

namespace Vanto::AntiAddiction {

namespace {

constexpr std::string_view kClass = VantoKz3Classes::kAntiAddiction;
constexpr const char* kNoDelegate = "_antiAddictionDelegate is null, please do not initialize the SDK repeatedly.";

using Json = VantoJSONObject::Value;

// The two fields live separately: if the receiver no longer resolves, the next use makes a new one
// with empty slots, while the flag stays set and still blocks a second start.
struct Sdk {
    engine::Ref<VantoKz3AntiDelegate> receiver;
    bool initialized = false;
};

Sdk& Shared() {
    // Built on the first call, so code that runs during static initialization can use it in any
    // order.
    static Sdk sdk;
    return sdk;
}

/// The receiver on the SDK's object, made on first use and kept across scenes; none without an engine.
VantoKz3AntiDelegate* Receiver() {
    Sdk& sdk = Shared();
    if (VantoKz3AntiDelegate* found = sdk.receiver.Get()) return found;
    if (!engine::Engine::Exists()) return nullptr;
    engine::Scene& scene = engine::Engine::Instance().CurrentScene();
    engine::SceneObject& object = scene.CreateObject(std::string(VantoKz3AntiDelegate::SdkObjectName));
    scene.KeepAcrossLoads(object);
    sdk.receiver = &object.AddComponent<VantoKz3AntiDelegate>();
    return sdk.receiver.Get();
}

std::string ObjectName() { return std::string(VantoKz3AntiDelegate::SdkObjectName); }
std::string MethodName() { return std::string(VantoKz3AntiDelegate::SdkMethodName); }

/// An integer field read from its text; text that is no number counts as 0, as a missing field does.
int IntOf(const VantoJSONObject::Map& map, std::string_view key) {
    std::string text = map.Text(key);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be one number in range: "12" gives 12 and "-3" gives -3, while "12a",
    // "+5", an empty text and "99999999999" give 0.
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

/// The event action, only when it reads as one of the two actions: a missing, broken or unknown one is none, so
/// that an answer the game cannot read never lets play go on.
std::optional<VantoKz3EventAction> EventActionOf(const VantoJSONObject::Map& map) {
    if (!map.Has("event_action")) return std::nullopt;
    std::string text = map.Text("event_action");
    int value = -1;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // Checked before the cast, which would otherwise turn 7 into an enum value that is neither
    // action. "0" gives ResumeGame and "1" gives EndGame; "1.0" is refused above, because parsing
    // stops at the point.
    if (value != 0 && value != 1) return std::nullopt;
    return static_cast<VantoKz3EventAction>(value);
}

void NativeCall(std::string_view method, const engine::NativeArgs& args = {}) {
    // The arguments are left out: the start's hold the game's app key.
    engine::Log::Info("Call VantoKz3AntiAddictionAndroid -> {}", method);
    CallNative(kClass, method, args);
}

}  // namespace

void VantoKz3AntiDelegate::Describe(engine::Type<VantoKz3AntiDelegate>& type) {
    // This text must stay equal to SdkMethodName, the name the native calls hand over as the place
    // for their answers.
    type.Method("VantoKz3SDKCallBackResult", &VantoKz3AntiDelegate::VantoKz3SDKCallBackResult);
}

void VantoKz3AntiDelegate::VantoKz3SDKCallBackResult(const std::string& result) {
    engine::Log::Info("{}VantoKz3SDKCallBackResult-->result:{}", VantoKz3Constants::LOG_TAG, result);
    if (result.empty()) return;
    Json value = VantoJSONObject::Deserialize(result);
    const VantoJSONObject::Map* map = value.AsMap();
    if (!map) return;
    // A missing or unreadable type becomes 0, which matches no case below, so such an answer is
    // logged and then dropped.
    int type = map->Has("result_type") ? IntOf(*map, "result_type") : 0;
    int code = map->Has("code") ? IntOf(*map, "code") : 0;
    std::string content = map->Text("content");
    // An answer without a state counts as success, but a state that is there and cannot be read as
    // a bool counts as failure.
    bool state = true;
    if (map->Has("state")) {
        std::optional<bool> read = map->Find("state")->ToBool();
        state = read.value_or(false);
    }
    engine::Log::Info("{}flag:{}, resultCode:{}, content:{}", VantoKz3Constants::LOG_TAG, type, code, content);
    switch (type) {
        case VantoKz3EventCode::RESULT_TYPE_INIT:
            // Each slot is copied before it is called: a callback may set a new one into the same
            // slot, which would otherwise replace the function while it runs. The slot stays
            // filled, so a later answer of the same type calls it again.
            if (auto slot = _initDelegate) slot(state, content);
            break;
        case VantoKz3EventCode::RESULT_TYPE_TIME_LIMIT:
            // An answer with event_action 1 and no event_code reaches the slot as EndGame with
            // code 0; one with event_action 2 reaches no slot, whatever its title and content say.
            if (std::optional<VantoKz3EventAction> action = EventActionOf(*map))
                if (auto slot = _timeLimitNotifyDelegate)
                    slot(*action, map->Has("event_code") ? IntOf(*map, "event_code") : 0, map->Text("title"), content);
            break;
        case VantoKz3EventCode::RESULT_TYPE_CERTIFICATION:
            if (std::optional<VantoKz3EventAction> action = EventActionOf(*map))
                if (auto slot = _certificationDelegate) slot(*action);
            break;
        case VantoKz3EventCode::RESULT_TYPE_PLAYER_DISCONNECTED:
            if (auto slot = _playerDisconnectionDelegate) slot(map->Text("title"), content);
            break;
        case VantoKz3EventCode::RESULT_TYPE_BEHAVIOR_RESULT:
            // Online and Offline share this slot, so the callback set last gets the answer.
            if (auto slot = _behaviorResultDelegate) slot(state, content);
            break;
        default: break;
    }
}

// Can be called before the start, because asking for the receiver creates it. Without an engine
// the callback is dropped with a warning and has to be set again later; an empty callback clears
// the slot.
void VantoKz3AntiAddiction::SetInitCallBack(InitDelegate callback) {
    if (VantoKz3AntiDelegate* r = Receiver())
        r->_initDelegate = std::move(callback);
    else
        engine::Log::Warning(kNoDelegate);
}

void VantoKz3AntiAddiction::SetTimeLimitNotifyCallBack(TimeLimitNotifyDelegate callback) {
    if (VantoKz3AntiDelegate* r = Receiver())
        r->_timeLimitNotifyDelegate = std::move(callback);
    else
        engine::Log::Warning(kNoDelegate);
}

void VantoKz3AntiAddiction::SetPlayerDisconnectionCallBack(PlayerDisconnectionDelegate callback) {
    if (VantoKz3AntiDelegate* r = Receiver())
        r->_playerDisconnectionDelegate = std::move(callback);
    else
        engine::Log::Warning(kNoDelegate);
}

std::string VantoKz3AntiAddiction::Extra(bool isEnableLog, bool isEnableDebugMode) {
    // Switches that are off are left out, not written as false: with only the log on, the JSON
    // holds isEnableLog and nothing else.
    if (!isEnableLog && !isEnableDebugMode) return {};
    VantoJSONObject::Map extra;
    if (isEnableLog) extra.Set("isEnableLog", true);
    if (isEnableDebugMode) extra.Set("isEnableDebugMode", true);
    return VantoJSONObject::Serialize(std::move(extra));
}

void VantoKz3AntiAddiction::Init() {
    Sdk& sdk = Shared();
    if (sdk.initialized) {
        engine::Log::Warning("{} The SDK has been initialized, please do not initialize the SDK repeatedly.",
                             VantoKz3Constants::LOG_TAG);
        return;
    }
    // The receiver must exist before the native call, since the answer is addressed to its object
    // by name. Leaving here keeps the flag unset, so a start tried without an engine can be tried
    // again.
    if (!Receiver()) {
        engine::Log::Warning(kNoDelegate);
        return;
    }
    const VantoKz3Settings& settings = VantoKz3Settings::Instance();
    NativeCall("OrbisInit", {settings.AppKey(), Extra(settings.IsEnableLog(), settings.IsEnableDebugMode()),
                             settings.RegionCode(), ObjectName(), MethodName()});
    // Records that the call was made, not that it succeeded: the outcome comes later through the
    // init slot, and a failed outcome does not reopen the start.
    sdk.initialized = true;
}

void VantoKz3AntiAddiction::Init(InitDelegate init, TimeLimitNotifyDelegate timeLimit,
                                 PlayerDisconnectionDelegate disconnection) {
    // The slots are filled before the start so that its answer finds them. If the SDK was already
    // started, the three callbacks are still replaced and only the native call is skipped.
    SetInitCallBack(std::move(init));
    SetTimeLimitNotifyCallBack(std::move(timeLimit));
    SetPlayerDisconnectionCallBack(std::move(disconnection));
    Init();
}

void VantoKz3AntiAddiction::VerifyCertificationInfo(const std::string& accountId,
                                                    VerifyCertificationDelegate callback) {
    VantoKz3AntiDelegate* r = Receiver();
    // Without a receiver the native call is not made either, so the callback never runs; a caller
    // that waits for it gets only the warning.
    if (!r) return engine::Log::Warning(kNoDelegate);
    r->_certificationDelegate = std::move(callback);
    NativeCall("OrbisVerifyCertificationInfo", {accountId, ObjectName(), MethodName()});
}

void VantoKz3AntiAddiction::Online(BehaviorResultDelegate callback) {
    VantoKz3AntiDelegate* r = Receiver();
    if (!r) return engine::Log::Warning(kNoDelegate);
    r->_behaviorResultDelegate = std::move(callback);
    NativeCall("OrbisOnline", {ObjectName(), MethodName()});
}

void VantoKz3AntiAddiction::Offline(BehaviorResultDelegate callback) {
    VantoKz3AntiDelegate* r = Receiver();
    if (!r) return engine::Log::Warning(kNoDelegate);
    r->_behaviorResultDelegate = std::move(callback);
    NativeCall("OrbisOffline", {ObjectName(), MethodName()});
}

bool VantoKz3AntiAddiction::IsChineseMainland() {
    engine::Log::Info("Call VantoKz3AntiAddictionAndroid -> IsChineseMainland");
    return true;
}

bool VantoKz3AntiAddiction::IsGuestUser() {
    engine::Log::Info("Call VantoKz3AntiAddictionAndroid -> OrbisIsGuestUser");
    return NativeBool(kClass, "OrbisIsGuestUser");
}

// 0 is the fallback when no integer comes back, so callers cannot tell it from a real 0.
int VantoKz3AntiAddiction::getAge() { return CallNative(kClass, "OrbisGetAge").AsInt(0); }

bool VantoKz3AntiAddiction::Initialized() { return Shared().initialized; }

void VantoKz3AntiAddiction::AutoInit() {
    const VantoKz3Settings& settings = VantoKz3Settings::Instance();
    // Sets no callbacks itself: whoever wants the start's answer has to fill the init slot
    // beforehand.
    if (settings.IsEnabled() && settings.AutoLoad()) Init();
}

// Clears the receiver reference and the flag together, so the next Init makes its native call
// again, with a new receiver whose slots are empty.
void VantoKz3AntiAddiction::ResetForTests() { Shared() = Sdk{}; }

}  // namespace Vanto::AntiAddiction
