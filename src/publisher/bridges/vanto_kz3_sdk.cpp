/*
 * Starts the native game SDK and routes its answers to the game. InitWithConfig makes a scene
 * object that outlives scene loads, then sends the configuration. Each answer reaches
 * VantoKz3SDKCallBackResult as JSON text, is logged with its tokens masked, parsed, and offered in
 * turn to the account, replay and own handlers, which act on separate result types. The handlers,
 * the instance and the started flag are static, so they are shared and outlast the component. A
 * field of the wrong kind throws VantoKz3FieldError, which ends the handling of that one message.
 */
#include "publisher/bridges/vanto_kz3_sdk.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/type.h"
#include "publisher/bridges/vanto_kz3_native.h"
#include "publisher/bridges/vanto_kz3_replay.h"

using Json = VantoJSONObject;

namespace {

// The token appears under several names: login results carry it as "opsToken",
// VantoKz3User::toJson writes it as "token", and the third-party one keeps its own key. A new
// token field has to be added here to be masked.
constexpr std::array<std::string_view, 3> kTokenKeys = {"opsToken", "token", "thirdpartyToken"};
constexpr std::string_view kMask = "***";
// An unreadable message longer than this is only measured in the log.
constexpr size_t kMaxLoggedUnreadable = 512;

// Works in place and descends through nested objects and lists, so
// {"data":{"opsToken":"abc","level":3}} keeps its level and shows "***" for the token. The whole
// value under a token key is replaced, whatever its kind.
void MaskTokens(Json::Value& value) {
    if (Json::Map* map = value.AsMap()) {
        // The loop sees the members as const, so a masked copy is built and then moved over the
        // original.
        Json::Map masked;
        for (const auto& [key, member] : *map) {
            bool secret = std::find(kTokenKeys.begin(), kTokenKeys.end(), key) != kTokenKeys.end();
            Json::Value copy = secret ? Json::Value(kMask) : member;
            if (!secret) MaskTokens(copy);
            masked.Set(key, std::move(copy));
        }
        *map = std::move(masked);
    } else if (Json::List* list = value.AsList()) {
        for (Json::Value& element : *list) MaskTokens(element);
    }
}

bool MayHoldToken(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("token") != std::string::npos || lower.find("\\u") != std::string::npos;
}

}  // namespace

namespace VantoKz3Fields {

// An absent key and an unreadable value are told apart: with fallback 0, a missing "code" gives 0,
// while "code" set to null throws.
int32_t Int(const Json::Map& record, std::string_view key, int32_t fallback) {
    const Json::Value* v = record.Find(key);
    if (!v) return fallback;
    std::optional<int32_t> n = v->ToInt32();
    if (!n) throw VantoKz3FieldError();
    return *n;
}

bool Bool(const Json::Map& record, std::string_view key, bool fallback) {
    const Json::Value* v = record.Find(key);
    if (!v) return fallback;
    std::optional<bool> b = v->ToBool();
    if (!b) throw VantoKz3FieldError();
    return *b;
}

std::string Text(const Json::Map& record, std::string_view key) { return record.Text(key); }

}  // namespace VantoKz3Fields

std::string VantoKz3InitConfig::toJson() const {
    Json::Map map;
    map.Set("appKey", appKey);
    map.Set("regionCode", regionCode);
    map.Set("gameType", gameType);
    map.Set("appsflyerCustomUserID", appsflyerCustomUserId);
    return Json::Serialize(Json::Value(std::move(map)));
}

// Writes the login token as "token", whereas getEntityToJson reads "opsToken", so the two are not
// inverses: a user passed through both loses its token.
std::string VantoKz3User::toJson() const {
    Json::Map m;
    m.Set("playerId", playerId);
    m.Set("userId", userId);
    m.Set("yid", yid);
    m.Set("token", token);
    m.Set("from", from);
    m.Set("isNewUser", isNewUser);
    m.Set("nickName", nickName);
    m.Set("level", level);
    m.Set("age", age);
    m.Set("gender", gender);
    m.Set("gameServerId", gameServerId);
    m.Set("thirdpartyUid", thirdpartyUid);
    m.Set("thirdpartyToken", thirdpartyToken);
    m.Set("thirdpartyChannel", thirdpartyChannel);
    m.Set("partyid", partyid);
    m.Set("partyname", partyname);
    m.Set("partyroleid", partyroleid);
    m.Set("partyrolename", partyrolename);
    m.Set("power", power);
    m.Set("type", type);
    m.Set("roleCTime", roleCTime);
    return Json::Serialize(Json::Value(std::move(m)));
}

// Lenient, unlike VantoKz3Fields: an unreadable number becomes 0 instead of throwing, so one bad
// field does not cost the whole login result. The party fields, power, type, roleCTime and
// thirdpartyChannel's text namesake are not all read here; unread ones keep their defaults.
VantoKz3User VantoKz3User::getEntityToJson(const Json::Map& data) {
    auto integer = [&](std::string_view key) {
        const Json::Value* v = data.Find(key);
        return v ? v->ToInt32().value_or(0) : 0;
    };
    VantoKz3User user;
    user.playerId = data.Text("playerId");
    user.userId = data.Text("userId");
    user.yid = data.Text("yid");
    user.nickName = data.Text("nickName");
    user.gameServerId = data.Text("gameServerId");
    user.from = data.Text("from");
    user.thirdpartyUid = data.Text("thirdpartyUid");
    user.thirdpartyToken = data.Text("thirdpartyToken");
    user.token = data.Text("opsToken");
    if (const Json::Value* v = data.Find("isNewUser")) user.isNewUser = v->ToBool().value_or(false);
    user.level = integer("level");
    user.age = integer("age");
    user.gender = integer("gender");
    user.thirdpartyChannel = integer("thirdpartyChannel");
    return user;
}

void VantoKz3AccountDelegate::ClearDelegates() {
    _loginDelegate = nullptr;
    _logoutDelegate = nullptr;
    _registDelegate = nullptr;
}

// The result code is handed on as it came, without being turned into success or failure; that
// reading is left to the handler.
void VantoKz3AccountDelegate::Callback(int flag, int resultCode, const Map& record) {
    switch (flag) {
        case VantoKz3SDK::VantoKz3SDK_ResulType_Exit:
            if (_exitDelegate) _exitDelegate(resultCode, record);
            break;
        case VantoKz3SDK::VantoKz3SDK_ResulType_Login: {
            if (!_loginDelegate) break;
            std::optional<VantoKz3User> user;
            // A "data" that is not an object carries no user.
            if (const Json::Value* data = record.Find("data"); data && data->AsMap())
                user = VantoKz3User::getEntityToJson(*data->AsMap());
            // The handler runs even without a user, so it must check the optional before using it.
            _loginDelegate(resultCode, user);
            break;
        }
        case VantoKz3SDK::VantoKz3SDK_ResulType_Logout:
            if (_logoutDelegate) _logoutDelegate(resultCode);
            break;
        case VantoKz3SDK::VantoKz3SDK_ResulType_Regist:
            if (_registDelegate) _registDelegate(resultCode);
            break;
        case VantoKz3SDK::VantoKz3SDK_ResulType_ACHIEVE:
            if (_achievementDelegate) _achievementDelegate(resultCode, record);
            break;
        default: break;
    }
}

void VantoKz3SDK::Describe(engine::Type<VantoKz3SDK>& type) {
    // Registers the method under the text that SdkMethodName also holds; the native side is given
    // that name to answer to, so the two must stay equal.
    type.Method("VantoKz3SDKCallBackResult", &VantoKz3SDK::VantoKz3SDKCallBackResult);
}

void VantoKz3SDK::OnCreate() {
    // The first component wins. A later one leaves s_instance alone and is not kept across scene
    // loads.
    if (s_instance.Get()) return;
    s_instance = this;
    if (engine::Scene* scene = GetScene()) scene->KeepAcrossLoads(Owner());
}

void VantoKz3SDK::OnDestroy() {
    // Only the registered component clears the reference, so destroying a duplicate does not cut
    // off the real receiver.
    if (s_instance.Get() == this) s_instance.Reset();
}

void VantoKz3SDK::InitWithAppKey(std::string_view appKey) {
    VantoKz3InitConfig config;
    config.appKey = std::string(appKey);
    // Passing the address of a local is fine here, since the config is serialised before the call
    // returns. Region code, game type and custom user id go out at their defaults.
    InitWithConfig(&config);
}

void VantoKz3SDK::InitWithConfig(const VantoKz3InitConfig* config) {
    if (initialized) {
        engine::Log::Warning("{}The SDK has been initialized, please do not initialize the SDK repeatedly.",
                             VantoKz3Constants::LOG_TAG);
        return;
    }
    // The receiver is made before the native call, so that an answer to the start has an object to
    // arrive at.
    InstantiateSdkPrefab();
    if (config)
        CallNative(VantoKz3Classes::kGameSdk, "initWithConfig", {config->toJson()});
    else
        engine::Log::Error("{}没有设置sdk初始化参数！", VantoKz3Constants::LOG_TAG);
    // Nothing in this class sets the flag back, so it holds for the rest of the run.
    initialized = true;
}

void VantoKz3SDK::InstantiateSdkPrefab() {
    // Without an engine there is no scene to hold the object, so none is made and the caller
    // carries on.
    if (s_instance.Get() || !engine::Engine::Exists()) return;
    engine::SceneObject& object = engine::Engine::Instance().CurrentScene().CreateObject(std::string(SdkObjectName));
    VantoKz3SDK& made = object.AddComponent<VantoKz3SDK>();
    // OnCreate stores the instance, so this test relies on it having run by the time AddComponent
    // returns.
    if (s_instance.Get() != &made)
        engine::Log::Error("{}There is already a VantoKz3SDK in the scene: remove it, the SDK makes its own",
                           VantoKz3Constants::LOG_TAG);
}

void VantoKz3SDK::SetLocalLanguage(std::string_view language) {
    CallNative(VantoKz3Classes::kGameUtils, "setLocalLanguage", {std::string(language)});
}

std::string VantoKz3SDK::MaskedForLog(std::string_view text) {
    Json::Value value = Json::Deserialize(text);
    if (value.AsMap() || value.AsList()) {
        MaskTokens(value);
        return Json::Serialize(value);
    }
    // Reached by text that is neither an object nor a list. A 513-byte message is reported by its
    // size alone; one of 512 bytes is shown if MayHoldToken finds nothing.
    if (text.size() > kMaxLoggedUnreadable || MayHoldToken(text))
        return fmt::format("({} bytes that do not read, not shown)", text.size());
    return std::string(text);
}

void VantoKz3SDK::VantoKz3SDKCallBackResult(const std::string& text) {
    engine::Log::Info("{}VantoKz3SDKCallBackResult-->result:{}\n", VantoKz3Constants::LOG_TAG, MaskedForLog(text));
    // Empty text skips the parser and becomes a null value, which is then dropped like anything
    // else that is not an object.
    Json::Value value = text.empty() ? Json::Value() : Json::Parser::Parse(text);
    const Json::Map* record = value.AsMap();
    if (!record) return;  // Type 0: nobody's.
    try {
        // A missing type reads as 0, which matches no case in the three receivers below, so the
        // message is logged and otherwise ignored.
        int type = VantoKz3Fields::Int(*record, "resulType", 0);
        int code = VantoKz3Fields::Int(*record, "code", 0);
        std::string error = VantoKz3Fields::Text(*record, "error");
        engine::Log::Info("{}flag:{}, resultCode:{}, errorMsg:{}", VantoKz3Constants::LOG_TAG, type, code, error);
        VantoKz3AccountDelegate::Callback(type, code, *record);
        VantoKz3Replay::ReplayDelegate::Callback(type, code, error);
        OwnResult(type, code, *record);
    } catch (const VantoKz3FieldError&) {
        engine::Log::Warning("{}VantoKz3SDKCallBackResult: a field does not read as its kind, the rest is dropped",
                             VantoKz3Constants::LOG_TAG);
    }
}

void VantoKz3SDK::OwnResult(int type, int code, const Json::Map& record) {
    switch (type) {
        case VantoKz3SDK_ResulType_ShareLink: {
            bool success = code == 1;
            std::optional<std::string> link;
            if (success) {
                // Text gives an empty string for a missing key, so presence is tested first; a
                // success never reports an absent link as an empty one. This happens even when no
                // handler is set.
                if (!record.Has("link")) throw VantoKz3FieldError();
                link = record.Text("link");
            }
            if (_shareLinkGenerateDelegate) _shareLinkGenerateDelegate(success, link);
            break;
        }
        case VantoKz3SDK_ResulType_iCloudGetValue:
            if (_iCloudGetValueDelegate)
                _iCloudGetValueDelegate(code, record.Text("saveName"), record.Text("saveValue"));
            break;
        case VantoKz3SDK_ResulType_UserPrivateInfo: {
            // All four fields are read before the handler is called, so it gets a complete answer
            // or none.
            int age = VantoKz3Fields::Int(record, "age", 0);
            bool coppa = VantoKz3Fields::Bool(record, "isCoppaChild", false);
            bool gdpr = VantoKz3Fields::Bool(record, "isGdprChild", false);
            bool accept = VantoKz3Fields::Bool(record, "accept", false);
            // The handler takes the GDPR flag before the COPPA flag, the reverse of the reading
            // order; both are bool, so the compiler would not notice a swap.
            if (_userPrivateInfoUIDelegate) _userPrivateInfoUIDelegate(accept, age, gdpr, coppa);
            break;
        }
        default: break;
    }
}
