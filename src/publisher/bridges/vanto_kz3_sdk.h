#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "publisher/net/vanto_json_object.h"

namespace VantoKz3Constants {
inline constexpr std::string_view LOG_TAG = "[vanto-games-sdk] ";
inline constexpr std::string_view LIB_NAME = "__Internal";
}  // namespace VantoKz3Constants

/// The language codes the game SDK accepts.
namespace VantoKz3Language {
inline constexpr std::string_view SIMPLIFIED_CHINESE = "zh";
inline constexpr std::string_view English = "en";
inline constexpr std::string_view TRADITIONAL_CHINESE = "zh-hant";
inline constexpr std::string_view French = "fr";
inline constexpr std::string_view German = "de";
inline constexpr std::string_view Hindi = "hi";
inline constexpr std::string_view Italian = "it";
inline constexpr std::string_view Arabic = "ar";
inline constexpr std::string_view Spanish = "es";
inline constexpr std::string_view Indonesian = "in";
inline constexpr std::string_view Japanese = "ja";
inline constexpr std::string_view Korean = "ko";
inline constexpr std::string_view Portuguese = "pt";
inline constexpr std::string_view Russian = "ru";
inline constexpr std::string_view Turkish = "tr";
}  // namespace VantoKz3Language

/// What the game SDK is started with.
struct VantoKz3InitConfig {
    std::string appKey;
    std::string regionCode;
    int32_t gameType = 0;
    std::string appsflyerCustomUserId;

    std::string toJson() const;
};

/// The player's account, as login results carry it and the user centre is sent it.
struct VantoKz3User {
    static constexpr int32_t CONST_GENDER_MALE = 1;
    static constexpr int32_t CONST_GENDER_FEMALE = 2;

    std::string playerId, userId, yid, token, from;
    bool isNewUser = false;
    std::string nickName;
    int32_t level = 0, age = 0, gender = 0;
    std::string gameServerId, thirdpartyUid, thirdpartyToken;
    int32_t thirdpartyChannel = 0, partyid = 0;
    std::string partyname;
    int32_t partyroleid = 0;
    std::string partyrolename;
    int32_t power = 0, type = 0;
    int64_t roleCTime = 0;

    std::string toJson() const;
    /// The user of a login result. The token travels as "opsToken"; a field that is absent, null or does not read
    /// stays empty, 0 or false.
    static VantoKz3User getEntityToJson(const VantoJSONObject::Map& data);
};

/// The handlers of account results; each is empty until set.
class VantoKz3AccountDelegate {
public:
    using Map = VantoJSONObject::Map;
    using LoginHandler = std::function<void(int accountEvent, const std::optional<VantoKz3User>& user)>;
    using CodeHandler = std::function<void(int accountEvent)>;
    using ResultHandler = std::function<void(int accountEvent, const Map& resultData)>;

    static void SetLoginDelegate(LoginHandler h) { _loginDelegate = std::move(h); }
    static void SetLogoutDelegate(CodeHandler h) { _logoutDelegate = std::move(h); }
    static void SetRegistDelegate(CodeHandler h) { _registDelegate = std::move(h); }
    static void SetAchivementDelegate(ResultHandler h) { _achievementDelegate = std::move(h); }
    static void SetExitDelegate(ResultHandler h) { _exitDelegate = std::move(h); }
    /// Forgets the login, logout and register handlers; the achievement and exit handlers stay.
    static void ClearDelegates();

    /// Acts on account results (3000 to 3005) only.
    static void Callback(int flag, int resultCode, const Map& record);

private:
    static inline LoginHandler _loginDelegate;
    static inline CodeHandler _logoutDelegate;
    static inline CodeHandler _registDelegate;
    static inline ResultHandler _achievementDelegate;
    static inline ResultHandler _exitDelegate;
};

/// The persistent receiver of the game SDK's answers, and its start. Every answer is one JSON text sent to the
/// object "VantoKz3SDK", method "VantoKz3SDKCallBackResult", and goes to the handler of its result type.
class VantoKz3SDK final : public engine::Component {
public:
    static void Describe(engine::Type<VantoKz3SDK>& type);

    static constexpr int VantoKz3SDK_ResulType_Exit = 3000;
    static constexpr int VantoKz3SDK_ResulType_Login = 3001;
    static constexpr int VantoKz3SDK_ResulType_Logout = 3002;
    static constexpr int VantoKz3SDK_ResulType_Regist = 3004;
    static constexpr int VantoKz3SDK_ResulType_ACHIEVE = 3005;
    static constexpr int VantoKz3SDK_ResulType_ShareLink = 4002;
    static constexpr int VantoKz3SDK_ResulType_iCloudGetValue = 6001;
    static constexpr int VantoKz3SDK_ResulType_UserPrivateInfo = 8001;

    static constexpr std::string_view SdkObjectName = "VantoKz3SDK";
    static constexpr std::string_view SdkMethodName = "VantoKz3SDKCallBackResult";

    using UserPrivateInfoHandler = std::function<void(bool isAccept, int userAge, bool isGdprChild, bool isCoppaChild)>;
    using ShareLinkHandler = std::function<void(bool success, const std::optional<std::string>& linkUrl)>;
    using CloudValueHandler =
        std::function<void(int resultCode, const std::string& saveName, const std::string& saveValue)>;

    static VantoKz3SDK* Instance() { return s_instance.Get(); }
    static bool Initialized() { return initialized; }

    static void InitWithAppKey(std::string_view appKey);
    /// Starts the native SDK once; a second start is refused with a warning. Without a configuration nothing is
    /// sent, and the start still counts.
    static void InitWithConfig(const VantoKz3InitConfig* config);
    /// Makes the receiving object unless there is one.
    static void InstantiateSdkPrefab();
    static void SetLocalLanguage(std::string_view language);

    static void setShowUserConsentDelegate(UserPrivateInfoHandler h) { _userPrivateInfoUIDelegate = std::move(h); }
    static void setShareLinkGenerateDelegate(ShareLinkHandler h) { _shareLinkGenerateDelegate = std::move(h); }
    static void setiCloudGetValueDelegate(CloudValueHandler h) { _iCloudGetValueDelegate = std::move(h); }

    /// The entry the native side calls.
    void VantoKz3SDKCallBackResult(const std::string& text);

    /// `text` with the values of login tokens replaced, fit for the log. Text that does not read as JSON is shown
    /// only when it cannot hold a token.
    static std::string MaskedForLog(std::string_view text);

private:
    void OnCreate() override;
    void OnDestroy() override;

    static void OwnResult(int type, int code, const VantoJSONObject::Map& record);

    static inline engine::Ref<VantoKz3SDK> s_instance;
    static inline bool initialized = false;
    static inline UserPrivateInfoHandler _userPrivateInfoUIDelegate;
    static inline ShareLinkHandler _shareLinkGenerateDelegate;
    static inline CloudValueHandler _iCloudGetValueDelegate;
};

/// Reading the callback records: a field that is present but does not read as its kind abandons the message.
class VantoKz3FieldError : public std::exception {
public:
    const char* what() const noexcept override { return "a field does not read as its kind"; }
};

namespace VantoKz3Fields {
/// The field read as a 32-bit integer; `fallback` when absent. Present but unreadable (null included) throws.
int32_t Int(const VantoJSONObject::Map& record, std::string_view key, int32_t fallback);
/// The same for a boolean.
bool Bool(const VantoJSONObject::Map& record, std::string_view key, bool fallback);
/// The field's text form: empty when absent or null.
std::string Text(const VantoJSONObject::Map& record, std::string_view key);
}  // namespace VantoKz3Fields
