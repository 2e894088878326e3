#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace Vanto::AntiAddiction {

enum class VantoKz3EventAction { ResumeGame = 0, EndGame = 1 };

/// The result types of the SDK's answers.
namespace VantoKz3EventCode {
inline constexpr int RESULT_TYPE_INIT = 8001;
inline constexpr int RESULT_TYPE_TIME_LIMIT = 8002;
inline constexpr int RESULT_TYPE_CERTIFICATION = 8003;
inline constexpr int RESULT_TYPE_PLAYER_DISCONNECTED = 8005;
inline constexpr int RESULT_TYPE_BEHAVIOR_RESULT = 8006;
}  // namespace VantoKz3EventCode

namespace VantoKz3Constants {
inline constexpr std::string_view LOG_TAG = "[Vanto-AntiAddiction-SDK]";
}

using InitDelegate = std::function<void(bool result, const std::string& content)>;
using TimeLimitNotifyDelegate = std::function<void(VantoKz3EventAction eventAction, int eventCode,
                                                   const std::string& title, const std::string& content)>;
using PlayerDisconnectionDelegate = std::function<void(const std::string& title, const std::string& content)>;
using VerifyCertificationDelegate = std::function<void(VantoKz3EventAction eventAction)>;
using BehaviorResultDelegate = std::function<void(bool result, const std::string& content)>;

/// The receiver of the anti-addiction SDK's answers: one callback slot per result type, each replaced by the next
/// one set. It sits on the SDK's own object, which the SDK's answers are addressed to.
class VantoKz3AntiDelegate final : public engine::Component {
public:
    static void Describe(engine::Type<VantoKz3AntiDelegate>& type);
    static constexpr std::string_view SdkObjectName = "VantoKz3AntiAddictionSDK";
    static constexpr std::string_view SdkMethodName = "VantoKz3SDKCallBackResult";

    /// Decodes one answer and calls the slot of its result type. Empty, broken or incomplete answers are dropped.
    void VantoKz3SDKCallBackResult(const std::string& result);

    InitDelegate _initDelegate;
    TimeLimitNotifyDelegate _timeLimitNotifyDelegate;
    PlayerDisconnectionDelegate _playerDisconnectionDelegate;
    VerifyCertificationDelegate _certificationDelegate;
    BehaviorResultDelegate _behaviorResultDelegate;
};

/// The anti-addiction SDK: it decides how long minors and guests may play, certifies a player's real name and
/// sends play-time notices. Every call goes to the SDK's one object, made on first use and kept across scenes.
class VantoKz3AntiAddiction {
public:
    static constexpr std::string_view SDK_VERSION = "3.2.10";

    static void SetInitCallBack(InitDelegate callback);
    static void SetTimeLimitNotifyCallBack(TimeLimitNotifyDelegate callback);
    static void SetPlayerDisconnectionCallBack(PlayerDisconnectionDelegate callback);
    /// Starts the SDK once with the game's app key; a second start only warns.
    static void Init();
    static void Init(InitDelegate init, TimeLimitNotifyDelegate timeLimit, PlayerDisconnectionDelegate disconnection);
    static void VerifyCertificationInfo(const std::string& accountId, VerifyCertificationDelegate callback);
    static void Online(BehaviorResultDelegate callback);
    static void Offline(BehaviorResultDelegate callback);
    static bool IsChineseMainland();
    static bool IsGuestUser();
    static int getAge();
    static std::string_view GetSDKVersion() { return SDK_VERSION; }
    /// The extra JSON of the start call: the log and debug switches that are on, or empty text when neither is.
    static std::string Extra(bool isEnableLog, bool isEnableDebugMode);
    /// Whether the start call has been made.
    static bool Initialized();
    /// Run once as the program starts: starts the SDK when its settings are enabled and load it by themselves.
    static void AutoInit();
    /// Forgets the SDK's object, as at the program's start.
    static void ResetForTests();
};

}  // namespace Vanto::AntiAddiction
