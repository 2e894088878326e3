/*
 * Binds every authored goal to a condition found by name and to a saved flag, then unlocks goals
 * as save items reach their minimums. CheckAchievements drives it: it refreshes the total
 * distance, passes over goals already reported, judges the rest, and sends a met goal through
 * Unlock, which saves and announces it, and Report, which tells the game services. Conditions are
 * looked up while the table is bound, so RegisterConditions has to run before the first call of
 * Instance. A table set for tests stands in for the loaded one in the static lookups.
 */
#include "collection/achievements.h"

#include <string>

#include "collection/character_turn_table.h"
#include "collection/leaderboards.h"
#include "engine/platform/log.h"
#include "engine/scene/type.h"
#include "foundation/inventory.h"
#include "foundation/outcomes.h"
#include "foundation/utils_reflection.h"
#include "game/game.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "gameplay/character_slice.h"
#include "publisher/analytics/vanto_current_analytics.h"

namespace {

constexpr const char* kResourcePath = "Achievements";
// A saved flag is keyed by this prefix and the goal's id, so changing either makes goals already
// won read as locked.
constexpr const char* kSavedPrefix = "AchievementUnlocked_";
constexpr const char* kConditionSuffix = "IsUnlocked";
constexpr std::string_view kWorldUnlockPrefix = "WorldUnlocked";
constexpr std::string_view kBadgeMark = "Badge";
constexpr float kCreditsFullyIn = 0.99f;

// Not owned: whoever sets it must put nullptr back before that table is destroyed.
Achievements* s_override = nullptr;

int32_t Value(const InventoryItem* item) { return item ? item->Value() : 0; }

Achievements& Table() {
    if (s_override) return *s_override;
    // A missing table is looked for once: without it nothing is an achievement, and every lookup finds none.
    static Achievements* loaded = engine::Resources::Load<Achievements>(kResourcePath);
    static Achievements empty;
    Achievements& table = loaded ? *loaded : empty;
    return table;
}

}  // namespace

void Achievements::Achievement::InventoryRequirement::Describe(engine::Type<InventoryRequirement>& type) {
    type.Field("inventoryItemName", &InventoryRequirement::inventoryItemName)
        .Field("minimumValue", &InventoryRequirement::minimumValue);
}

// A requirement without a name gives nullptr, which CheckAchievements counts as not met and
// RemainingAcheivementValue leaves out of its sum.
InventoryItem* Achievements::Achievement::InventoryRequirement::inventoryItem() {
    if (!_inventoryItem && !inventoryItemName.empty())
        _inventoryItem = Inventory::Instance().GetItem(inventoryItemName, 0);
    return _inventoryItem;
}

void Achievements::Achievement::Describe(engine::Type<Achievement>& type) {
    type.Field("id", &Achievement::id)
        .Field("androidId", &Achievement::androidId)
        .Field("androidUpdateToken", &Achievement::androidUpdateToken)
        .Field("pointValue", &Achievement::pointValue)
        .Field("isSecret", &Achievement::isSecret)
        .Field("requirements", &Achievement::requirements);
}

bool Achievements::Achievement::IsUnlocked() const { return unlockedSaveValue && unlockedSaveValue->Bool(); }

bool Achievements::Achievement::HasUnlockedThisGame() const {
    // Never unlocked in play: -1 + 1 would match a save that has played no game yet.
    if (unlockedOnGame < 0) return false;
    // A goal won while the count stood at 7 answers true while it stands at 8 and false from 9 on.
    // The mark lives in memory only, so a restart forgets it.
    return Value(Inventory::Instance().Games) == unlockedOnGame + 1;
}

void Achievements::Describe(engine::Type<Achievements>& type) {
    type.Field("achievements", &Achievements::achievements);
}

Achievements& Achievements::Instance() {
    Achievements& table = Table();
    if (!table.initialised) table.InitAchievements();
    return table;
}

void Achievements::UseForTests(Achievements* table) {
    s_override = table;
    if (table) table->InitAchievements();
}

void Achievements::InitAchievements() {
    // Set before the binding, so a call of Instance made meanwhile does not start it over.
    initialised = true;
    Inventory& inventory = Inventory::Instance();
    for (Achievement& a : achievements) {
        a.isUnlockedMethod =
            Utils::GetStaticDelegateWithName<void(bool&)>(typeid(Achievements), a.id + kConditionSuffix);
        a.unlockedSaveValue = inventory.GetItem(kSavedPrefix + a.id, 0);
    }
}

void Achievements::SumWorldDistances() {
    InventoryItem* total = Inventory::Instance().TotalDistanceReached;
    if (!total) return;
    const std::vector<World*>& worlds = World::worlds();
    int32_t sum = 0;
    // Stops at the shorter of the list and worldsLength; a world without a distance item adds 0.
    for (size_t i = 0; i < worlds.size() && i < static_cast<size_t>(World::worldsLength); ++i)
        sum = engine::math::WrapAdd(sum, Value(worlds[i]->DistanceReached));
    if (total->Value() != sum) total->SetValue(sum);
}

void Achievements::CheckAchievements() {
    // Comes first, so a requirement on the total is judged against this call's sum.
    SumWorldDistances();
    // Asked only when an unlocked achievement still waits to be reported, and then once a change of sign-in: a
    // player who stays signed out costs the services no question a frame.
    const auto isSignedIn = [this] {
        if (signedInAskedAt != Leaderboards::SignInChanges()) {
            signedInAskedAt = Leaderboards::SignInChanges();
            signedIn = Leaderboards::IsAuthenticated();
        }
        return signedIn;
    };
    for (Achievement& a : achievements) {
        if (a.hasUnlockedThisSession) continue;
        // Goals won in an earlier run of the program come through here too: once the player is
        // signed in, each is reported again for this start.
        if (a.IsUnlocked()) {
            if (isSignedIn()) Report(a);
            continue;
        }
        // A goal with neither a condition nor a requirement is never met.
        bool unlocked = a.isUnlockedMethod || !a.requirements.empty();
        if (a.isUnlockedMethod) a.isUnlockedMethod(unlocked);
        for (Achievement::InventoryRequirement& r : a.requirements) {
            if (!unlocked) break;
            InventoryItem* item = r.inventoryItem();
            unlocked = item && item->Value() >= r.minimumValue;
        }
        if (!unlocked) continue;
        Unlock(a);
        if (isSignedIn()) Report(a);
    }
}

void Achievements::Unlock(Achievement& a) {
    if (!a.unlockedSaveValue) return;
    a.unlockedSaveValue->SetValue(1);
    Game* game = Game::Instance();
    // An unlock outside gameplay leaves unlockedOnGame alone, so HasUnlockedThisGame does not
    // credit it to a run.
    if (game && game->IsInGameplay()) a.unlockedOnGame = Value(Inventory::Instance().Games);
    engine::Log::Info("Achievement Unlocked {}", a.id);
    if (a.id.find(kBadgeMark) != std::string::npos)
        VantoCurrentAnalytics::customEventMetrics(VantoCurrentAnalytics::VantoMetrics_Badges, {{"Unlock", a.id}});
    // The event borrows the id from the table, so a listener that wants it for longer than the
    // table lives must copy it.
    if (game) game->outcomes().Announce(AchievementUnlocked{a.id});
}

void Achievements::Report(Achievement& a) {
    // Marked whatever comes of the call below, since CheckAchievements skips marked goals: one
    // start sends one report for a goal.
    a.hasUnlockedThisSession = true;
    Leaderboards::UnlockAchievement(a.androidId, a.id);
}

Achievements::Achievement* Achievements::GetAchievementById(std::string_view id) {
    for (Achievement& a : Instance().achievements)
        if (a.id == id) return &a;
    return nullptr;
}

// A surplus in one requirement offsets a lack in another: minimums of 100 and 50 with 60 and 80 in
// the save give 40 - 30 = 10, although the first is still 40 short.
int32_t Achievements::RemainingAcheivementValue(std::string_view id) {
    Achievement* a = GetAchievementById(id);
    if (!a) return 0;
    // The condition is asked for what it may bind or note; its answer does not count here.
    bool ignored = true;
    if (a->isUnlockedMethod) a->isUnlockedMethod(ignored);
    int32_t remaining = 0;
    for (Achievement::InventoryRequirement& r : a->requirements)
        if (InventoryItem* item = r.inventoryItem())
            remaining = engine::math::WrapAdd(remaining, engine::math::WrapSub(r.minimumValue, item->Value()));
    return remaining;
}

// "WorldUnlockedCity" gives "City". Only the length is checked, so the caller must pass a world's
// id: another id longer than 13 characters just loses its first 13. The result points into the
// caller's text.
std::optional<std::string_view> Achievements::MapNameOfWorldUnlock(std::string_view id) {
    if (id.size() <= kWorldUnlockPrefix.size()) return std::nullopt;
    return id.substr(kWorldUnlockPrefix.size());
}

// Met while the figure stands upright before its first step with legs, body and head of one
// character. Index 0 does not count, and the incoming value is ignored because the answer is
// always written.
void Achievements::EquipWholeSetIsUnlocked(bool& ioUnlocked) {
    CharacterTurnTable* table = CharacterTurnTable::Instance();
    const gameplay::BiPed* legs = table ? table->GetSelectedLegs() : nullptr;
    if (!legs || legs->HasStartedStepping() || legs->hasFallenOver()) {
        ioUnlocked = false;
        return;
    }
    const gameplay::CharacterSlice* body = legs->desiredBodySlice();
    const gameplay::CharacterSlice* head = legs->desiredHeadSlice();
    const int32_t character = legs->properties.characterIndex();
    ioUnlocked = character > 0 && body && head && body->properties.characterIndex() == character &&
                 head->properties.characterIndex() == character;
}

void Achievements::SeeTheDevelopersIsUnlocked(bool& ioUnlocked) {
    Game* game = Game::Instance();
    ioUnlocked = game && game->IsInSettings() && game->creditsSettingsMenuAmount > kCreditsFullyIn;
}

// Each name must be the goal's id followed by "IsUnlocked", since InitAchievements builds exactly
// that text to find it.
void Achievements::RegisterConditions() {
    Utils::RegisterStaticFunction<Achievements>("EquipWholeSetIsUnlocked", &Achievements::EquipWholeSetIsUnlocked);
    Utils::RegisterStaticFunction<Achievements>("SeeTheDevelopersIsUnlocked",
                                                &Achievements::SeeTheDevelopersIsUnlocked);
}
