#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "publisher/bridges/vanto_kz3_sdk.h"
#include "publisher/net/vanto_json_object.h"

/// The game SDK's utilities: device and build facts, consent flags, web pages, online parameters and exit. Each
/// operation is one native call; answers that are missing read as empty text or false.
class VantoKz3Utils {
public:
    static std::string getDeviceId();
    static std::string getUserId();
    static std::string GetPublishChannelCode();
    static std::string getVersionName();
    static std::string getCountryCode();
    static std::string getConfigParameter(std::string_view key);
    static std::string getPolicyLink();
    static std::string getTermsLink();
    static std::string getChildPrivacyLink();
    static std::string getSDKVersion();
    static void openReviewPage();
    static void openWebPage(std::string_view url, const VantoJSONObject::Map* map = nullptr);
    static void SaveToNativeRuntime(std::string_view key, const VantoJSONObject::Map& map);
    static std::string GetNativeRuntime(std::string_view key);
    /// Asks the game SDK to end the game; the answer is an exit result.
    static void exit();

    static std::string StringParams(std::string_view key, std::string_view fallback);
    static bool BoolParams(std::string_view key, bool fallback);

    static void SetTagForUnderAgeOfConsent(bool value);
    static bool GetTagForUnderAgeOfConsent();
    static void SetUserConsent(bool value);
    static bool GetUserConsent();
    static void SetDoNotSell(bool value);
    static bool GetDoNotSell();
    /// The answer is a consent result.
    static void ShowUserConsent();
};

/// The user centre: login, logout and the submitted user.
class VantoKz3Account {
public:
    static void Login();
    static void Login(int loginType, std::string_view extra);
    static void Logout();
    static void SubmitUser(const VantoKz3User* user);
    static bool IsLogin();
    static void SetLoginDelegate(VantoKz3AccountDelegate::LoginHandler h);
    static void SetLogoutDelegate(VantoKz3AccountDelegate::CodeHandler h);
    static void SetRegistDelegate(VantoKz3AccountDelegate::CodeHandler h);
    static void setAchivementGetDelegate(VantoKz3AccountDelegate::ResultHandler h);
    static void SetExitDelegate(VantoKz3AccountDelegate::ResultHandler h);
};

/// More games, community pages, achievements, cloud saves, leaderboards and recording.
class VantoKz3Publish {
public:
    static void ShowMoreGame();
    static void OpenCommunity();
    static void OpenBBS();
    static void OpenFeedback();
    static bool HasMoreGame();
    static bool HasCommunity();
    static void saveToCloud(std::string_view saveName, std::string_view saveValue);
    /// The answer is a cloud-value result.
    static void loadToCloud(std::string_view name);
    static void DeleteFromCloud(std::string_view fileName);
    static void updateScore(std::string_view scoreId, int score);
    static void BeginRecordVideo();
    static void StopRecordVideo();
    static void ShowRecordVideo();
    static bool IsCaptureSupported();
};
