/*
 * Connects the game to a native loyalty service. Initialization starts the session, clones two
 * buttons and creates two scene objects: one receives the service's JSON messages, the other
 * watches the end-of-run menu. Messages arrive in Receive, which either finishes the session start
 * or hands a redemption to redeemDelegate; that changes the inventory and confirms the outcome to
 * the service. In the other direction, the tracking methods turn run facts and balances into
 * native calls. The static fields of VantoLoyalty hold the shared state, and most calls do nothing
 * until isActive is true.
 */
#include "publisher/vanto_loyalty.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <vector>

#include <fmt/format.h>

#include "collection/catalogue/character_slice_properties.h"
#include "collection/character_badge_property.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/platform/store.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "foundation/utils.h"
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
#include "ui/text/translations.h"

namespace {

constexpr std::string_view kClass = VantoKz3Classes::kLoyalty;
constexpr std::string_view kOrientation = "OPEN";
// Among the run's offers, across the big play button from the free gift: on its left when upright; on a wide
// screen, where the offers stand at the bottom left, beyond the gift.
const engine::Vec3 kEndGameButtonUpright{-9.6f, 0.0f, 0.0f};
const engine::Vec3 kEndGameButtonWide{15.5f, 0.0f, 0.0f};

// Runs once after cloning and then on every frame of the watcher, so the button follows a change
// of the screen's shape. A ratio of exactly 1.0 counts as wide.
void PlaceEndGameButton() {
    if (engine::SceneObject* end = VantoLoyalty::loyaltyButtonEndgameObj.Get())
        end->SetLocalPosition(Game::aspectRatio() >= 1.0f ? kEndGameButtonWide : kEndGameButtonUpright);
}
const engine::Vec2 kWorldSelectCorner{-4.5f, -4.5f};

// Null while no engine exists, so callers test the result before touching the scene.
engine::Scene* CurrentScene() {
    return engine::Engine::Exists() ? &engine::Engine::Instance().CurrentScene() : nullptr;
}

// Looks for a receiver before creating one, so that repeated calls do not add a second. The object
// must bear kObjectName, because that is the name handed to the native side as the address for its
// answers.
void EnsureReceiver() {
    engine::Scene* scene = CurrentScene();
    if (!scene) return;
    std::vector<VantoLoyaltyCallback*> found;
    scene->FindComponents(found, true);
    if (found.empty()) scene->CreateObject(std::string(VantoLoyalty::kObjectName)).AddComponent<VantoLoyaltyCallback>();
}

// Gives an empty string when the table or the current language's entry is missing; the session is
// then started with that empty locale.
std::string CurrentLocale() {
    Translations* table = Translations::Instance();
    const Translations::Language* language = table ? table->GetLanguage(Translations::currentLanguage()) : nullptr;
    return language ? language->localeID : std::string();
}

// Clamps instead of wrapping: 3000000000 becomes 2147483647, where a plain cast would give a
// negative number.
int32_t Saturated(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

/// Only ASCII letters and digits: how badge names are compared with what the service calls them.
std::string LettersAndDigits(std::string_view text) {
    // Case is kept: "Gold Star-2" becomes "GoldStar2", which does not equal "goldstar2". The cast
    // to unsigned char is needed because isalnum is undefined for negative char values.
    std::string out;
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80) out += c;
    return out;
}

std::string WorldName(WorldType type) {
    for (const WorldTypeName& world : kWorldTypeNames)
        if (world.type == type) return std::string(world.name);
    // A type without an entry in the table is reported by its number.
    return std::to_string(static_cast<int32_t>(type));
}

/// The redemptions already granted.
GrantedIds Redeemed() { return GrantedIds(VantoLoyalty::kRedeemedKey, VantoLoyalty::kRememberedRedemptions); }

/// A clone of the loyalty button under `parentPath`, opening the loyalty view for `referrer`; nothing when the
/// template or the parent is missing.
engine::SceneObject* CloneButton(std::string_view parentPath, const char* name, std::string referrer) {
    engine::Scene* scene = CurrentScene();
    if (!scene) return nullptr;
    engine::SceneObject* parent = scene->Find(parentPath);
    auto* original = engine::Resources::Load<engine::Template>(VantoLoyalty::kButtonTemplate);
    if (!original || !parent) {
        // When both the template and the parent are missing, the message names the template.
        engine::Log::Warning("VantoLoyalty -> the loyalty button {} is left out: {} is missing", name,
                             original ? "its place" : "its template");
        return nullptr;
    }
    engine::SceneObject& button = scene->Instantiate(original->Root(), parent);
    button.SetName(name);
    // The clone starts hidden; the two refresh methods decide when it appears. The click listener
    // below holds its own copy of the referrer, since it outlives this call.
    button.SetActive(false);
    if (MeshButton* mesh = button.GetComponent<MeshButton>())
        mesh->AddClickListener([referrer] { VantoLoyalty::showLoyaltyView(referrer); });
    return &button;
}

AnalyticsParams WithQuantity(std::string key, int64_t quantity) { return {{std::move(key), std::to_string(quantity)}}; }

// Expects `wanted` already reduced by LettersAndDigits and reduces each catalogue name the same
// way. The first badge that matches decides the result.
bool RedeemBadge(std::string_view wanted) {
    CharacterBadgeProperty* catalogue = CharacterBadgeProperty::Instance();
    // An empty name is refused up front, as it would otherwise equal a catalogue name that has no
    // ASCII letters or digits.
    if (!catalogue || wanted.empty()) return false;
    for (const CharacterBadgeProperty::BadgeInfo& badge : catalogue->badges) {
        if (LettersAndDigits(badge.name) != wanted) continue;
        InventoryItem* owned = Inventory::Instance().GetItem(badge.ItemKey(), 0);
        // A badge already owned counts as not granted, which also keeps BadgeCount from rising
        // twice for it.
        if (!owned || owned->Bool()) return false;
        owned->SetBool(true);
        if (Inventory::Instance().BadgeCount) Inventory::Instance().BadgeCount->Add(1);
        engine::Log::Info("VantoLoyalty -> badge {} redeemed", badge.name);
        VantoCurrentAnalytics::customEventMetrics("LoyaltyRedeem", {{"Badge", std::string(wanted)}});
        return true;
    }
    return false;
}

/// The slices that each set suffix names, as bits: legs 1, body 2, head 4; the longest suffixes first, so that
/// ".legsbody" is not read as ".body".
struct SliceSet {
    std::string_view suffix;
    // Bit n stands for slice type n, so 5 is 1 + 4: types 0 and 2, the legs and the head.
    int slices;
};
constexpr SliceSet kSliceSets[] = {{".legsbody", 3}, {".legshead", 5}, {".bodyhead", 6}, {".legs", 1},
                                   {".body", 2},     {".head", 4},     {"", 7}};

// Rewrites the sku as a product name, finds the character whose base name begins it and reads the
// remainder as a set of slices. With a base name of "character.bob", "item_bob.legsbody" becomes
// "character.bob.legsbody"; the remainder ".legsbody" gives mask 3, so types 0 and 1 are unlocked.
// The result is true if at least one slice was newly unlocked.
bool RedeemItem(const std::string& sku) {
    // The caller has already matched the prefix; substr would throw on a sku shorter than it.
    std::string rest = sku.substr(VantoLoyalty::Loyalty_StartsString_Item.size());
    // "vip" and "money" are refused wherever they occur in the sku, before any character is looked
    // up.
    if (rest.empty() || sku.find("vip") != std::string::npos || sku.find("money") != std::string::npos) return false;
    std::string product = "character." + rest;
    for (int32_t i = 0; i < collection::CharacterProperties::NumCharacters(); ++i) {
        const collection::CharacterProperties* character = collection::CharacterProperties::GetCharacterProperties(i);
        if (!character) continue;
        const std::string& base = character->baseProductName();
        if (!product.starts_with(base)) continue;
        std::string_view suffix = std::string_view(product).substr(base.size());
        // The remainder has to equal a suffix as a whole. An empty remainder matches the last
        // entry, 7, which is all three slices.
        auto set = std::find_if(std::begin(kSliceSets), std::end(kSliceSets),
                                [&](const SliceSet& s) { return s.suffix == suffix; });
        // A base name can also be the beginning of a longer one: "character.bob" begins
        // "character.bobby", but the remainder "by" is no known suffix, so the search moves on to
        // the next character.
        if (set == std::end(kSliceSets)) continue;
        bool unlocked = false;
        for (int type = 0; type < 3; ++type) {
            if (!(set->slices & (1 << type))) continue;
            const collection::CharacterSliceProperties* slice = character->GetPropertiesForSliceType(type);
            InventoryItem* value = slice ? slice->unlockedValue() : nullptr;
            // Only a slice whose value is 0 is changed, to -1; other values are left alone, so a
            // partly owned set still grants what is lacking.
            if (!value || value->Value() != 0) continue;
            value->SetValue(-1);
            unlocked = true;
            engine::Log::Info("VantoLoyalty -> slice {} of {} redeemed", type, character->name);
        }
        // The character was found but had nothing left to unlock: the search ends here and the
        // redemption is answered as not granted.
        if (!unlocked) return false;
        VantoCurrentAnalytics::customEventMetrics("LoyaltyRedeem", {{"Itme", product}});
        return true;
    }
    return false;
}

/// A whole number of a message: an integer, or text of one; anything else is none.
std::optional<int64_t> WholeNumber(const VantoJSONObject::Value* value) {
    if (!value) return std::nullopt;
    if (value->GetKind() == VantoJSONObject::Value::Kind::Integer) return value->AsInteger();
    if (value->GetKind() != VantoJSONObject::Value::Kind::String) return std::nullopt;
    const std::string& text = value->AsString();
    int64_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The text must be used up completely: "12" gives 12, while "12.5", "12 " and an empty text
    // give none. A number too large for 64 bits sets the error and gives none as well.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

}  // namespace

void VantoLoyaltyCallback::Describe(engine::Type<VantoLoyaltyCallback>& type) {
    // The registered name has to stay equal to kMethodName, which is what the native side is told
    // to call.
    type.Method("VantoLoyaltyResult", &VantoLoyaltyCallback::VantoLoyaltyResult);
}

void VantoLoyaltyCallback::OnCreate() {
    // Answers can arrive after a scene change, so the receiver must survive the load.
    if (engine::Scene* scene = GetScene()) scene->KeepAcrossLoads(Owner());
}

// Acts only on the frame in which the offers change from down to up, and then only if a run has
// ended since the last time it acted.
void VantoLoyaltyEndGameButton::OnFrame() {
    PlaceEndGameButton();
    MainButtons* menu = MainButtons::Instance();
    // The offers count as up once their object is active in the hierarchy and they have come in
    // more than halfway.
    bool offersUp = menu && menu->specialButtons.Get() && menu->specialButtons.Get()->ActiveInHierarchy() &&
                    menu->specialButtonsInAmount > 0.5f;
    if (offersUp == offersWereUp) return;
    // Stored before the checks below, so a rise that fails them is used up too; runEnded then
    // stays set and the next rise can still serve it.
    offersWereUp = offersUp;
    if (!offersUp || !VantoLoyalty::runEnded || !VantoLoyalty::isActive()) return;
    VantoLoyalty::runEnded = false;
    // Decided from the count before it advances: counts 0, 1, 2 give shown, hidden, hidden, and
    // then it starts over. The count advances for the control group as well, whose button stays
    // hidden.
    bool show = VantoLoyalty::showLoyaltyCount == 0 && !VantoLoyalty::controlFlag;
    VantoLoyalty::showLoyaltyCount = (VantoLoyalty::showLoyaltyCount + 1) % 3;
    VantoLoyalty::RefreshLoyaltyButton(show);
}

// Order matters here: the receiver comes before the session, the buttons before their placement,
// and the flag before the first refresh.
void VantoLoyalty::Initialization(const std::string& _IDFA) {
    if (_IDFA.empty()) {
        engine::Log::Error("VantoLoyalty -> there is no device identifier: the loyalty service is not started");
        return;
    }
    std::string locale = CurrentLocale();
    // The identifier and the key never reach the log.
    engine::Log::Info("VantoLoyalty -> starting the session, locale {}", locale);
    // Must precede startSession, so that the service's answer finds an object to arrive at.
    EnsureReceiver();
    CallNative(kClass, "startSession",
               {PublisherSettings::Get(PublisherSettings::Key::LoyaltyKey), _IDFA, locale, std::string(kObjectName),
                std::string(kMethodName), true});
    CallNative(kClass, "setRedeemCallback", {std::string(kObjectName), std::string(kMethodName)});
    CallNative(kClass, "setViewOrientation", {std::string(kOrientation)});

    // The result may be null when the template or the place is missing; the session goes on
    // without that button.
    loyaltyButtonWorldselcetObj = CloneButton(kWorldSelectButtonsPath, "Loyalty", "Worldselect");
    // The world select's corners are free: the community button takes the left one, this one the right.
    if (engine::SceneObject* world = loyaltyButtonWorldselcetObj.Get()) {
        // The anchor component holds the button to the {1, 1} corner, with the offset measured
        // from there.
        CanvasAnchor& anchor = world->AddComponent<CanvasAnchor>();
        anchor.placement.anchor = {1.0f, 1.0f};
        anchor.placement.offset = kWorldSelectCorner;
    }
    loyaltyButtonEndgameObj = CloneButton(kEndGameButtonsPath, "LoyaltyEndgame", "Endgame");
    // Placed at once, so the position does not depend on the watcher having run a frame.
    PlaceEndGameButton();
    // The button itself is hidden most of the time: what brings it up watches from the game scene's root.
    if (engine::Scene* scene = CurrentScene(); scene && loyaltyButtonEndgameObj) {
        // An existing watcher is kept. Two of them would each track the offers on their own.
        std::vector<VantoLoyaltyEndGameButton*> watchers;
        scene->FindComponents(watchers, true);
        if (watchers.empty()) scene->CreateObject("VantoLoyaltyEndGame").AddComponent<VantoLoyaltyEndGameButton>();
    }
    // Set before the refresh below, which does nothing while isActive is false. It records that a
    // start was requested, not that it succeeded; controlFlag begins as true and keeps the buttons
    // hidden until a successful "sessionStarted" is handled.
    isInitialization = true;
    if (Game* game = Game::Instance(); game && game->IsInWorldSelect()) RefreshLoyaltyButtonForWorldselcet();
}

void VantoLoyalty::ChangeToThisLanguage(const std::string& localeID) {
    // The identifier given to Initialization is not stored, so it is asked for again here.
    std::string id = VantoKz3Utils::getDeviceId();
    engine::Log::Info("VantoLoyalty -> the session starts again, locale {}", localeID);
    CallNative(kClass, "startSession",
               {PublisherSettings::Get(PublisherSettings::Key::LoyaltyKey), id, localeID, std::string(kObjectName),
                std::string(kMethodName), false});
}

void VantoLoyalty::RefreshLoyaltyButton(bool isAuto) {
    engine::SceneObject* button = loyaltyButtonEndgameObj.Get();
    // While inactive, the button is left in whatever state it had rather than being hidden.
    if (!isActive() || !button) return;
    button->SetActive(!controlFlag && isAuto);
}

void VantoLoyalty::RefreshLoyaltyButtonForWorldselcet() {
    engine::SceneObject* button = loyaltyButtonWorldselcetObj.Get();
    if (!isActive() || !button) return;
    // Unlike the end-of-run button, this one has no turn to wait for: outside the control group it
    // is shown at each refresh.
    button->SetActive(!controlFlag);
}

void VantoLoyalty::showLoyaltyView(const std::string& referrer) {
    if (!isActive()) return;
    engine::Log::Info("VantoLoyalty -> the loyalty view opens from {}", referrer);
    CallNative(kClass, "showLoyaltyView", {referrer});
    // The referrer is the parameter's key, not its value: a click on the end-of-run button reports
    // {"Endgame", "1"}.
    VantoCurrentAnalytics::customEventMetrics("LoyaltyEntrance", {{referrer, "1"}});
}

void VantoLoyalty::showLoyaltyButton(int width, int height, int x, int y, const std::string& referrer) {
    if (isActive()) CallNative(kClass, "showLoyaltyButton", {width, height, x, y, referrer});
}

void VantoLoyalty::hideLoyaltyButton() {
    if (isActive()) CallNative(kClass, "hideLoyaltyButton");
}

void VantoLoyalty::trackAction(std::string_view action, const AnalyticsParams& data) {
    if (!isActive()) return;
    // The native side has separate entry points for an action with details and one without, so an
    // empty list is not sent as an empty object.
    if (data.empty()) {
        CallNative(kClass, "trackAction", {std::string(action)});
        return;
    }
    VantoJSONObject::Map map;
    for (const auto& [key, value] : data) map.Set(key, value);
    CallNative(kClass, "trackActionWithData", {std::string(action), VantoJSONObject::Serialize(std::move(map))});
}

// Combines the given facts with the counters kept in the static fields. It only reads them;
// nothing is reset here.
AnalyticsParams VantoLoyalty::WalkCompletedData(const LoyaltyWalkFacts& facts) {
    // Takes 64 bits, so that the differences passed in below are computed without overflow and
    // only then clamped.
    auto number = [](int64_t n) { return std::to_string(Saturated(n)); };
    // A chunk length of zero or less becomes 1, which keeps the divisions below from dividing by
    // zero.
    const int32_t chunk = std::max(facts.chunkLength, 1);
    const bool city = facts.worldType == WorldType::City;
    // coins_received is the saved coins now less those at the start of the run: 150 now and 120
    // then gives 30. It is negative if the player holds fewer than before.
    AnalyticsParams data = {
        {"map_name", WorldName(facts.worldType)},
        {"coins_received", number(int64_t{facts.coinsNow} - currentCoins)},
        {"revivals", facts.revivedIndex == 1   ? "coins"
                     : facts.revivedIndex == 2 ? "ad"
                                               : "no"},
        {"number_of_revivals", facts.revivedIndex > 0 ? "1" : "0"},
    };
    // Worlds measure progress differently: the race reports its best score, the checkpoint
    // challenge converts distances to checkpoint numbers, and the rest count whole chunks.
    if (facts.worldType == WorldType::RaceTrack) {
        data.emplace_back("map6_highscore", number(facts.bestScore));
    } else if (facts.worldType == WorldType::CheckpointChallenge) {
        // The challenge's checkpoints lie 1, 2, 3 ... units apart: its n-th stands at the n-th triangular number.
        data.emplace_back("checkpoint_started",
                          number(Utils::GetNumberThatIsForSumOfAllNumbersUpToNumber(facts.startingPoint)));
        data.emplace_back("checkpoint_reached",
                          number(Utils::GetNumberThatIsForSumOfAllNumbersUpToNumber(facts.distanceReached)));
    } else {
        // Integer division drops a chunk not yet completed: a start at 250 with chunks of 100 is
        // checkpoint 2.
        data.emplace_back("checkpoint_started", number(facts.startingPoint / chunk));
        data.emplace_back("checkpoint_reached", number(facts.distanceReached / chunk));
        if (city) data.emplace_back("coffeecaps", number(coffeecaps));
    }
    // Builds a list parted by commas: a city run with a cup and the doubler gives "coffee cup,
    // double coins", a run with neither gives an empty text.
    std::string powerUps = city && coffeecaps >= 1 ? "coffee cup" : "";
    if (facts.coinDoubler) powerUps += powerUps.empty() ? "double coins" : ", double coins";
    data.emplace_back("slipped", number(slipped));
    data.emplace_back("burned", number(burned));
    data.emplace_back("runtime", fmt::format("{}", facts.runtime));
    data.emplace_back("powerUps", std::move(powerUps));
    data.emplace_back("character_legs", facts.legs);
    data.emplace_back("character_body", facts.body);
    data.emplace_back("character_head", facts.head);
    // Counts from where the run began, not from zero: reaching 900 after starting at 250 gives
    // 650.
    data.emplace_back("meters", number(int64_t{facts.distanceReached} - facts.startingPoint));
    data.emplace_back("checkpoint_passed", number(checkpoint_passed));
    return data;
}

bool VantoLoyalty::TrackWalkCompleted(const std::function<std::optional<LoyaltyWalkFacts>()>& facts) {
    if (!isLoyaltyWalkerComplete) return false;
    // Cleared before the activity check, so a run that ends while the service is inactive uses up
    // its summary and is not reported later.
    isLoyaltyWalkerComplete = false;
    if (!isActive()) return true;
    // An empty function or an empty result sends nothing, yet the call still returns true because
    // it took the run's turn.
    if (std::optional<LoyaltyWalkFacts> known = facts ? facts() : std::nullopt)
        trackAction(Loyalty_WALK_COMPLETED, WalkCompletedData(*known));
    return true;
}

void VantoLoyalty::trackBalance(std::string_view balanceType, int64_t amount, int64_t balance,
                                std::string_view reason) {
    if (!isActive()) return;
    // Both figures are clamped to 32 bits before they cross to the native side.
    CallNative(kClass, "trackBalance",
               {std::string(balanceType), Saturated(amount), Saturated(balance), std::string(reason)});
}

// The item's prefix picks the kind of reward. Apart from an empty item, which returns at once,
// each path ends by confirming the outcome to the service, including a refusal or an unknown
// prefix.
bool VantoLoyalty::redeemDelegate(const std::string& redeemableItem, const std::string& redemptionId,
                                  int64_t quantity) {
    engine::Log::Info("VantoLoyalty -> redeem {}, redemption {}, quantity {}", redeemableItem, redemptionId, quantity);
    if (redeemableItem.empty()) return false;
    bool granted = false;
    // The same redemption told again is confirmed as it was, and pays nothing more.
    if (!redemptionId.empty() && Redeemed().Has(redemptionId)) {
        engine::Log::Info("VantoLoyalty -> redemption {} was granted before", redemptionId);
        // Confirmed as true because the reward was paid earlier, while the return value is false
        // because this call granted nothing.
        CallNative(kClass, "confirmRedemption", {true, redemptionId});
        return false;
    }
    Inventory& inventory = Inventory::Instance();
    // Only the beginning of the name is tested; the amount comes from `quantity`, not from digits
    // in the name.
    if (redeemableItem.starts_with(Loyalty_StartsString_Coin)) {
        // A reward never takes coins away, and never more than the wallet can hold.
        if (quantity > 0 && inventory.Coins) {
            inventory.Coins->Add(Saturated(quantity));
            engine::Log::Info("VantoLoyalty -> {} coins redeemed", quantity);
            VantoCurrentAnalytics::customEventMetrics("LoyaltyRedeem", WithQuantity("Coin", quantity));
            granted = true;
        }
    } else if (redeemableItem.starts_with(Loyalty_StartsString_Badge)) {
        // Badges and items are granted once and take no account of `quantity`.
        granted = RedeemBadge(LettersAndDigits(redeemableItem.substr(Loyalty_StartsString_Badge.size())));
    } else if (redeemableItem.starts_with(Loyalty_StartsString_Item)) {
        granted = RedeemItem(redeemableItem);
    } else if (redeemableItem.starts_with(Loyalty_StartsString_Time) && quantity > 0) {
        // Time adds up: 300 seconds followed by 600 makes 900. The sum is formed in 64 bits and
        // then clamped, and the saved time stamp moves to now with each grant.
        removeAdsXSeconds = Saturated(int64_t{removeAdsXSeconds} + quantity);
        if (inventory.VantoLoyaltyRemoveAdsForXSeconds) inventory.VantoLoyaltyRemoveAdsForXSeconds->SetToNow();
        engine::Log::Info("VantoLoyalty -> {} seconds without interstitials", removeAdsXSeconds);
        // Reports the accumulated total, not just the seconds of this redemption.
        VantoCurrentAnalytics::customEventMetrics("LoyaltyRedeem", WithQuantity("Time", removeAdsXSeconds));
        granted = true;
    }
    // Recorded before the confirmation goes out, so that a repeat is recognised. A refused
    // redemption is not recorded and may succeed later under the same id.
    if (granted && !redemptionId.empty()) Redeemed().Add(redemptionId);
    CallNative(kClass, "confirmRedemption", {granted, redemptionId});
    return granted;
}

// Dispatches on the "event" text. An event other than the two known ones is ignored without a log
// line.
void VantoLoyalty::Receive(const std::string& text) {
    VantoJSONObject::Value value = VantoJSONObject::Deserialize(text);
    // Points into `value`, which therefore has to live as long as the message is read.
    const VantoJSONObject::Map* message = value.AsMap();
    if (!message) {
        engine::Log::Warning("VantoLoyalty -> an answer that is no JSON object is dropped");
        return;
    }
    std::string event = message->Text("event");
    if (event == "sessionStarted") {
        const VantoJSONObject::Value* success = message->Find("success");
        // Only a JSON boolean true counts as success; the text "true" or the number 1 does not. On
        // failure controlFlag keeps its earlier value.
        if (!success || success->GetKind() != VantoJSONObject::Value::Kind::Boolean || !success->AsBool()) {
            engine::Log::Info("VantoLoyalty -> the session did not start");
            return;
        }
        controlFlag = NativeBool(kClass, "isControlGroup");
        engine::Log::Info("VantoLoyalty -> the session started, control group {}", controlFlag);
        // The player may already be on the world select when the answer comes, so its button is
        // refreshed with the new flag. The end-of-run button picks the flag up at its next
        // refresh.
        if (Game* game = Game::Instance(); game && game->IsInWorldSelect()) RefreshLoyaltyButtonForWorldselcet();
    } else if (event == "redeem") {
        const VantoJSONObject::Value* sku = message->Find("sku");
        const VantoJSONObject::Value* id = message->Find("redemptionId");
        // Accepts both 5 and "5"; a fraction gives none and the message is dropped below.
        std::optional<int64_t> quantity = WholeNumber(message->Find("quantity"));
        // Checks types, not contents: an empty sku passes here and is turned away by
        // redeemDelegate. A dropped message is not confirmed to the service.
        bool sound = sku && sku->GetKind() == VantoJSONObject::Value::Kind::String && id &&
                     id->GetKind() == VantoJSONObject::Value::Kind::String && quantity;
        if (!sound) {
            engine::Log::Warning("VantoLoyalty -> a redemption without a sku, an id or a whole quantity is dropped");
            return;
        }
        redeemDelegate(sku->AsString(), id->AsString(), *quantity);
    }
}

void VantoLoyalty::ResetForTests() {
    isActiveLoyalty = false;
    isInitialization = false;
    // True is the starting value: buttons stay hidden until a session reports otherwise.
    controlFlag = true;
    removeAdsXSeconds = 0;
    loyaltyButtonWorldselcetObj = nullptr;
    loyaltyButtonEndgameObj = nullptr;
    showLoyaltyCount = 0;
    // Allows one summary at once, without waiting for a new run to set the flag.
    isLoyaltyWalkerComplete = true;
    currentCoins = coffeecaps = checkpoint_passed = slipped = burned = 0;
}
