#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

/// The social community service: a button at the world select opens its community view; the manager logs the
/// player in with the device id, grants the rewards the service dispatches (coins, badges, Halloween points), turns
/// its deep links into menu changes, mutes the game while its view covers it and shows its notification at the
/// start. It works only where the service's SDK is present and both the service and the edition's online switch
/// "CommunityEnable" allow it; otherwise its button stays hidden and every call is skipped.
///
/// The service answers as JSON messages to `kObjectName`.`kMethodName`; each goes through the JSON codec's limits.
/// Neither the device id nor the service's user id is written to the log or saved in the clear.
class VantoCommunitySDKManager final : public engine::Component {
public:
    static void Describe(engine::Type<VantoCommunitySDKManager>& type);

    static constexpr std::string_view kObjectName = "VantoCommunityCallback";
    static constexpr std::string_view kMethodName = "VantoCommunityResult";

    static constexpr std::string_view REWARD_TYPEID_COIN = "coin";
    static constexpr std::string_view REWARD_TYPEID_BADGE = "badge";
    static constexpr std::string_view REWARD_TYPEID_POINT = "point";
    static constexpr std::string_view TRIGGER_POINT_LAUNCH = "gamestart";
    static constexpr std::string_view DEEP_LINK_STORE = "go_store";
    static constexpr std::string_view DEEP_LINK_MAP = "go_map";
    static constexpr std::string_view DEEP_LINK_GACHA = "go_gacha";
    static constexpr std::string_view DEEP_LINK_CHINESENEWYEAR = "go_chinesenewyear";
    /// The save store's digest of the service's user id after a login: the tester panel compares digests.
    static constexpr std::string_view kUserIdKey = "VantoCommunityUserId";
    /// The save store's list of reward dispatches already granted, so that the same answer never pays twice.
    static constexpr std::string_view kGrantedKey = "VantoCommunityGranted";
    static constexpr size_t kRememberedDispatches = 64;
    static constexpr const char* kButtonTemplate = "Vanto/CommunityButton";
    static constexpr std::string_view kButtonParentPath = "Menus/WorldSelectMenu/WorldSelectCanvas/TopOffset";

    /// The edition's online switch "CommunityEnable", copied here when the online parameters are read.
    static inline bool isShowCommunity = false;

    /// Shows the button exactly when `CommunityEnable()`.
    void updateCommunityButon();
    /// The online switch is on and the service reports itself enabled.
    bool CommunityEnable() const;
    /// Opens the community view from the button, once the player is logged in.
    void showCommunity();
    void LoginWithGameUser();
    void SetNotificationEnabled(bool enable);
    void ShowInterstitialNotification(const std::string& identifier);
    /// Keeps `call` for the first known deep link and, with `tutorialComplete`, shows the start notification.
    void StartDeepLinkNotification(bool tutorialComplete, const std::function<void()>& call);
    void DeepLink(const std::string& link);
    void DeepLinkLogic();
    /// Grants one reward item of the service: whether anything was granted.
    bool AddReward(const std::string& name, const std::string& typeId, const std::string& value);

    /// An answer of the service.
    void Receive(const std::string& text);

    std::string linkScheme;
    bool isDeepLink = false;
    std::function<void()> callback;
    engine::Ref<engine::SceneObject> communityObj;

private:
    void OnStart() override;
    bool Supported() const;
};

/// The receiver of the community service's messages: a top-level object that hands them to the game's manager.
class VantoCommunityCallback final : public engine::Component {
public:
    static void Describe(engine::Type<VantoCommunityCallback>& type);
    void VantoCommunityResult(const std::string& text);
};
