/*
 * Drives the start of the game from the age answer to the load of the game scene. OnStart asks for
 * the age, OnAge turns it into consent flags and starts the SDKs, and WaitForAdvert then shows an
 * app-open advert or moves on. Once an advert is shown, its closed or openFailed handler carries
 * the flow on through OpenAdCallback. The state that callbacks need sits in one static Shared,
 * since they can come when the controller is gone. LoadNextScene is the way into the game scene
 * and lets one request through.
 */
#include "publisher/launch/vanto_launch.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/template.h"
#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/platform/screen.h"
#include "engine/platform/store.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "foundation/inventory.h"
#include "publisher/analytics/analytics_service_manager.h"
#include "publisher/anti_addiction_manager.h"
#include "publisher/bridges/publisher_settings.h"
#include "publisher/bridges/vanto_kz3_analytics.h"
#include "publisher/bridges/vanto_kz3_sdk.h"
#include "publisher/bridges/vanto_kz3_utils.h"
#include "publisher/privacy/vanto_privacy_policy.h"
#include "publisher/ui/vanto_dialog_ui.h"
#include "publisher/vadz/vanto_kz3_vadz.h"

using namespace Vanto::VADZ;

namespace {

constexpr const char* kOfflineSwitch = "OFFLINE_ENTER_GAME_SWITCH";
constexpr const char* kNoNetwork = "无网络连接，请检查";
constexpr const char* kGooglePlay = "googleplay";
// While an audio advert plays, the player's volumes from before it are kept here too, so that a program killed
// in the middle of one still gets them back at its next start.
constexpr const char* kKeptSfxKey = "AudioAdvertKeptSFXVolume";
constexpr const char* kKeptMusicKey = "AudioAdvertKeptMusicVolume";
constexpr int kLogoX = 20, kLogoY = 70, kLogoSize = 70, kMuteDelay = 10;

// A function-local static is built at its first use, so a loader can be handed in during another
// file's static initialisation.
std::function<void(std::string_view)>& SceneLoader() {
    static std::function<void(std::string_view)> loader;
    return loader;
}

VantoLaunch::Shared& State() {
    static VantoLaunch::Shared shared;
    return shared;
}

// The unsigned char parameter matters: tolower is undefined for negative values, which plain char
// can hold for bytes above 127.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

void SetActive(const engine::Ref<engine::SceneObject>& o, bool active) {
    if (engine::SceneObject* object = o.Get()) object->SetActive(active);
}

// A handed-in loader takes precedence over the engine's own scene load. With neither a loader nor
// an engine, nothing happens.
void LoadGameScene() {
    if (SceneLoader())
        SceneLoader()(VantoLaunch::kGameScene);
    else if (engine::Engine::Exists())
        engine::Engine::Instance().LoadScene([](engine::Scene& scene) {
            // A game scene that cannot be loaded leaves nothing to play, so the engine is ended as
            // failed.
            if (!engine::LoadSceneInto(scene, std::string("Scenes/") + std::string(VantoLaunch::kGameScene)))
                engine::Engine::Instance().EndAsFailed();
        });
}

// The ids are removed in the slots RegisterAppOpenHandlers filled: 0 loaded, 1 load failed, 2
// opened, 3 open failed, 4 closed. A new event needs a slot in both functions. The flag makes a
// second call harmless.
void UnregisterAppOpenHandlers() {
    VantoLaunch::Shared& s = State();
    if (!s.appOpenHandlersOn) return;
    VantoKz3AppOpenAd& ad = VantoKz3AppOpenAd::Helper();
    ad.loaded.Remove(s.appOpenHandlerIds[0]);
    ad.loadFailed.Remove(s.appOpenHandlerIds[1]);
    ad.opened.Remove(s.appOpenHandlerIds[2]);
    ad.openFailed.Remove(s.appOpenHandlerIds[3]);
    ad.closed.Remove(s.appOpenHandlerIds[4]);
    s.appOpenHandlersOn = false;
}

void LoadNextScene() {
    UnregisterAppOpenHandlers();
    VantoLaunch::Shared& s = State();
    // Several paths can end here, such as the wait, an advert closing and StartGame. The first one
    // sets the flag and later ones stop; nothing in this code clears it again.
    if (s.gameSceneRequested) return;
    s.gameSceneRequested = true;
    LoadGameScene();
}

// Continues what the advert interrupted, chosen by the placement ShowOpenAds stored. After the
// launch placement comes the game scene; after the start placement the player is identified first,
// and StartGame loads the scene.
void OpenAdCallback() {
    VantoLaunch::Shared& s = State();
    const std::string& placement = s.openAdPlacement;
    if (placement.ends_with(VantoLaunch::PLACEMENT_GAME_LAUNCH)) {
        LoadNextScene();
    } else if (placement == VantoLaunch::PLACEMENT_START_GAME) {
        s.isLaunchIdentify = true;
        if (VantoLaunch* c = s.controller.Get())
            AntiAddictionManager::Instance().IndentifyUser([c] { c->StartGame(); });
    }
}

void RegisterAppOpenHandlers() {
    VantoLaunch::Shared& s = State();
    // Without this check a second call would overwrite the stored ids, and the first set of
    // handlers could no longer be removed.
    if (s.appOpenHandlersOn) return;
    VantoKz3AppOpenAd& ad = VantoKz3AppOpenAd::Helper();
    std::string tag(VantoKz3Vadz::TAG);
    s.appOpenHandlerIds[0] =
        ad.loaded.Add([tag](VantoKz3AdBase&) { engine::Log::Info("{}OnAppOpenAdLoadedEvent event received", tag); });
    s.appOpenHandlerIds[1] = ad.loadFailed.Add([tag](VantoKz3AdBase&, const VantoKz3AdError& e) {
        engine::Log::Info("{}OnAppOpenAdLoadFailedEvent event received with error: {} {}", tag, e.code, e.message);
    });
    s.appOpenHandlerIds[2] =
        ad.opened.Add([tag](VantoKz3AdBase&) { engine::Log::Info("{}OnAppOpenAdOpenedEvent event received", tag); });
    s.appOpenHandlerIds[3] = ad.openFailed.Add([tag](VantoKz3AdBase&, const VantoKz3AdError& e) {
        engine::Log::Info("{}OnAppOpenAdOpenFailedEvent event received with error: {} {}", tag, e.code, e.message);
        // The handlers go before the flow continues, so one advert cannot continue it twice by
        // reporting both a failure and a close.
        UnregisterAppOpenHandlers();
        OpenAdCallback();
    });
    s.appOpenHandlerIds[4] = ad.closed.Add([tag](VantoKz3AdBase&) {
        engine::Log::Info("{}OnAppOpenAdClosedEvent event received", tag);
        UnregisterAppOpenHandlers();
        OpenAdCallback();
    });
    s.appOpenHandlersOn = true;
}

// True means an advert has been asked to show and the caller must stop there, leaving the next
// step to the advert's handlers. False means none was loaded and the caller goes on itself.
bool ShowOpenAds(std::string_view placement) {
    VantoKz3AppOpenAd& ad = VantoKz3AppOpenAd::Helper();
    if (!ad.IsLoaded()) return false;
    // Stored before ShowAd, so a handler that fires during that call already finds the right
    // placement.
    State().openAdPlacement = std::string(placement);
    ad.ShowAd(placement);
    return true;
}

engine::KeyValueStore* Store() { return engine::Engine::Exists() ? &engine::Engine::Instance().Store() : nullptr; }

/// An audio advert silences the game through the mixer (`IsAudioAdvertPlaying`) and never writes the saved
/// volumes, so nothing is lost if the game ends meanwhile. What they were as it began is kept, once however many
/// times it reports itself shown.
void KeepVolumes() {
    VantoLaunch::Shared& s = State();
    Inventory& inventory = Inventory::Instance();
    // The playing flag is what makes repeated reports harmless: a second one would otherwise store
    // volumes changed during the advert as the earlier ones. If either volume is not there yet,
    // nothing is kept and the flag stays off.
    if (s.audioAdvertPlaying || !inventory.SFXVolume || !inventory.MusicVolume) return;
    s.tempSFXVolume = *inventory.SFXVolume;
    s.tempMusicVolume = *inventory.MusicVolume;
    s.audioAdvertPlaying = true;
    if (engine::KeyValueStore* store = Store()) {
        store->SetInt(kKeptSfxKey, s.tempSFXVolume);
        store->SetInt(kKeptMusicKey, s.tempMusicVolume);
    }
}

void ForgetKeptVolumes() {
    if (engine::KeyValueStore* store = Store()) {
        store->Delete(kKeptSfxKey);
        store->Delete(kKeptMusicKey);
    }
}

/// The advert is over: the volumes from before it come back, so a change made while it played does not outlive
/// it.
void RestoreVolumes() {
    VantoLaunch::Shared& s = State();
    Inventory& inventory = Inventory::Instance();
    if (!s.audioAdvertPlaying || !inventory.SFXVolume || !inventory.MusicVolume) return;
    // The values return before the kept copies are deleted. A program killed between the two steps
    // still finds the copies at its next start.
    inventory.SFXVolume->SetValue(s.tempSFXVolume);
    inventory.MusicVolume->SetValue(s.tempMusicVolume);
    s.audioAdvertPlaying = false;
    ForgetKeptVolumes();
}

/// At a start: volumes kept by a program that was killed during an audio advert come back.
void RestoreVolumesKeptByAnEarlierRun() {
    State().audioAdvertPlaying = false;
    engine::KeyValueStore* store = Store();
    Inventory& inventory = Inventory::Instance();
    // KeepVolumes writes the effects key first, so that key alone tells whether anything was kept.
    // If the music key is missing, its current volume serves as the fallback and stays as it is.
    if (!store || !store->Has(kKeptSfxKey) || !inventory.SFXVolume || !inventory.MusicVolume) return;
    inventory.SFXVolume->SetValue(store->GetInt(kKeptSfxKey, *inventory.SFXVolume));
    inventory.MusicVolume->SetValue(store->GetInt(kKeptMusicKey, *inventory.MusicVolume));
    ForgetKeptVolumes();
}

}  // namespace

void VantoLaunch::Describe(engine::Type<VantoLaunch>& type) {
    type.Field("loginObj", &VantoLaunch::loginObj)
        .Field("loadObj", &VantoLaunch::loadObj)
        .Field("loginButtonObj", &VantoLaunch::loginButtonObj)
        .Field("isCanPlayGame", &VantoLaunch::isCanPlayGame)
        .Method("Login", &VantoLaunch::Login)
        .Method("ShowButton", &VantoLaunch::ShowButton);
}

// The shared data is handed out while the controller lives or an audio unit exists. Before the
// first launch scene the answer is null, so callers must check it.
VantoLaunch::Shared* VantoLaunch::Instance() { return State().controller.Get() || State().adUnit ? &State() : nullptr; }

void VantoLaunch::SetSceneLoader(std::function<void(std::string_view)> loader) { SceneLoader() = std::move(loader); }

bool VantoLaunch::HasNetwork() { return true; }

// Any channel other than the one named counts, whatever its letter case: "GooglePlay" gives false.
// An empty code, as before OnStart has read it, gives true.
bool VantoLaunch::IsChinaChannel() { return Lower(State().channelCode) != kGooglePlay; }

bool VantoLaunch::IsOfflineEnterGameEnable() { return VantoKz3Utils::BoolParams(kOfflineSwitch, false); }

void VantoLaunch::SetChannelCodeForTests(std::string code) { State().channelCode = std::move(code); }

const std::string& VantoLaunch::ChannelCode() { return State().channelCode; }

// Can only reveal the login button, never hide it: false is ignored, and so is a call after the
// launch scene's controller is gone.
void VantoLaunch::RefreshLoginButton(bool isShowButton) {
    VantoLaunch* c = State().controller.Get();
    if (!isShowButton || !c) return;
    SetActive(c->loginObj, true);
    SetActive(c->loginButtonObj, true);
    SetActive(c->loadObj, false);
}

bool VantoLaunch::IsAudioAdvertPlaying() { return State().audioAdvertPlaying; }

void VantoLaunch::ShowAudioAds() {
    AudioAdverts::Unit* unit = State().adUnit.get();
    if (!unit) return;
    bool available = unit->IsAdAvailable();
    engine::Log::Info("{} audio advert available: {}", TAG, available ? "True" : "False");
    if (available) unit->Show();
}

// Asking has a side effect: a true answer also switches off rotation to both landscape sides.
bool VantoLaunch::IsChineseMainland() {
    if (!HasNetwork() || !State().isChineseIP) return false;
    engine::Log::Info("{}IsChineseMainland: true", TAG);
    engine::ScreenOrientations uprightOnly;
    uprightOnly.landscapeLeft = uprightOnly.landscapeRight = false;
    engine::Screen::SetAutorotation(uprightOnly);
    return true;
}

void VantoLaunch::OnCreate() {
    // Set at creation, so the static functions can reach the controller before OnStart runs.
    State().controller = this;
    SetActive(loginObj, false);
}

void VantoLaunch::OnStart() {
    // This must come before any audio advert can start, since KeepVolumes would write over the
    // volumes kept by the earlier run.
    RestoreVolumesKeptByAnEarlierRun();
    AnalyticsServiceManager::Init([](bool) {});
    engine::Ref<VantoLaunch> self(this);
    // The answer may come much later, so the controller is held by a Ref and looked up then; if it
    // is gone, the answer is dropped.
    VantoPrivacyPolicy::ShowPrivacyPopUp([self](int age) {
        if (VantoLaunch* c = self.Get()) c->OnAge(age);
    });
    State().channelCode = VantoKz3Utils::GetPublishChannelCode();
}

void VantoLaunch::OnAge(int age) {
    // The flags are set before InitWithAppKey, so the SDK has them as it starts. Age 12 gives
    // under-age, no consent and do-not-sell; 14 gives no under-age tag, no consent and
    // do-not-sell; 16 gives consent alone. For whole years the last two flags are always
    // opposites.
    VantoKz3Utils::SetTagForUnderAgeOfConsent(age < kUnderAgeBelow);
    VantoKz3Utils::SetUserConsent(age > kConsentAbove);
    VantoKz3Utils::SetDoNotSell(age < kDoNotSellBelow);
    VantoKz3SDK::InitWithAppKey(PublisherSettings::Get(PublisherSettings::Key::PublisherAppKey));
    StartAdvertising(age);
    StartAudioAdverts();
    VantoVadzAdRevenue::SetAdRevenueDelegate([](const std::string& platform, const std::string& source,
                                                const std::string& format, const std::string& unitName, double revenue,
                                                const std::string& currency) {
        engine::Log::Info("{} adPlatform:{} adSource:{} adFormat:{} adUnitName:{} revenue:{} currency:{}",
                          VantoVadzAdRevenue::TAG, platform, source, format, unitName, revenue, currency);
        VantoKz3AdRevenue record;
        // The names shift here: the record's source is the advertising platform in lower case,
        // while the advert's own source becomes networkName.
        record.source = Lower(platform);
        record.revenue = revenue;
        record.currency = currency;
        record.networkName = source;
        record.unitId = unitName;
        VantoKz3Analytics::TrackAdRevenue(record);
    });
    StartRoutine(WaitForAdvert());
}

void VantoLaunch::StartAdvertising(int age) {
    VantoKz3Vadz::SetCOPPA(age < kUnderAgeBelow);
    VantoKz3Vadz::SetGDPR(age > kConsentAbove);
    VantoKz3Vadz::SetCCPA(age < kDoNotSellBelow);
    AnalyticsServiceManager::LogEvent("vadz_initialization_start");
    VantoKz3Analytics::TrackEvent("vadz_initialization_start", AnalyticsParams{});
    // The subscription is made once per process, because a return to the launch scene would
    // otherwise add a second handler and log each event twice. The handler uses no controller, so
    // it may outlive this one.
    static bool subscribed = false;
    if (!subscribed) {
        subscribed = true;
        // Subscribed before InitializeVadzSdk below, so a result reported during that call is not
        // missed.
        VantoKz3VadzCallback::sdkInitialized.Add([](bool success, const VantoKz3AdError& error) {
            engine::Log::Info("[Vanto Vadz] OnSdkInitializedEvent, success:{}, error: {} {}",
                              success ? "True" : "False", error.code, error.message);
            AnalyticsServiceManager::LogEvent(success ? "vadz_initialization_success" : "vadz_initialization_fail");
            VantoKz3Analytics::TrackEvent("vadz_initialization_end",
                                          AnalyticsParams{{"success", success ? "True" : "False"}});
            RegisterAppOpenHandlers();
            VantoKz3AppOpenAd::Helper().LoadAd();
        });
    }
    VantoKz3Vadz::SetAdBuildConfig(VantoAdBuildConfig().SetEnableUserPrivacyDialog(false));
    VantoKz3Vadz::InitializeVadzSdk();
}

void VantoLaunch::StartAudioAdverts() {
    AudioAdverts::SetLogLevel(AudioAdverts::kLogLevelNone);
    AudioAdverts::Initialize(
        PublisherSettings::Get(PublisherSettings::Key::AudioAdvertKey), "",
        [] {
            // The unit is made only once the SDK reports success; until then ShowAudioAds finds
            // none and does nothing.
            auto unit = AudioAdverts::CreateAudioLogoUnit(AudioAdverts::Corner::BottomLeft, kLogoX, kLogoY, kLogoSize,
                                                          kMuteDelay);
            if (!unit) return;
            unit->shown.Add([] {
                engine::Log::Info("{} audio advert shown", TAG);
                KeepVolumes();
            });
            unit->closed.Add([] {
                engine::Log::Info("{} audio advert closed", TAG);
                RestoreVolumes();
            });
            unit->clicked.Add([] { engine::Log::Info("{} audio advert clicked", TAG); });
            unit->blocked.Add([] { engine::Log::Info("{} audio advert blocked", TAG); });
            unit->rewarded.Add([](int amount) { engine::Log::Info("{} audio advert rewarded {}", TAG, amount); });
            unit->impression.Add([] { engine::Log::Info("{} audio advert impression", TAG); });
            // Stored after its handlers are attached, so ShowAudioAds cannot show a unit whose
            // volume handling is still missing. Shared owns it, which keeps it past the launch
            // scene.
            State().adUnit = std::move(unit);
        },
        [](const std::string& error) {
            engine::Log::Error("{} the audio-advert SDK failed to start: {}", TAG, error);
        });
}

engine::Routine VantoLaunch::WaitForAdvert() {
    // Unscaled time keeps the wait at three real seconds even if game time is slowed or paused.
    co_await engine::WaitUnscaledSeconds(kAdvertWaitSeconds);
    engine::Log::Info("After 3s");
    if (!ShowOpenAds(PLACEMENT_GAME_LAUNCH)) {
        UnregisterAppOpenHandlers();
        LoadNextScene();
    }
}

void VantoLaunch::Login() {
    // Hidden at once so that a second press cannot start the login twice.
    SetActive(loginObj, false);
    Shared& s = State();
    if (!HasNetwork()) {
        if (isCanPlayGame) return LoadNextScene();
        SetActive(loginObj, true);
        VantoDialogUI::ShowMessageDialog(kNoNetwork);
        return;
    }
    // With an advert on its way, identification is left to OpenAdCallback; running it here too
    // would ask twice.
    if (ShowOpenAds(PLACEMENT_START_GAME)) return;
    s.isLaunchIdentify = true;
    engine::Ref<VantoLaunch> self(this);
    AntiAddictionManager::Instance().IndentifyUser([self] {
        if (VantoLaunch* c = self.Get()) c->StartGame();
    });
}

void VantoLaunch::StartGame() {
    engine::Log::Info("{}VantoLaunch startgame isLaunchIdentify:{}", TAG, State().isLaunchIdentify ? "True" : "False");
    // Loads nothing until Login or OpenAdCallback has set the flag on the way to identification.
    if (State().isLaunchIdentify) LoadNextScene();
}

void VantoLaunch::ShowButton() {
    SetActive(loadObj, false);
    SetActive(loginButtonObj, true);
    // This also ends a WaitForAdvert still counting, so the launch does not move on by itself
    // while the button waits for the player.
    StopAllRoutines();
}
