/*
 * Connects the game to the advertising SDK on the native side. Calls go out through `CallNative`
 * with a method name and arguments, often as JSON; answers come back as JSON text to
 * `VantoKz3VadzCallbackResult`, which sorts them by "flag" and raises the matching events. Advert
 * events go on by "type" to the one shared object of a full-screen format, or to the banner or
 * native view with the same id. Initialisation has a fixed order: build config, callback object,
 * settings, then the native start, which is told the object and method to answer to. Revenue
 * reports travel a separate path with their own object and handler.
 */
#include "publisher/vadz/vanto_kz3_vadz.h"

#include <algorithm>
#include <charconv>

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "engine/scene/type.h"
#include "publisher/bridges/publisher_settings.h"
#include "publisher/bridges/vanto_kz3_native.h"
#include "publisher/bridges/vanto_kz3_sdk.h"

using Json = VantoJSONObject;

namespace Vanto::VADZ {

namespace {

constexpr std::string_view kVadz = VantoKz3Classes::kVadz;
// The current activity, which every native advert call takes first; the desktop has just the one.
constexpr std::string_view kActivity = "activity";

// These numbers are compared with the "type" field of incoming advert events, so they must stay
// equal to what the native side sends.
constexpr int kTypeRewarded = 1;
constexpr int kTypeInterstitial = 2;
constexpr int kTypeBanner = 3;
constexpr int kTypeNative = 4;
constexpr int kTypeAppOpen = 6;

std::string S(std::string_view text) { return std::string(text); }

/// A number with a point as decimal separator, whatever the device's language.
std::optional<double> InvariantDouble(std::string_view text) {
    // The whole text must be a number: "0.0125" reads as 0.0125, while "0,0125" stops at the comma
    // and "1.5 " at the space, so both give nullopt, as does an empty text.
    double out = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return out;
}

/// An object either given as one or as JSON text that reads as one.
std::optional<Json::Map> ObjectIn(const Json::Value* v, bool textOnly) {
    // With `textOnly` an object given directly is refused and only a string holding JSON is read;
    // without it both forms are accepted. A missing value, another kind or text that is not an
    // object gives nullopt.
    if (!v) return std::nullopt;
    if (!textOnly && v->AsMap()) return *v->AsMap();
    if (v->GetKind() != Json::Value::Kind::String) return std::nullopt;
    Json::Value inner = Json::Deserialize(v->AsString());
    if (const Json::Map* m = inner.AsMap()) return *m;
    return std::nullopt;
}

VantoKz3AdError ErrorFrom(const std::optional<Json::Map>& m) {
    VantoKz3AdError error;
    // Without an error object the caller gets a default-constructed error, so handlers receive one
    // in every case.
    if (!m) return error;
    error.code = VantoKz3Fields::Int(*m, "code", 0);
    error.message = m->Text("message");
    return error;
}

// Only creates the named object; it is the added component that, in its `OnCreate`, asks the scene
// to keep it across loads. The name matters because the native side is given the same one to
// address its answers.
void MakeKeptObject(std::string_view name, auto addComponent) {
    if (!engine::Engine::Exists()) return;
    engine::SceneObject& object = engine::Engine::Instance().CurrentScene().CreateObject(S(name));
    addComponent(object);
}

}  // namespace

std::string VantoAdBuildConfig::ToJson() const {
    static constexpr std::string_view kUmpNames[] = {"DISABLE", "ENABLE", "NOT_SET"};
    Json::Map m;
    m.Set("enableUserPrivacyDialog", _enableUserPrivacyDialog);
    // The enum's value is the index into `kUmpNames`, so the names must stand in the order of the
    // enumerators, and a new enumerator needs a name here.
    m.Set("enableUserMessageingPlatform", kUmpNames[static_cast<int>(_enableUserMessageingPlatform)]);
    m.Set("userAgreementUrl", _userAgreementUrl);
    m.Set("privacyPolicyUrl", _privacyPolicyUrl);
    // A config that was never set goes out as empty text, so the key is present either way.
    m.Set("userPrivacyConfig", _agePopBuildConfig.value_or(""));
    m.Set("enableATTAuthorization", _enableATTAuthorization);
    return Json::Serialize(Json::Value(std::move(m)));
}

std::string VantoKz3AdBase::ArgumentJson() const {
    Json::Map m;
    m.Set("adPlacement", adPlacement);
    m.Set("customData", customData);
    m.Set("autoDelayIfLoadFail", autoDelayIfLoadFail);
    // The number of revenue handlers is taken when the JSON is built; a handler added after
    // `LoadAd` is first counted in the next call that sends arguments.
    m.Set("payRevenueEventCount", payRevenue.Count());
    return Json::Serialize(Json::Value(std::move(m)));
}

void VantoKz3AdBase::LoadAd() { CallNative(kVadz, methods.load, {S(kActivity), ArgumentJson()}); }

void VantoKz3AdBase::ShowAd(std::string_view placement, std::string_view custom) {
    if (IsLoaded()) opening.Raise(*this);
    // Both fields must be stored before the call below, because `ArgumentJson` reads them from the
    // object.
    adPlacement = S(placement);
    customData = S(custom);
    CallNative(kVadz, methods.show, {S(kActivity), ArgumentJson()});
}

bool VantoKz3AdBase::IsLoaded() const { return NativeBool(kVadz, methods.isLoaded); }

void VantoKz3AdBase::Callbacks(int code, const VantoKz3AdError& error, const VantoKz3AdValue& value) {
    switch (code) {
        case VantoKz3AdEvent::AdOpened:
            // The game is paused before the handlers run, so whatever they do to time or sound
            // comes after the pause and is not overwritten by it.
            VantoKz3VadzCallback::PauseGame();
            opened.Raise(*this);
            break;
        case VantoKz3AdEvent::AdClosed:
            VantoKz3VadzCallback::ResumeGame();
            closed.Raise(*this);
            break;
        case VantoKz3AdEvent::AdLoaded: loaded.Raise(*this); break;
        case VantoKz3AdEvent::AdLoadFail: loadFailed.Raise(*this, error); break;
        case VantoKz3AdEvent::AdOpenFail:
            // An advert that fails to open may send no close event, so the game is resumed here as
            // well.
            VantoKz3VadzCallback::ResumeGame();
            openFailed.Raise(*this, error);
            break;
        case VantoKz3AdEvent::AdOpening: opening.Raise(*this); break;
        case VantoKz3AdEvent::AdPayRevenue: payRevenue.Raise(*this, value); break;
        default: break;
    }
}

void VantoKz3RewardAd::Callbacks(int code, const VantoKz3AdError& error, const VantoKz3AdValue& value) {
    // The reward is the one event the base class does not handle; all other codes go on to it.
    if (code == VantoKz3AdEvent::AdReward)
        earned.Raise(*this);
    else
        VantoKz3AdBase::Callbacks(code, error, value);
}

VantoKz3RewardAd& VantoKz3RewardAd::Helper() {
    // Made on the first call and kept for the rest of the program. `AdEvent` uses the same object,
    // so handlers added through `Helper` are the ones that hear the SDK's events.
    static VantoKz3RewardAd instance;
    return instance;
}
VantoKz3InterstitialAd& VantoKz3InterstitialAd::Helper() {
    static VantoKz3InterstitialAd instance;
    return instance;
}
VantoKz3AppOpenAd& VantoKz3AppOpenAd::Helper() {
    static VantoKz3AppOpenAd instance;
    return instance;
}

std::string VantoAdSettings::AndroidAppKey() const {
    std::string key = PublisherSettings::Get(PublisherSettings::Key::AdvertAppKey);
    size_t first = key.find_first_not_of(" \t\r\n");
    // A key of nothing but blanks counts as no key; returning here also keeps npos out of the
    // arithmetic below.
    if (first == std::string::npos) return {};
    // Cuts blanks and line ends from both sides: for " ab " `first` is 1 and the last non-blank is
    // at 2, so 2 - 1 + 1 = 2 characters are kept.
    return key.substr(first, key.find_last_not_of(" \t\r\n") - first + 1);
}

bool VantoKz3Vadz::IsGDPRUserConsent() { return NativeBool(kVadz, "isGDPRUserConsent"); }
bool VantoKz3Vadz::IsCOPPAAgeRestricted() { return NativeBool(kVadz, "isCOPPAAgeRestricted"); }
bool VantoKz3Vadz::IsCCPADoNotSell() { return NativeBool(kVadz, "isCCPADoNotSell"); }
void VantoKz3Vadz::SetPersonalizedState(VantoVadzPersonalizedAdState state) {
    CallNative(kVadz, "setPersonalizedState", {static_cast<int>(state)});
}
// Zero stands for an answer that does not read as a number, so it cannot be told apart from a
// reported age of 0.
int VantoKz3Vadz::GetUserAge() { return CallNative(kVadz, "getUserAge").AsInt(0); }
std::string VantoKz3Vadz::GetUserIdentifier() { return NativeText(kVadz, "getUserIdentifier"); }
void VantoKz3Vadz::SetUserIdentifier(std::string_view id) { CallNative(kVadz, "setUserIdentifier", {S(id)}); }
void VantoKz3Vadz::ShowDebugger() { CallNative(kVadz, "showDebugger", {S(kActivity)}); }
void VantoKz3Vadz::ShowPopupToReportAd() { CallNative(kVadz, "showPopupToReportAd", {S(kActivity)}); }
void VantoKz3Vadz::ShowUmpForExistingUser() { CallNative(kVadz, "showUmpForExistingUser", {S(kActivity)}); }
std::string VantoKz3Vadz::GetIABTCFString(std::string_view key) {
    return NativeText(kVadz, "getIABTCFString", {S(kActivity), S(key)});
}
void VantoKz3Vadz::GetTrackingAuthorizationStatus() {
    engine::Log::Info("{}Obtaining is not supported on the Android platform", TAG);
}

// Each view enters itself in the static list that `Dispatch` searches, which is how an event
// carrying just a kind and an id finds its object.
VantoKz3AdView::VantoKz3AdView(Kind k, std::string id) : kind(k), indexId(std::move(id)) { views.push_back(this); }

// The list holds plain pointers, so a view must leave it on destruction or `Dispatch` would reach
// a dead object.
VantoKz3AdView::~VantoKz3AdView() { std::erase(views, this); }

void VantoKz3AdView::Dispatch(Kind kind, std::string_view indexId, int code, const VantoKz3AdError& error,
                              const VantoKz3AdValue& value) {
    // Kind and id must both match, so a banner and a native view may share an id. If two views
    // share both, the one created first gets the event.
    auto it = std::find_if(views.begin(), views.end(),
                           [&](const VantoKz3AdView* v) { return v->kind == kind && v->indexId == indexId; });
    // An event may arrive after its view is gone; it is dropped.
    if (it == views.end()) return;
    VantoKz3AdView& view = **it;
    switch (code) {
        case VantoKz3AdEvent::AdLoaded: view.loaded.Raise(view); break;
        case VantoKz3AdEvent::AdLoadFail: view.loadFailed.Raise(view, error); break;
        case VantoKz3AdEvent::AdOpened: view.opened.Raise(view); break;
        case VantoKz3AdEvent::AdClosed: view.closed.Raise(view); break;
        case VantoKz3AdEvent::AdPayRevenue: view.payRevenue.Raise(view, value); break;
        default: break;
    }
}

void VantoKz3Vadz::SetCOPPA(bool value) { CallNative(kVadz, "setCOPPA", {value}); }
void VantoKz3Vadz::SetGDPR(bool value) { CallNative(kVadz, "setGDPR", {value}); }
void VantoKz3Vadz::SetCCPA(bool value) { CallNative(kVadz, "setCCPA", {value}); }

void VantoKz3Vadz::SetAdBuildConfig(const VantoAdBuildConfig& config) {
    // Kept on this side too, because `InitializeVadzSdk` applies its defaults only when no config
    // was set before.
    buildConfig = config;
    CallNative(kVadz, "setAdBuildConfig", {S(kActivity), config.ToJson()});
}

void VantoKz3Vadz::SetAutoPauseGame(bool value) {
    autoPauseGame = value;
    engine::Log::Info("{}Auto-pause while an advert is open: {}", TAG, value ? "on" : "off");
}

void VantoKz3Vadz::InitializeVadzSdk() {
    // The native side must have a build config before it starts, so a game that set none gets this
    // default one.
    if (!buildConfig)
        SetAdBuildConfig(VantoAdBuildConfig()
                             .SetEnableUserPrivacyDialog(false)
                             .SetEnableUserMessagingPlatform(VantoVadzUMPState::NOT_SET)
                             .SetEnableATTAuthorization(true));
    // This flag follows the SDK's answer in `Initialize`, not the call below, so after a failed
    // start another attempt gets through.
    if (VantoKz3VadzCallback::_initialized) {
        engine::Log::Warning("{}The SDK has been initialized, please do not initialize the SDK repeatedly.", TAG);
        return;
    }
    // The object that receives the answers must exist before the native start, since only its name
    // is passed along.
    if (!VantoKz3VadzCallback::Instance()) {
        VantoKz3VadzCallback* made = nullptr;
        MakeKeptObject(VantoKz3VadzCallback::kObjectName,
                       [&](engine::SceneObject& o) { made = &o.AddComponent<VantoKz3VadzCallback>(); });
        if (made && VantoKz3VadzCallback::Instance() != made)
            engine::Log::Error("{}There is already a VantoKz3VadzCallback in the scene: remove it", TAG);
    }
    auto* settings = engine::Resources::Load<VantoAdSettings>(kSettingsPath);
    if (!settings) {
        engine::Log::Error("{}The SDK has not been initialized yet. The VantoAdSettings is missing.", TAG);
        return;
    }
    engine::Log::Info("{}Starting the advertising SDK; auto-pause {}", TAG, autoPauseGame ? "on" : "off");
    // The last two arguments tell the native side where to answer. The method name must equal the
    // one registered in `VantoKz3VadzCallback::Describe`, or the answers find no method.
    CallNative(kVadz, "initVadz",
               {S(kActivity), settings->AndroidAppKey(), S(VantoKz3VadzCallback::kObjectName),
                S(VantoKz3VadzCallback::kMethodName)});
}

void VantoKz3VadzCallback::Describe(engine::Type<VantoKz3VadzCallback>& type) {
    type.Method("VantoKz3VadzCallbackResult", &VantoKz3VadzCallback::VantoKz3VadzCallbackResult);
}

void VantoKz3VadzCallback::OnCreate() {
    // The first component wins: a later one neither replaces it nor is kept across loads.
    if (s_instance.Get()) return;
    s_instance = this;
    if (engine::Scene* scene = GetScene()) scene->KeepAcrossLoads(Owner());
}

void VantoKz3VadzCallback::OnDestroy() {
    // The comparison matters because a surplus component, ignored in `OnCreate`, must not clear
    // the reference to the active one when it is destroyed.
    if (s_instance.Get() == this) s_instance.Reset();
}

void VantoKz3VadzCallback::PauseGame() {
    // With auto-pause off, time and volume are left alone, and a game that wants a pause must act
    // on the opened and closed events.
    if (!VantoKz3Vadz::AutoPauseGame()) return;
    pausedForAdvert = true;
    engine::Time::timeScale = 0.0f;
    engine::AudioListener::volume = 0.0f;
}

void VantoKz3VadzCallback::ResumeGame() {
    if (!VantoKz3Vadz::AutoPauseGame()) return;
    pausedForAdvert = false;
    engine::Time::timeScale = 1.0f;
    engine::AudioListener::volume = 1.0f;
}

void VantoKz3VadzCallback::VantoKz3VadzCallbackResult(const std::string& text) {
    // The text is masked before it is logged, as it comes straight from the SDK and may hold user
    // data.
    engine::Log::Info("{}The SDK callback result:{}\n", VantoKz3Vadz::TAG, VantoKz3SDK::MaskedForLog(text));
    Json::Value outer = Json::Deserialize(text);
    const Json::Map* message = outer.AsMap();
    if (!message || !message->Has("flag") || !message->Has("data")) return;
    // The payload is JSON inside JSON: "data" must be a string that itself reads as an object, as
    // in {"flag": 1, "data": "{\"type\": 1}"}. A plain object there is not accepted, and the
    // message is dropped.
    std::optional<Json::Map> data = ObjectIn(message->Find("data"), true);
    if (!data) return;
    // One unreadable number abandons the rest of its message but not the game. The fields are read
    // before the events are raised, so handlers do not see a half-read message.
    try {
        switch (VantoKz3Fields::Int(*message, "flag", -1)) {
            case FLAG_INITIALIZE: Initialize(*data); break;
            case FLAG_AD_EVENT: AdEvent(*data); break;
            case FLAG_APP_EVENT:
                if (VantoKz3Fields::Int(*data, "status", 0) == EVENT_APP_FOREGROUND) appEnteredForeground.Raise();
                break;
            case FLAG_UMP_EVENT: {
                std::optional<Json::Map> e = ObjectIn(data->Find("error"), true);
                // Handlers get nullopt when the message carries no error, so they can tell that
                // apart from an error with code 0.
                consentFlowFinished.Raise(e ? std::optional(ErrorFrom(e)) : std::nullopt);
                break;
            }
            default: break;
        }
    } catch (const VantoKz3FieldError&) {
        engine::Log::Warning("{}A numeric field does not read: the message is dropped", VantoKz3Vadz::TAG);
    }
}

void VantoKz3VadzCallback::Initialize(const Json::Map& data) {
    bool success = data.Has("success") && data.Find("success")->ToInt32() == EVENT_INITIALIZE_SUCCESS;
    // Without a readable configuration the previous one stays, and that is what the handlers below
    // receive.
    if (std::optional<Json::Map> c = ObjectIn(data.Find("configuration"), true)) {
        configuration =
            Configuration{VantoKz3Fields::Int(*c, "userAge", 0), VantoKz3Fields::Int(*c, "attrackingStatus", 0),
                          VantoKz3Fields::Int(*c, "consentFlowUserGeography", 0)};
    }
    VantoKz3AdError error = ErrorFrom(ObjectIn(data.Find("error"), true));
    // Set before the events are raised, so a handler that asks whether the SDK is ready gets the
    // new state. Both events fire on failure as well; the first carries the success flag.
    _initialized = success;
    sdkInitialized.Raise(success, error);
    sdkInitialization.Raise(configuration, error);
}

void VantoKz3VadzCallback::AdEvent(const Json::Map& data) {
    if (!data.Has("type")) return;
    int type = VantoKz3Fields::Int(data, "type", 0);
    int code = VantoKz3Fields::Int(data, "code", -1);
    // Here, unlike in the outer message, "error" and "adValue" may be given either as objects or
    // as JSON text.
    VantoKz3AdError error = ErrorFrom(ObjectIn(data.Find("error"), false));
    VantoKz3AdValue value;
    if (std::optional<Json::Map> v = ObjectIn(data.Find("adValue"), false)) {
        value.networkName = v->Text("networkName");
        value.revenuePrecision = v->Text("revenuePrecision");
        // The revenue is read from its text form, with a point as the separator. If it does not
        // parse it counts as 0.0 and the event is still raised, so a bad amount does not hide the
        // event itself.
        if (const Json::Value* r = v->Find("revenue")) value.revenue = InvariantDouble(r->Text()).value_or(0.0);
        value.currency = v->Text("currency");
    }
    switch (type) {
        // The full-screen formats have one shared object each and need no id; banner and native
        // events carry "indexId" to pick their view.
        case kTypeRewarded: VantoKz3RewardAd::Helper().Callbacks(code, error, value); break;
        case kTypeInterstitial: VantoKz3InterstitialAd::Helper().Callbacks(code, error, value); break;
        case kTypeAppOpen: VantoKz3AppOpenAd::Helper().Callbacks(code, error, value); break;
        case kTypeBanner:
            VantoKz3AdView::Dispatch(VantoKz3AdView::Kind::Banner, data.Text("indexId"), code, error, value);
            break;
        case kTypeNative:
            VantoKz3AdView::Dispatch(VantoKz3AdView::Kind::Native, data.Text("indexId"), code, error, value);
            break;
        default: break;
    }
}

void VantoVadzAdRevenue::Describe(engine::Type<VantoVadzAdRevenue>& type) {
    type.Method("VantoKz3VadzAdRevenueResult", &VantoVadzAdRevenue::VantoKz3VadzAdRevenueResult);
}

void VantoVadzAdRevenue::OnCreate() {
    if (s_instance.Get()) return;
    s_instance = this;
    if (engine::Scene* scene = GetScene()) scene->KeepAcrossLoads(Owner());
}

void VantoVadzAdRevenue::SetAdRevenueDelegate(Handler h) {
    handler = std::move(h);
    // A later call only swaps the handler: the object and the native registration are made once,
    // as long as the object lives.
    if (s_instance.Get()) return;
    // As with the main callback, the object comes before the native call that names it.
    MakeKeptObject(kObjectName, [](engine::SceneObject& o) { o.AddComponent<VantoVadzAdRevenue>(); });
    CallNative(VantoKz3Classes::kVadzAdRevenue, "initialize", {S(kObjectName), S(kMethodName)});
}

void VantoVadzAdRevenue::VantoKz3VadzAdRevenueResult(const std::string& text) {
    engine::Log::Info("{}The SDK callback result:{}\n", TAG, VantoKz3SDK::MaskedForLog(text));
    Json::Value outer = Json::Deserialize(text);
    const Json::Map* message = outer.AsMap();
    if (!message || !message->Has("event_name") || !message->Has("event_data")) return;
    std::optional<Json::Map> data = ObjectIn(message->Find("event_data"), true);
    // Other event names may arrive on the same method; only advert revenue is passed on.
    if (!data || message->Text("event_name") != "track_ad_revenue") return;
    double revenue = 0.0;
    if (const Json::Value* r = data->Find("ad_revenue")) {
        revenue = InvariantDouble(r->Text()).value_or(0.0);
    }
    // The handler is static and may be empty, in which case the report is logged above and goes no
    // further.
    if (handler)
        handler(data->Text("ad_platform"), data->Text("ad_source"), data->Text("ad_format"), data->Text("ad_unit_name"),
                revenue, data->Text("currency"));
}

}  // namespace Vanto::VADZ
