#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "publisher/net/vanto_json_object.h"
#include "publisher/vadz/vanto_event.h"

namespace Vanto::VADZ {

/// What the advertising SDK reports of an advert.
namespace VantoKz3AdEvent {
inline constexpr int AdError = -1;
inline constexpr int AdOpened = 1001;
inline constexpr int AdClosed = 1002;
inline constexpr int AdLoaded = 1003;
inline constexpr int AdLoadFail = 1004;
inline constexpr int AdOpenFail = 1005;
inline constexpr int AdOpening = 1006;
inline constexpr int AdReward = 2001;
inline constexpr int AdPayRevenue = 2002;
}  // namespace VantoKz3AdEvent

struct VantoKz3AdError {
    int code = 0;
    std::string message;
};

/// What one paid impression earned.
struct VantoKz3AdValue {
    std::string networkName, revenuePrecision;
    double revenue = 0.0;
    std::string currency;
};

enum class VantoVadzUMPState { DISABLE = 0, ENABLE = 1, NOT_SET = 2 };
enum class VantoVadzPersonalizedAdState { PersonalizedAdOn = 0, PersonalizedAdOff = 1 };

/// How the SDK builds its own screens; the setters chain.
class VantoAdBuildConfig {
public:
    VantoAdBuildConfig& SetEnableUserPrivacyDialog(bool value) { return Set(_enableUserPrivacyDialog, value); }
    VantoAdBuildConfig& SetUserAgreementUrl(std::string value) { return Set(_userAgreementUrl, std::move(value)); }
    VantoAdBuildConfig& SetPrivacyPolicyUrl(std::string value) { return Set(_privacyPolicyUrl, std::move(value)); }
    /// The SDK's own age prompt's colours, as their JSON text.
    VantoAdBuildConfig& SetAgePopBuildConfig(std::string json) { return Set(_agePopBuildConfig, std::move(json)); }
    VantoAdBuildConfig& SetEnableUserMessagingPlatform(VantoVadzUMPState v) {
        return Set(_enableUserMessageingPlatform, v);
    }
    VantoAdBuildConfig& SetEnableATTAuthorization(bool value) { return Set(_enableATTAuthorization, value); }

    std::string ToJson() const;

private:
    template <class F, class V>
    VantoAdBuildConfig& Set(F& field, V value) {
        field = std::move(value);
        return *this;
    }

    bool _enableUserPrivacyDialog = false;
    std::string _userAgreementUrl, _privacyPolicyUrl;
    std::optional<std::string> _agePopBuildConfig;
    VantoVadzUMPState _enableUserMessageingPlatform = VantoVadzUMPState::NOT_SET;
    bool _enableATTAuthorization = true;
};

/// One advert format: load, show, whether one is ready, and its events.
class VantoKz3AdBase {
public:
    virtual ~VantoKz3AdBase() = default;

    std::string adPlacement;
    std::string customData;
    bool autoDelayIfLoadFail = false;

    Event<VantoKz3AdBase&> loaded;
    Event<VantoKz3AdBase&, const VantoKz3AdError&> loadFailed;
    Event<VantoKz3AdBase&> opening;
    Event<VantoKz3AdBase&> opened;
    Event<VantoKz3AdBase&, const VantoKz3AdError&> openFailed;
    Event<VantoKz3AdBase&> closed;
    Event<VantoKz3AdBase&, const VantoKz3AdValue&> payRevenue;

    void LoadAd();
    void ShowAd(std::string_view placement = "", std::string_view custom = "");
    bool IsLoaded() const;

    /// The native call's argument: placement, custom data, the delay flag and the count of revenue handlers.
    std::string ArgumentJson() const;
    /// An SDK event for this format.
    virtual void Callbacks(int code, const VantoKz3AdError& error, const VantoKz3AdValue& value);

protected:
    struct Methods {
        std::string_view load, show, isLoaded;
    };
    explicit VantoKz3AdBase(Methods m) : methods(m) {}

private:
    Methods methods;
};

class VantoKz3RewardAd final : public VantoKz3AdBase {
public:
    static VantoKz3RewardAd& Helper();
    Event<VantoKz3AdBase&> earned;
    void Callbacks(int code, const VantoKz3AdError& error, const VantoKz3AdValue& value) override;

private:
    VantoKz3RewardAd() : VantoKz3AdBase({"loadRewardAdV2", "showRewardAdV2", "isRewardedAdLoadedV2"}) {}
};

class VantoKz3InterstitialAd final : public VantoKz3AdBase {
public:
    static VantoKz3InterstitialAd& Helper();

private:
    VantoKz3InterstitialAd()
        : VantoKz3AdBase({"loadInterstitialAdV2", "showInterstitialAdV2", "isInterstitialAdLoadedV2"}) {}
};

class VantoKz3AppOpenAd final : public VantoKz3AdBase {
public:
    static VantoKz3AppOpenAd& Helper();

private:
    VantoKz3AppOpenAd() : VantoKz3AdBase({"loadAppOpenAd", "showAppOpenAd", "isAppOpenAdLoaded"}) {}
};

/// The advertising SDK's authored settings: without them the SDK never starts. The app key itself is the
/// settings file's "advertAppKey", so that no key sits among the assets.
class VantoAdSettings final : public engine::Asset {
public:
    static void Describe(engine::Type<VantoAdSettings>&) {}
    /// Trimmed.
    std::string AndroidAppKey() const;
};

/// The advertising SDK: consent flags, build configuration and start.
/// A banner or native advert view, told apart by the index id the SDK gives it. This game places none, but the
/// SDK's events for them still arrive and find their view.
class VantoKz3AdView {
public:
    enum class Kind { Banner, Native };
    VantoKz3AdView(Kind kind, std::string indexId);
    ~VantoKz3AdView();
    VantoKz3AdView(const VantoKz3AdView&) = delete;
    VantoKz3AdView& operator=(const VantoKz3AdView&) = delete;

    Kind kind;
    std::string indexId;
    Event<VantoKz3AdView&> loaded;
    Event<VantoKz3AdView&, const VantoKz3AdError&> loadFailed;
    Event<VantoKz3AdView&> opened;
    Event<VantoKz3AdView&> closed;
    Event<VantoKz3AdView&, const VantoKz3AdValue&> payRevenue;

    /// Hands an SDK event to the view of that kind and index id; nothing when there is none.
    static void Dispatch(Kind kind, std::string_view indexId, int code, const VantoKz3AdError& error,
                         const VantoKz3AdValue& value);

private:
    static inline std::vector<VantoKz3AdView*> views;
};

class VantoKz3Vadz {
public:
    static constexpr std::string_view TAG = "[VantoVadz] ";
    static constexpr std::string_view kSettingsPath = "Vanto/VantoAdSettings";

    // Queries and tools of the SDK that the game itself never calls.
    static bool IsGDPRUserConsent();
    static bool IsCOPPAAgeRestricted();
    static bool IsCCPADoNotSell();
    static void SetPersonalizedState(VantoVadzPersonalizedAdState state);
    static int GetUserAge();
    static std::string GetUserIdentifier();
    static void SetUserIdentifier(std::string_view id);
    static void ShowDebugger();
    static void ShowPopupToReportAd();
    static void ShowUmpForExistingUser();
    /// The consent string stored under `key`; empty when there is none.
    static std::string GetIABTCFString(std::string_view key);
    /// The phone's ad-tracking permission; this platform cannot read it.
    static void GetTrackingAuthorizationStatus();

    static void SetCOPPA(bool value);
    static void SetGDPR(bool value);
    static void SetCCPA(bool value);
    static void SetAdBuildConfig(const VantoAdBuildConfig& config);
    /// Starts the SDK once; without its settings it never starts.
    static void InitializeVadzSdk();
    static void SetAutoPauseGame(bool value);
    static bool AutoPauseGame() { return autoPauseGame; }

private:
    static inline std::optional<VantoAdBuildConfig> buildConfig;
    static inline bool autoPauseGame = true;
};

/// The persistent receiver of the advertising SDK's messages: {"flag": n, "data": "<JSON text>"}.
class VantoKz3VadzCallback final : public engine::Component {
public:
    static void Describe(engine::Type<VantoKz3VadzCallback>& type);

    static constexpr std::string_view kObjectName = "VantoKz3VadzCallback";
    static constexpr std::string_view kMethodName = "VantoKz3VadzCallbackResult";
    static constexpr int FLAG_INITIALIZE = 0;
    static constexpr int FLAG_AD_EVENT = 1;
    static constexpr int FLAG_APP_EVENT = 2;
    static constexpr int FLAG_UMP_EVENT = 3;
    static constexpr int EVENT_INITIALIZE_SUCCESS = 1;
    static constexpr int EVENT_APP_FOREGROUND = 1;

    struct Configuration {
        int userAge = 0, attrackingStatus = 0, consentFlowUserGeography = 0;
    };

    static VantoKz3VadzCallback* Instance() { return s_instance.Get(); }
    static bool Initialized() { return _initialized; }
    static const std::optional<Configuration>& GetConfiguration() { return configuration; }

    static inline Event<bool, const VantoKz3AdError&> sdkInitialized;
    static inline Event<const std::optional<Configuration>&, const VantoKz3AdError&> sdkInitialization;
    static inline Event<> appEnteredForeground;
    static inline Event<const std::optional<VantoKz3AdError>&> consentFlowFinished;

    void VantoKz3VadzCallbackResult(const std::string& text);

    /// While an advert is open the game stands still and is silent; afterwards both go back to 1.
    static void PauseGame();
    static void ResumeGame();
    /// An advert holds the game still; the game's own time scale gives way to it.
    static bool IsGamePausedForAdvert() { return pausedForAdvert; }

private:
    friend class VantoKz3Vadz;
    void OnCreate() override;
    void OnDestroy() override;

    static void Initialize(const VantoJSONObject::Map& data);
    static void AdEvent(const VantoJSONObject::Map& data);

    static inline engine::Ref<VantoKz3VadzCallback> s_instance;
    static inline bool _initialized = false;
    static inline bool pausedForAdvert = false;
    static inline std::optional<Configuration> configuration;
};

/// Reports each paid impression to a handler (platform, source, format, unit, revenue, currency).
class VantoVadzAdRevenue final : public engine::Component {
public:
    static void Describe(engine::Type<VantoVadzAdRevenue>& type);

    static constexpr std::string_view kObjectName = "VantoVadzAdRevenue";
    static constexpr std::string_view kMethodName = "VantoKz3VadzAdRevenueResult";
    static constexpr std::string_view TAG = "[VantoVadzAdRevenue] ";

    using Handler =
        std::function<void(const std::string& platform, const std::string& source, const std::string& format,
                           const std::string& unitName, double revenue, const std::string& currency)>;
    static void SetAdRevenueDelegate(Handler handler);

    void VantoKz3VadzAdRevenueResult(const std::string& text);

private:
    void OnCreate() override;

    static inline Handler handler;
    static inline engine::Ref<VantoVadzAdRevenue> s_instance;
};

}  // namespace Vanto::VADZ
