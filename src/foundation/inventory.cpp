/*
 * Keeps the program's one Inventory and the integers, dates and texts registered in it, each kind
 * in a map by key. Instance and Open lead to the constructor or to Attach; both read the version
 * that the save holds and then call Reload. Reload moves the generation on, which makes items read
 * their keys again, and fills in what a new save lacks. Requests for items go through Register,
 * which finds the existing object or makes it.
 */
#include "foundation/inventory.h"

#include <limits>

#include "engine/math/random.h"
#include "engine/platform/log.h"
#include "foundation/memory_save_store.h"
#include "foundation/save_clock.h"
#include "foundation/save_store.h"
#include "foundation/seeded_random.h"

namespace {

constexpr int32_t kSaveFormatVersion = 2;
constexpr int kUserIdPairs = 4;
constexpr int32_t kLetters = 26;
constexpr int32_t kDigits = 10;
constexpr TimeSpan kLongestFreeGiftWait = std::chrono::hours(7);

std::unique_ptr<Inventory>& TheInventory() {
    static std::unique_ptr<Inventory> inventory;
    return inventory;
}

Inventory::CurrentWorldItemsQuery currentWorldItems = nullptr;

Inventory::WorldItems CurrentWorldItems() { return currentWorldItems ? currentWorldItems() : Inventory::WorldItems{}; }

// The default counts only when the name is new: a later request with another default gets the
// first object unchanged. The map holds items by unique_ptr, so their addresses stay put as it
// grows.
template <class Item, class... A>
Item* Register(std::map<std::string, std::unique_ptr<Item>, std::less<>>& items, Inventory& owner,
               std::string_view name, A&&... defaultValue) {
    if (name.empty()) return nullptr;
    if (auto it = items.find(name); it != items.end()) return it->second.get();
    auto item = std::make_unique<Item>(owner, std::string(name), std::forward<A>(defaultValue)...);
    return items.emplace(std::string(name), std::move(item)).first->second.get();
}

}  // namespace

Inventory::Inventory(std::unique_ptr<SaveStore> s, std::unique_ptr<SaveClock> c)
    : store(std::move(s)), clock(std::move(c)) {
    // Binding comes first because the next line already uses Version, and that line comes before
    // Reload, which writes the current format number over the old one.
    BindNamedItems();
    previousVersion = Version->Value();
    Reload();
}

Inventory::~Inventory() = default;

Inventory& Inventory::Instance() {
    if (!TheInventory()) {
        engine::Log::Warning("Inventory -> no save store was opened: progress lasts only until the game closes");
        Open(std::make_unique<MemorySaveStore>(), std::make_unique<SystemSaveClock>());
    }
    return *TheInventory();
}

Inventory& Inventory::Open(std::unique_ptr<SaveStore> store, std::unique_ptr<SaveClock> clock) {
    std::unique_ptr<Inventory>& inventory = TheInventory();
    // An Inventory that exists already is kept and only its store and clock are swapped, so
    // references and item pointers handed out earlier stay good.
    if (!inventory)
        inventory.reset(new Inventory(std::move(store), std::move(clock)));
    else
        inventory->Attach(std::move(store), std::move(clock));
    return *inventory;
}

void Inventory::Attach(std::unique_ptr<SaveStore> newStore, std::unique_ptr<SaveClock> newClock) {
    // Items registered so far stay, as they do across a wipe; a new generation makes them read the new store.
    store = std::move(newStore);
    clock = std::move(newClock);
    ++currentGenerationId;
    // Read after the generation has moved, or Version could answer with the value cached from the
    // old store, and before Reload overwrites it.
    previousVersion = Version->Value();
    Reload();
}

InventoryItem* Inventory::GetItem(std::string_view name, int32_t defaultValue) {
    return Register(inventoryItems, *this, name, defaultValue);
}

SavedDate* Inventory::GetDate(std::string_view name) { return Register(savedDates, *this, name); }

SavedString* Inventory::GetString(std::string_view name, std::string_view defaultValue) {
    return Register(savedStrings, *this, name, std::string(defaultValue));
}

void Inventory::Reload() {
    ++currentGenerationId;
    Version->SetValue(kSaveFormatVersion);
    if (!StartedPlayingAtTime->HasBeenSet()) StartedPlayingAtTime->SetToNow();
    // A negative value means that no number is drawn yet; one that is drawn stays in the save, so
    // later starts leave it alone.
    if (RandomValueForNextCharacterUnlock->Value() < 0)
        RandomValueForNextCharacterUnlock->SetValue(engine::Random::Range(0, std::numeric_limits<int32_t>::max()));
    if (GamesTotalWhenReachedLastCheckpoint->Value() == 0) GamesTotalWhenReachedLastCheckpoint->SetValue(*Games);
    // The wallet is never in debt: only a damaged save holds a negative balance, and it would show and spend as
    // one. Empty it instead.
    Coins->SetMax(0);
}

void Inventory::Save() {
    for (auto& [name, item] : inventoryItems) item->Save();
    for (auto& [name, date] : savedDates) date->Save();
    for (auto& [name, text] : savedStrings) text->Save();
}

void Inventory::DeleteAll() {
    // The figure falling over and the run restarting belong to the game controller's wipe, which calls this.
    Inventory& inventory = Instance();
    // The wipe must come before the reload, which writes the version and start date afresh; the
    // other way round, both would be lost. PreviousVersion keeps its value through a wipe.
    inventory.Store().DeleteAll();
    inventory.Reload();
}

const std::string& Inventory::UserID() {
    // The id follows the local tick count of the first play, so it is drawn anew after a wipe.
    int64_t seed = StartedPlayingAtTime->Value().ticks;
    // The test for an empty id covers the first call, when a start date of 0 ticks would match the
    // initial idIsBasedOffDate.
    if (!m_userID.empty() && idIsBasedOffDate == seed) return m_userID;
    idIsBasedOffDate = seed;
    // Only the low 32 bits of the ticks seed the draw: 4,294,967,297 ticks give seed 1. The same
    // start date therefore gives the same id in every run.
    SeededRandom random(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(seed))));
    m_userID.clear();
    for (int i = 0; i < kUserIdPairs; ++i) {
        // Draws of 2 and then 7 add "C7". The order of the two draws is part of the id.
        m_userID += static_cast<char>('A' + random.Next(kLetters));
        m_userID += static_cast<char>('0' + random.Next(kDigits));
    }
    return m_userID;
}

void Inventory::SetCurrentWorldItemsQuery(CurrentWorldItemsQuery query) { currentWorldItems = query; }

InventoryItem* Inventory::DistanceReached() { return CurrentWorldItems().distanceReached; }

InventoryItem* Inventory::BestScore() { return CurrentWorldItems().bestScore; }

InventoryItem* Inventory::BestScoreWithoutRevive() { return CurrentWorldItems().bestScoreWithoutRevive; }

InventoryItem* Inventory::GetSelectionValueForSliceType(int32_t type) {
    Inventory& inventory = Instance();
    switch (type) {
        case 0: return inventory.SelectedLegs;
        case 1: return inventory.SelectedBody;
        case 2: return inventory.SelectedHead;
        default: return nullptr;
    }
}

bool Inventory::CanOpenNextFreeGift() {
    SavedDate& due = *Instance().TimeOfNextFreeGift;
    if (!due.HasBeenSet()) return true;
    TimeSpan wait = due.TimeUntil();
    // With 9 hours left the date is moved to 7 hours from now; wait still holds 9, but the answer
    // is false either way.
    if (wait > kLongestFreeGiftWait) due.SetTimeUntil(kLongestFreeGiftWait);
    // Strictly below zero: at exactly the due tick the gift is still closed.
    return wait < TimeSpan::zero();
}

const std::vector<std::string>& Inventory::SortedInventoryItems() {
    // Comparing sizes is enough because items are only added here, not removed. The map runs in
    // key order, so the copied names need no sorting.
    if (sortedKeys.size() != inventoryItems.size()) {
        sortedKeys.clear();
        for (const auto& [name, item] : inventoryItems) sortedKeys.push_back(name);
    }
    return sortedKeys;
}

std::vector<std::string> Inventory::SortedSavedDates() const {
    std::vector<std::string> keys;
    for (const auto& [name, date] : savedDates) keys.push_back(name);
    return keys;
}

std::vector<std::string> Inventory::SortedSavedStrings() const {
    std::vector<std::string> keys;
    for (const auto& [name, text] : savedStrings) keys.push_back(name);
    return keys;
}
