/*
 * Offers the game plain functions for device data, consent flags, accounts, cloud saves and
 * community pages, each a thin call by name to one of the native classes. Queries return their
 * answer directly. Requests that answer later also pass the name of the receiving object and its
 * method, and the answer then comes in through VantoKz3SDK::VantoKz3SDKCallBackResult. That object
 * has to exist by then, so the SDK should be started before such requests are made. Account
 * handlers are stored in VantoKz3AccountDelegate and recording goes through VantoKz3Replay, so
 * this code keeps no state of its own.
 */
#include "publisher/bridges/vanto_kz3_utils.h"

#include "engine/platform/log.h"
#include "publisher/bridges/vanto_kz3_native.h"
#include "publisher/bridges/vanto_kz3_replay.h"

namespace {

constexpr std::string_view kUtils = VantoKz3Classes::kGameUtils;
constexpr std::string_view kSdk = VantoKz3Classes::kGameSdk;
constexpr std::string_view kUser = VantoKz3Classes::kUserCenter;

// Makes an owned string out of a view for the argument lists.
std::string S(std::string_view text) { return std::string(text); }
// Together with MethodName this is the return address for later answers. Both come from
// VantoKz3SDK, which creates its object under the same name.
std::string ObjectName() { return S(VantoKz3SDK::SdkObjectName); }
std::string MethodName() { return S(VantoKz3SDK::SdkMethodName); }
// Builds the value from a const map, so the caller's map is left as it was.
std::string JsonOf(const VantoJSONObject::Map& map) { return VantoJSONObject::Serialize(VantoJSONObject::Value(map)); }

}  // namespace

std::string VantoKz3Utils::getDeviceId() { return NativeText(kUtils, "getDeviceId"); }
std::string VantoKz3Utils::getUserId() { return NativeText(kUtils, "getUserId"); }
std::string VantoKz3Utils::GetPublishChannelCode() { return NativeText(kUtils, "getPublishChannelCode"); }
std::string VantoKz3Utils::getVersionName() { return NativeText(kUtils, "getVersion"); }
std::string VantoKz3Utils::getCountryCode() { return NativeText(kUtils, "getCountryCode"); }
std::string VantoKz3Utils::getConfigParameter(std::string_view key) {
    return NativeText(kUtils, "getConfigParameter", {S(key)});
}
std::string VantoKz3Utils::getPolicyLink() { return NativeText(kUtils, "getPolicyLink"); }
std::string VantoKz3Utils::getTermsLink() { return NativeText(kUtils, "getTermsLink"); }
std::string VantoKz3Utils::getChildPrivacyLink() { return NativeText(kUtils, "getChildPrivacy"); }
std::string VantoKz3Utils::getSDKVersion() { return NativeText(kSdk, "getSDKVersion"); }
void VantoKz3Utils::openReviewPage() { CallNative(kUtils, "openReviewPage"); }
void VantoKz3Utils::openWebPage(std::string_view url, const VantoJSONObject::Map* map) {
    // No map is sent as empty text, which differs from an empty map, sent as a serialised object.
    CallNative(kUtils, "openWebPage", {S(url), map ? JsonOf(*map) : std::string()});
}
void VantoKz3Utils::SaveToNativeRuntime(std::string_view key, const VantoJSONObject::Map& map) {
    CallNative(kUtils, "saveToNativeRuntime", {S(key), JsonOf(map)});
}
// Returns the stored text as it comes; SaveToNativeRuntime writes serialised JSON, so a caller
// that wants the fields has to parse it.
std::string VantoKz3Utils::GetNativeRuntime(std::string_view key) {
    return NativeText(kUtils, "getNativeRuntime", {S(key)});
}
void VantoKz3Utils::exit() { CallNative(kUtils, "exit", {ObjectName(), MethodName()}); }

std::string VantoKz3Utils::StringParams(std::string_view key, std::string_view fallback) {
    // The fallback is used twice: the native side gets it as an argument, and AsString gets it for
    // reading the answer.
    return CallNative(VantoKz3Classes::kAnalytics, "getStringParams", {S(key), S(fallback)}).AsString(fallback);
}
bool VantoKz3Utils::BoolParams(std::string_view key, bool fallback) {
    return CallNative(VantoKz3Classes::kAnalytics, "getBoolParams", {S(key), fallback}).AsBool(fallback);
}

void VantoKz3Utils::SetTagForUnderAgeOfConsent(bool value) { CallNative(kSdk, "setTagForUnderAgeOfConsent", {value}); }
bool VantoKz3Utils::GetTagForUnderAgeOfConsent() { return NativeBool(kSdk, "getTagForUnderAgeOfConsent"); }
void VantoKz3Utils::SetUserConsent(bool value) { CallNative(kSdk, "setUserConsent", {value}); }
bool VantoKz3Utils::GetUserConsent() { return NativeBool(kSdk, "getUserConsent"); }
void VantoKz3Utils::SetDoNotSell(bool value) { CallNative(kSdk, "setDoNotSell", {value}); }
bool VantoKz3Utils::GetDoNotSell() { return NativeBool(kSdk, "getDoNotSell"); }
// The choice is not returned here but comes back through the receiver; the handler for it is set
// with VantoKz3SDK::setShowUserConsentDelegate, which should be done first.
void VantoKz3Utils::ShowUserConsent() { CallNative(kSdk, "showUserConsent", {ObjectName(), MethodName()}); }

// Returns before the login is decided. A login result, type 3001, goes to the handler set by
// SetLoginDelegate, and is dropped if none is set at that moment.
void VantoKz3Account::Login() { CallNative(kUser, "login", {ObjectName(), MethodName()}); }
void VantoKz3Account::Login(int loginType, std::string_view extra) {
    // The arguments are positional: login type and extra text come first, with the return address
    // last.
    CallNative(kUser, "login", {loginType, S(extra), ObjectName(), MethodName()});
}
void VantoKz3Account::Logout() { CallNative(kUser, "logout", {ObjectName(), MethodName()}); }
void VantoKz3Account::SubmitUser(const VantoKz3User* user) {
    // A null user is logged and nothing is sent, so the native side keeps whatever it had.
    if (!user) {
        engine::Log::Warning("Vanto User is null!");
        return;
    }
    CallNative(kUser, "submitUser", {user->toJson()});
}
bool VantoKz3Account::IsLogin() { return NativeBool(kUser, "isLogin"); }
// This and the setters below store into the shared slots of VantoKz3AccountDelegate, so setting a
// handler there or here replaces the same one. ClearDelegates empties the login, logout and
// register slots, after which they have to be set again.
void VantoKz3Account::SetLoginDelegate(VantoKz3AccountDelegate::LoginHandler h) {
    VantoKz3AccountDelegate::SetLoginDelegate(std::move(h));
}
void VantoKz3Account::SetLogoutDelegate(VantoKz3AccountDelegate::CodeHandler h) {
    VantoKz3AccountDelegate::SetLogoutDelegate(std::move(h));
}
void VantoKz3Account::SetRegistDelegate(VantoKz3AccountDelegate::CodeHandler h) {
    VantoKz3AccountDelegate::SetRegistDelegate(std::move(h));
}
void VantoKz3Account::setAchivementGetDelegate(VantoKz3AccountDelegate::ResultHandler h) {
    VantoKz3AccountDelegate::SetAchivementDelegate(std::move(h));
}
void VantoKz3Account::SetExitDelegate(VantoKz3AccountDelegate::ResultHandler h) {
    VantoKz3AccountDelegate::SetExitDelegate(std::move(h));
}

void VantoKz3Publish::ShowMoreGame() { CallNative(kUtils, "moreGame"); }
void VantoKz3Publish::OpenCommunity() { CallNative(kUtils, "openCommunity"); }
void VantoKz3Publish::OpenBBS() { CallNative(kUtils, "openBBS"); }
void VantoKz3Publish::OpenFeedback() { CallNative(kUtils, "openFeedback"); }
bool VantoKz3Publish::HasMoreGame() { return NativeBool(kUtils, "hasMoreGame"); }
bool VantoKz3Publish::HasCommunity() { return NativeBool(kUtils, "hasCommunity"); }
void VantoKz3Publish::saveToCloud(std::string_view saveName, std::string_view saveValue) {
    // No return address is passed, unlike in loadToCloud, so the caller learns nothing here about
    // whether the save succeeded.
    CallNative(kUser, "saveToCloud", {S(saveName), S(saveValue)});
}
void VantoKz3Publish::loadToCloud(std::string_view name) {
    // The value does not come back from this call; a cloud value result, type 6001, brings name
    // and value to the handler set with setiCloudGetValueDelegate.
    CallNative(kUser, "loadToCloud", {S(name), ObjectName(), MethodName()});
}
// Deleting is saving an empty value under the same name; no separate native delete is called. A
// later load can therefore not be told from one whose value is missing, since both read as empty
// text.
void VantoKz3Publish::DeleteFromCloud(std::string_view fileName) { saveToCloud(fileName, ""); }
void VantoKz3Publish::updateScore(std::string_view scoreId, int score) {
    CallNative(kUser, "updateScore", {S(scoreId), score});
}
void VantoKz3Publish::BeginRecordVideo() { CallNative(kUser, "screenRecording"); }
// Stopping, showing and the support check share VantoKz3Replay's calls, so their results reach the
// ReplayDelegate handlers.
void VantoKz3Publish::StopRecordVideo() { VantoKz3Replay::StopRecord(); }
void VantoKz3Publish::ShowRecordVideo() { VantoKz3Replay::ShowRecorder(); }
bool VantoKz3Publish::IsCaptureSupported() { return VantoKz3Replay::IsSupport(); }
