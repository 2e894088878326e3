/*
 * Connects the game to the native community service: calls go out through CallNative and
 * NativeBool, and answers come back as JSON text. At start the manager places its button, makes
 * sure the receiver object exists, then configures the service and registers that receiver. From
 * there the service drives the flow: the receiver passes each message to Receive, which picks a
 * branch by the "event" text and may log in, pay rewards or follow a deep link. The deep link path
 * shares linkScheme, isDeepLink and callback with StartDeepLinkNotification, so the order in which
 * those are written matters.
 */
#include "publisher/vanto_community_sdk_manager.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <vector>

#include "collection/character_badge_property.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/engine.h"
#include "engine/platform/http_digest.h"
#include "engine/platform/log.h"
#include "engine/platform/native_bridge.h"
#include "engine/platform/store.h"
#include "engine/scene/scene.h"
#include "engine/scene/type.h"
#include "foundation/inventory.h"
#include "game/game.h"
#include "publisher/analytics/vanto_current_analytics.h"
#include "publisher/bridges/publisher_settings.h"
#include "publisher/bridges/vanto_kz3_native.h"
#include "publisher/bridges/vanto_kz3_utils.h"
#include "publisher/granted_ids.h"
#include "publisher/net/vanto_json_object.h"
#include "ui/main_buttons.h"
#include "ui/mesh_button.h"
#include "ui/screen_fit.h"

namespace {

constexpr std::string_view kClass = VantoKz3Classes::kCommunity;
constexpr std::string_view kBadgePrefix = "badge.";
const engine::Vec3 kButtonPlace{-8.5f, 5.5f, 0.0f};
const engine::Vec2 kButtonCorner{4.5f, -4.5f};
const engine::Vec3 kCoinStart{-1000.0f, 0.0f, 0.0f};

using Json = VantoJSONObject::Value;

// Null when no engine exists, so callers have to test the result before using it.
engine::Scene* CurrentScene() {
    return engine::Engine::Exists() ? &engine::Engine::Instance().CurrentScene() : nullptr;
}

void EnsureReceiver() {
    engine::Scene* scene = CurrentScene();
    if (!scene) return;
    std::vector<VantoCommunityCallback*> found;
    scene->FindComponents(found, true);
    // A receiver already in the scene is kept, so running this again adds no second one.
    if (found.empty())
        scene->CreateObject(std::string(VantoCommunitySDKManager::kObjectName)).AddComponent<VantoCommunityCallback>();
}

/// A reward's value read as a whole number; text that is not one is none.
std::optional<int64_t> WholeNumber(std::string_view text) {
    // from_chars takes no leading blank and no plus sign, and it stops at the first character that
    // is no digit. The end check therefore turns "12a" into none instead of 12, while "-3" is read
    // as -3.
    int64_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

/// A whole amount to add: never negative, and never past what a saved counter holds.
int32_t Amount(std::string_view text) {
    // Zero doubles as "nothing to grant", and callers refuse it. "250" gives 250, and "-5" or
    // "abc" gives 0. "3000000000" fits 64 bits and is cut to 2147483647, but a number too long
    // even for 64 bits fails to parse and gives 0.
    std::optional<int64_t> number = WholeNumber(text);
    if (!number || *number <= 0) return 0;
    return static_cast<int32_t>(std::min<int64_t>(*number, std::numeric_limits<int32_t>::max()));
}

// Null means the key is absent or holds something other than a string. An empty string is still
// returned, so callers that need content test for that too. No copy is made here, so the parsed
// message must outlive the pointer.
const std::string* TextMember(const VantoJSONObject::Map& map, std::string_view key) {
    const Json* value = map.Find(key);
    return value && value->GetKind() == Json::Kind::String ? &value->AsString() : nullptr;
}

}  // namespace

void VantoCommunitySDKManager::Describe(engine::Type<VantoCommunitySDKManager>& type) {
    type.Method("showCommunity", &VantoCommunitySDKManager::showCommunity);
}

void VantoCommunityCallback::Describe(engine::Type<VantoCommunityCallback>& type) {
    // This name has to equal kMethodName, which is what the service is told to call when the
    // callbacks are registered.
    type.Method("VantoCommunityResult", &VantoCommunityCallback::VantoCommunityResult);
}

void VantoCommunityCallback::VantoCommunityResult(const std::string& text) {
    Game* game = Game::Instance();
    // A message that arrives while there is no game or no manager is dropped; it is not queued.
    if (game && game->vantoCommunitySDKManager) game->vantoCommunitySDKManager->Receive(text);
}

bool VantoCommunitySDKManager::Supported() const {
    // The engine test comes first because the bridge is reached through the engine instance.
    return engine::Engine::Exists() && engine::Engine::Instance().Bridge().HasClass(kClass);
}

void VantoCommunitySDKManager::OnStart() {
    engine::Scene* scene = GetScene();
    Game* game = Game::Instance();
    engine::SceneObject* parent = scene ? scene->Find(kButtonParentPath) : nullptr;
    if (!parent && game && game->rootTransform) parent = game->rootTransform->Find(kButtonParentPath);
    auto* original = engine::Resources::Load<engine::Template>(kButtonTemplate);
    // A missing template or parent costs only the button: the service below is still configured
    // and can still answer.
    if (!original || !parent) {
        engine::Log::Warning("VantoCommunitySDKManager -> the community button is left out: {} is missing",
                             original ? "its place" : "its template");
    } else {
        engine::SceneObject& button = scene->Instantiate(original->Root(), parent);
        button.SetName("Community");
        button.SetLocalPosition(kButtonPlace);
        button.SetLocalRotation(engine::math::Identity());
        button.SetLocalScale(engine::Vec3{1.0f});
        // The title's row is laid out by the canvas: the button keeps to its upper left corner.
        CanvasAnchor& anchor = button.AddComponent<CanvasAnchor>();
        anchor.placement.anchor = {0.0f, 1.0f};
        anchor.placement.offset = kButtonCorner;
        // The listener goes through showCommunity, which tests the service again at each click, so
        // the button's visibility is not the only gate.
        if (MeshButton* mesh = button.GetComponent<MeshButton>()) mesh->AddClickListener([this] { showCommunity(); });
        communityObj = &button;
    }
    // The receiver is created before its name is registered, so that the service's answers have an
    // object to reach.
    if (Supported()) {
        EnsureReceiver();
        CallNative(kClass, "configure",
                   {PublisherSettings::Get(PublisherSettings::Key::SocialKey),
                    PublisherSettings::Get(PublisherSettings::Key::SocialSecret), true});
        CallNative(kClass, "registerCallbacks", {std::string(kObjectName), std::string(kMethodName)});
    }
    // Runs on unsupported platforms too: CommunityEnable is false there, which hides the button
    // just created.
    updateCommunityButon();
}

void VantoCommunitySDKManager::updateCommunityButon() {
    if (engine::SceneObject* button = communityObj.Get()) button->SetActive(CommunityEnable());
}

bool VantoCommunitySDKManager::CommunityEnable() const {
    if (!isShowCommunity || !Supported()) return false;
    // Asked afresh on each call and not cached, so the answer can change between two calls. The
    // online switch and the class check come first, so the native side is not called when either
    // fails.
    bool enabled = NativeBool(kClass, "isEnabled");
    engine::Log::Info("VantoCommunitySDKManager -> the service is {}", enabled ? "enabled" : "disabled");
    return enabled;
}

void VantoCommunitySDKManager::showCommunity() {
    // The button depends on CommunityEnable alone, so it can be visible before the login is done;
    // a click then does nothing and is not counted. A view already showing is not opened a second
    // time.
    if (!CommunityEnable() || !NativeBool(kClass, "isLoggedIn") || NativeBool(kClass, "isCommunityViewShowing")) return;
    VantoCurrentAnalytics::customEventMetrics("VantoAnalytics_Community_Button", {{"CLICK", "1"}});
    CallNative(kClass, "showCommunityView");
}

void VantoCommunitySDKManager::LoginWithGameUser() {
    std::string id = VantoKz3Utils::getDeviceId();
    // The device id is the player's login: it never reaches the log.
    engine::Log::Info("VantoCommunitySDKManager -> logging in with the device id");
    // The outcome is not known here: it comes back later through Receive as "login" or
    // "loginError".
    CallNative(kClass, "loginWithGameUser", {id});
}

void VantoCommunitySDKManager::SetNotificationEnabled(bool enable) {
    if (!CommunityEnable()) return;
    engine::Log::Info("SetNotificationEnabled: {}", enable);
    CallNative(kClass, "setNotificationEnabled", {enable});
}

void VantoCommunitySDKManager::ShowInterstitialNotification(const std::string& identifier) {
    if (!CommunityEnable()) return;
    engine::Log::Info("VantoCommunitySDKManager -> notification {}", identifier);
    VantoCurrentAnalytics::customEventMetrics("VantoAnalytics_Community_Push", {{"SHOW", "1"}});
    CallNative(kClass, "showNotification", {identifier});
}

void VantoCommunitySDKManager::StartDeepLinkNotification(bool tutorialComplete, const std::function<void()>& call) {
    // Stored even when the tutorial is not complete, and it replaces a follow-up that has not run
    // yet. An empty function is fine, as DeepLink tests it before the call.
    callback = call;
    isDeepLink = false;
    if (!tutorialComplete) return;
    SetNotificationEnabled(true);
    ShowInterstitialNotification(std::string(TRIGGER_POINT_LAUNCH));
}

void VantoCommunitySDKManager::DeepLink(const std::string& link) {
    engine::Log::Info("VantoCommunitySDKManager -> deep link {}", link);
    linkScheme = link;
    bool known =
        link == DEEP_LINK_STORE || link == DEEP_LINK_MAP || link == DEEP_LINK_GACHA || link == DEEP_LINK_CHINESENEWYEAR;
    // An unknown link leaves callback in place, so the follow-up still waits for the next known
    // one.
    if (!known) {
        isDeepLink = false;
        return;
    }
    // The menu change comes before the follow-up, which therefore runs with linkScheme already
    // cleared.
    DeepLinkLogic();
    // Copied out first: the follow-up may hand over a new one.
    std::function<void()> call = std::move(callback);
    // A moved-from std::function has an unspecified content, so it is emptied explicitly. This has
    // to happen before the call, or a follow-up stored during it would be wiped out.
    callback = nullptr;
    if (call) call();
    // Set last because a follow-up that calls StartDeepLinkNotification resets the flag to false.
    isDeepLink = true;
}

void VantoCommunitySDKManager::DeepLinkLogic() {
    engine::Log::Info("VantoCommunitySDKManager -> DeepLinkLogic {}", linkScheme);
    Game* game = Game::Instance();
    if (!linkScheme.empty() && game) {
        VantoCurrentAnalytics::customEventMetrics("VantoAnalytics_Community_Push", {{"CLICK", "1"}});
        if (linkScheme == DEEP_LINK_STORE) {
            game->SetIsInCharacterSelect(true);
        } else if (linkScheme == DEEP_LINK_MAP) {
            game->SetIsInWorldSelect(true);
        } else if (linkScheme == DEEP_LINK_GACHA) {
            game->SetIsInLauncherSelect(true);
        } else if (linkScheme == DEEP_LINK_CHINESENEWYEAR) {
            game->OpenHolidayMenuFromLink("Community");
        }
    }
    // Cleared even when there was no game to act on, so the same link is not replayed by a later
    // call.
    linkScheme.clear();
}

bool VantoCommunitySDKManager::AddReward(const std::string& name, const std::string& typeId, const std::string& value) {
    engine::Log::Info("VantoCommunitySDKManager -> reward {}, type {}, value {}", name, typeId, value);
    Inventory& inventory = Inventory::Instance();
    // Coin and badge types match when the word appears anywhere in the type id, whereas the point
    // type must match in full: "points" grants nothing.
    if (typeId.find(REWARD_TYPEID_COIN) != std::string::npos) {
        int32_t coins = Amount(value);
        Game* game = Game::Instance();
        if (coins <= 0 || !game) return false;
        game->AddCollectedCoins(coins, kCoinStart, engine::math::Identity(), Coin::Destination::CoinCounter_MainMenu, 1,
                                0.05f, false, false);
        return true;
    }
    if (typeId.find(REWARD_TYPEID_BADGE) != std::string::npos) {
        // The name follows "badge."; a type id no longer than that names no badge.
        if (typeId.size() <= kBadgePrefix.size()) return false;
        // Only the prefix's length counts here: "badge.star" loses its first six characters and
        // leaves "star".
        std::string badgeName = typeId.substr(kBadgePrefix.size());
        CharacterBadgeProperty* catalogue = CharacterBadgeProperty::Instance();
        if (!catalogue) return false;
        // Names must match exactly and the first match decides. The reward's value plays no part,
        // and granting a badge already owned sets it again and still reports true.
        for (const CharacterBadgeProperty::BadgeInfo& badge : catalogue->badges) {
            if (badge.name != badgeName) continue;
            InventoryItem* owned = inventory.GetItem(badge.ItemKey(), 0);
            if (!owned) return false;
            owned->SetBool(true);
            return true;
        }
        return false;
    }
    if (typeId == REWARD_TYPEID_POINT) {
        int32_t points = Amount(value);
        if (points <= 0 || !inventory.VantoHalloweenPoints) return false;
        inventory.VantoHalloweenPoints->Add(points);
        return true;
    }
    return false;
}

void VantoCommunitySDKManager::Receive(const std::string& text) {
    Json value = VantoJSONObject::Deserialize(text);
    // Both message and the text pointers taken from it below depend on value, which has to stay
    // alive until the end of the method.
    const VantoJSONObject::Map* message = value.AsMap();
    if (!message) {
        engine::Log::Warning("VantoCommunitySDKManager -> an answer that is no JSON object is dropped");
        return;
    }
    std::string event = message->Text("event");
    if (event == "viewAppeared" || event == "viewDisappeared") {
        if (MainButtons* menu = MainButtons::Instance()) menu->SetShouldMuteSoundForAd(event == "viewAppeared");
    } else if (event == "availability") {
        const Json* available = message->Find("available");
        // Anything but a JSON boolean true counts as unavailable, including a missing member or
        // the text "true".
        bool now = available && available->GetKind() == Json::Kind::Boolean && available->AsBool();
        engine::Log::Info("VantoCommunitySDKManager -> the service is {}", now ? "available" : "unavailable");
        // The login test keeps a repeated availability message from starting another login.
        if (now && !NativeBool(kClass, "isLoggedIn")) LoginWithGameUser();
    } else if (event == "login") {
        const std::string* user = TextMember(*message, "userId");
        if (!user || user->empty()) {
            engine::Log::Info("VantoCommunitySDKManager -> a login without a user id is left as it was");
            return;
        }
        engine::Log::Info("VantoCommunitySDKManager -> logged in");
        if (engine::Engine::Exists()) engine::Engine::Instance().Store().SetString(kUserIdKey, engine::Md5Hex(*user));
    } else if (event == "loginError") {
        std::optional<int32_t> code = message->Find("code") ? message->Find("code")->ToInt32() : std::nullopt;
        engine::Log::Info("VantoCommunitySDKManager -> the login failed, code {}: {}", code.value_or(0),
                          message->Text("description"));
    } else if (event == "rewards") {
        const std::string* dispatch = TextMember(*message, "dispatchId");
        const Json* items = message->Find("items");
        const VantoJSONObject::List* list = items ? items->AsList() : nullptr;
        // Checked before the dispatch is recorded, so a malformed answer does not use up its id.
        if (!dispatch || dispatch->empty() || !list) {
            engine::Log::Warning("VantoCommunitySDKManager -> rewards without a dispatch id or a list are dropped");
            return;
        }
        GrantedIds granted(kGrantedKey, kRememberedDispatches);
        if (granted.Has(*dispatch)) {
            engine::Log::Info("VantoCommunitySDKManager -> rewards {} were granted before", *dispatch);
            return;
        }
        // The id is recorded ahead of the loop, whatever the items then yield. AddReward's result
        // is not used, so a dispatch whose items are all of unknown type still counts as granted
        // and is refused when it comes again.
        granted.Add(*dispatch);
        engine::Log::Info("VantoCommunitySDKManager -> {} rewards", list->size());
        for (const Json& item : *list) {
            const VantoJSONObject::Map* reward = item.AsMap();
            // A malformed item is passed over by itself; the rest of the list is still granted.
            if (!reward) continue;
            const std::string* typeId = TextMember(*reward, "typeId");
            if (!typeId) continue;
            AddReward(reward->Text("name"), *typeId, reward->Text("value"));
        }
    } else if (event == "deepLink") {
        const std::string* link = TextMember(*message, "link");
        if (link) DeepLink(*link);
    } else if (event == "notificationState") {
        engine::Log::Info("VantoCommunitySDKManager -> notification {}: {}", message->Text("id"),
                          message->Text("state"));
        // Other states are only logged; a cancel is also counted under the same event as the
        // notification's SHOW and CLICK.
        if (message->Text("state") == "cancel")
            VantoCurrentAnalytics::customEventMetrics("VantoAnalytics_Community_Push", {{"Cancel", "1"}});
    } else if (event == "soundStart" || event == "soundStop") {
        engine::Log::Info("VantoCommunitySDKManager -> {}", event);
    }
}
