/*
 * Answers what a badge costs, whether it is locked, owned or affordable, and carries out its
 * purchase. Nothing about ownership is kept in the catalogue: locks come from the achievements,
 * and coins and owned badges from the inventory, asked afresh on each call. A badge reaches its
 * price through Instance(), so the table used is the current catalogue's, whichever list the badge
 * itself sits in. PurchaseBadge writes the same saved item that IsPurchased reads back.
 */
#include "collection/character_badge_property.h"

#include <string>

#include "collection/achievements.h"
#include "collection/vanto_sdk.h"
#include "engine/assets/template.h"
#include "foundation/inventory.h"
#include "foundation/outcomes.h"
#include "foundation/saved_items.h"
#include "game/game.h"
#include "game/world/world.h"
#include "publisher/analytics/vanto_current_analytics.h"

namespace {

// Without a coins item the player counts as having 0 coins, so free badges still pass the cost
// checks.
int32_t Coins() {
    InventoryItem* coins = Inventory::Instance().Coins;
    return coins ? coins->Value() : 0;
}

// Static, because PriceOf hands out a reference that has to outlive the call.
const CharacterBadgeProperty::PricePointInfo& FreePrice() {
    static const CharacterBadgeProperty::PricePointInfo free;
    return free;
}

// An empty id gives null without a search, and IsLocked takes null as not locked.
const Achievements::Achievement* AchievementOf(const std::string& id) {
    return id.empty() ? nullptr : Achievements::GetAchievementById(id);
}

}  // namespace

void CharacterBadgeProperty::PricePointInfo::Describe(engine::Type<PricePointInfo>& type) {
    type.Field("cost", &PricePointInfo::cost).Field("icon", &PricePointInfo::icon);
}

void CharacterBadgeProperty::BadgeInfo::Describe(engine::Type<BadgeInfo>& type) {
    type.Field("name", &BadgeInfo::name)
        .Field("prefab", &BadgeInfo::prefab)
        .Field("badgeType", &BadgeInfo::badgeType)
        .Field("title", &BadgeInfo::title)
        .Field("description", &BadgeInfo::description)
        .Field("locked", &BadgeInfo::locked)
        .Field("remainDesc", &BadgeInfo::remainDesc)
        .Field("achievementId", &BadgeInfo::achievementId)
        .Field("price", &BadgeInfo::price)
        .Field("requiresWorld", &BadgeInfo::requiresWorld);
}

void CharacterBadgeProperty::Describe(engine::Type<CharacterBadgeProperty>& type) {
    type.Field("badges", &CharacterBadgeProperty::badges)
        .Field("pricePointCosts", &CharacterBadgeProperty::pricePointCosts);
}

void RegisterBadgeEnums() {
    engine::SetEnumNames<CharacterBadgeProperty::BadgeType>({{"NORMAL", 0}, {"EMPTY", 1}, {"RANDOM", 2}});
    engine::SetEnumNames<CharacterBadgeProperty::PricePoint>(
        {{"NONE", 0}, {"BASE", 1}, {"UNCOMMON", 2}, {"RARE", 3}, {"EPIC", 4}});
}

CharacterBadgeProperty* CharacterBadgeProperty::Instance() {
    // A missing file is looked for again next time: the catalogue may only be late, not gone for good.
    if (!instance) instance = engine::Resources::Load<CharacterBadgeProperty>(kResourcePath);
    return instance;
}

void CharacterBadgeProperty::UseForTests(CharacterBadgeProperty* catalogue) { instance = catalogue; }

// The pointer leads into the `badges` vector, so it holds only until that list is resized or
// replaced.
const CharacterBadgeProperty::BadgeInfo* CharacterBadgeProperty::Badge(int32_t index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return &badges[static_cast<size_t>(index)];
}

const CharacterBadgeProperty::PricePointInfo& CharacterBadgeProperty::PriceOf(PricePoint price) const {
    // A negative price turns into a huge unsigned number here, so the one comparison below sends
    // both ends to the free entry.
    auto i = static_cast<size_t>(price);
    return i < pricePointCosts.size() ? pricePointCosts[i] : FreePrice();
}

int32_t CharacterBadgeProperty::UnlockedBadgeThisGame() const {
    for (int32_t i = 0; i < Count(); ++i)
        if (const auto* a = AchievementOf(badges[static_cast<size_t>(i)].achievementId); a && a->HasUnlockedThisGame())
            return i;
    // A badge given by an event or a service in this run is news too, while it is still owned and can be worn.
    const int32_t given = VantoSDK::Instance().BadgeGivenThisRun();
    // Badge() takes any index, so a `given` of -1 yields null and falls through to -1.
    const BadgeInfo* badge = Badge(given);
    return badge && badge->IsPurchased() && !badge->IsLocked() ? given : -1;
}

bool CharacterBadgeProperty::CanAffordBadge() const {
    const int32_t coins = Coins();
    for (const BadgeInfo& b : badges)
        if (!b.IsLocked() && !b.IsPurchased() && b.Cost() <= coins) return true;
    return false;
}

int32_t CharacterBadgeProperty::HighestPricePoint() const {
    const int32_t coins = Coins();
    // Counts from the first entry and stops at the first one too dear, so the table has to rise in
    // cost. With costs 0, 100, 250, 500 and 300 coins, three entries pass and the result is 2.
    int32_t within = 0;
    while (within < static_cast<int32_t>(pricePointCosts.size()) &&
           pricePointCosts[static_cast<size_t>(within)].cost <= coins)
        ++within;
    return within - 1;
}

bool CharacterBadgeProperty::BadgeInfo::IsLocked() const {
    const Achievements::Achievement* a = AchievementOf(achievementId);
    return a && !a->IsUnlocked();
}

bool CharacterBadgeProperty::BadgeInfo::IsPurchased() const {
    // A free badge that is still locked goes on to the saved item, so one that was given counts as
    // owned before its achievement unlocks.
    if (price == PricePoint::NONE && !IsLocked()) return true;
    InventoryItem* owned = Inventory::Instance().GetItem(ItemKey(), 0);
    return owned && owned->Value() != 0;
}

int32_t CharacterBadgeProperty::BadgeInfo::Cost() const {
    const CharacterBadgeProperty* catalogue = Instance();
    return catalogue ? catalogue->PriceOf(price).cost : 0;
}

MeshAsset* CharacterBadgeProperty::BadgeInfo::CostIcon() const {
    const CharacterBadgeProperty* catalogue = Instance();
    return catalogue ? catalogue->PriceOf(price).icon : nullptr;
}

// Compares coins with the cost only; whether the badge is locked or already owned is for the
// caller to ask.
bool CharacterBadgeProperty::BadgeInfo::CanAfford() const { return Coins() >= Cost(); }

int32_t CharacterBadgeProperty::BadgeInfo::RemainingToUnlock() const {
    return IsLocked() ? Achievements::RemainingAcheivementValue(achievementId) : 0;
}

bool CharacterBadgeProperty::BadgeInfo::WorldIsUnlocked() const {
    if (requiresWorld == WorldType::AllWorlds) return true;
    // A required world that cannot be found counts as not unlocked.
    const World* world = World::GetWorldForType(requiresWorld);
    return world && world->IsUnlocked();
}

void CharacterBadgeProperty::BadgeInfo::PurchaseBadge() const {
    Inventory& inventory = Inventory::Instance();
    // Read once, so that the coins taken, the metric and the announcement agree on the same
    // amount.
    const int32_t cost = Cost();
    if (inventory.Coins) inventory.Coins->SetValue(inventory.Coins->Value() - cost);
    if (InventoryItem* owned = inventory.GetItem(ItemKey(), 0)) owned->SetValue(1);
    VantoCurrentAnalytics::customEventMetrics("CoinConsume", {{"Badge", std::to_string(cost)}});
    // Announced last: Coins() then gives what is left after paying, and listeners already find the
    // badge owned.
    if (Game* game = Game::Instance()) game->outcomes().Announce(BadgeBought{name, cost, Coins()});
}
