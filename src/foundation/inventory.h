#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/saved_items.h"

class SaveStore;
class SaveClock;

/// The save store: every piece of progress is one item under its own key of the key-value store, and the item
/// names are the save format. Other parts register their own items by name; the same object comes back on every
/// later request. Items are cached per save generation and write through at once, so nothing needs flushing.
class Inventory {
public:
    Inventory(const Inventory&) = delete;
    Inventory& operator=(const Inventory&) = delete;
    ~Inventory();

    /// The store, made on first use; before `Open` it keeps its values in memory only and says so.
    static Inventory& Instance();
    /// Puts the store on `store`, with dates measured by `clock`, and reloads: every item reads its key again.
    static Inventory& Open(std::unique_ptr<SaveStore> store, std::unique_ptr<SaveClock> clock);

    /// The item under `name`, registered with `defaultValue` on the first request; nullptr for an empty name.
    InventoryItem* GetItem(std::string_view name, int32_t defaultValue);
    /// The date under `name` (default: not set); nullptr for an empty name.
    SavedDate* GetDate(std::string_view name);
    SavedString* GetString(std::string_view name, std::string_view defaultValue);

    /// A new save generation: every item reads its key again on its next use. Then brings a new or old save up to
    /// date.
    void Reload();
    /// Writes every item with an unwritten change (there are none in normal play: every change writes at once).
    void Save();
    /// Wipes the key-value store, keys of other parts included, and reloads, so that every item reads its default.
    static void DeleteAll();
    /// Called every frame; nothing to do, since every change is already written.
    static void Update() {}

    /// The player's short id: four letter-digit pairs drawn from when play began.
    const std::string& UserID();
    /// The saved items that each world keeps for itself.
    struct WorldItems {
        InventoryItem* distanceReached = nullptr;
        InventoryItem* bestScore = nullptr;
        InventoryItem* bestScoreWithoutRevive = nullptr;
    };
    /// The items of the world being played; all nullptr without one.
    using CurrentWorldItemsQuery = WorldItems (*)();
    /// Set by the world table, which binds each world's items and knows which world is being played.
    static void SetCurrentWorldItemsQuery(CurrentWorldItemsQuery query);
    /// The current world's items of those names; nullptr without a current world.
    static InventoryItem* DistanceReached();
    static InventoryItem* BestScore();
    static InventoryItem* BestScoreWithoutRevive();
    /// `SelectedLegs`, `SelectedBody` or `SelectedHead` for slice type 0, 1 or 2; nullptr for another type.
    static InventoryItem* GetSelectionValueForSliceType(int32_t type);
    /// Whether the free gift is due. A due date more than seven hours away is pulled back to seven hours, so that a
    /// clock moved back cannot push the gift further off.
    static bool CanOpenNextFreeGift();
    /// Every registered integer key in ascending order.
    const std::vector<std::string>& SortedInventoryItems();
    /// Every registered date key, and every registered text key, in ascending order.
    std::vector<std::string> SortedSavedDates() const;
    std::vector<std::string> SortedSavedStrings() const;

    /// `Version` as the previous run of the program left it: 0 on a first run.
    int32_t PreviousVersion() const { return previousVersion; }
    int32_t GenerationId() const { return currentGenerationId; }
    /// Grows whenever a saved value may have changed (a value set, a save reloaded): what is worked out from saved
    /// values can be kept until it moves.
    uint64_t ChangeCount() const { return changeCount + static_cast<uint64_t>(currentGenerationId); }
    void NoteChange() { ++changeCount; }
    SaveStore& Store() const { return *store; }
    const SaveClock& Clock() const { return *clock; }

    // The game's own items, each under the key of its own name.
    InventoryItem* Version = nullptr;
    InventoryItem* TotalDistanceReached = nullptr;  ///< Worked out by the achievement check; never stored.
    InventoryItem* LastLevelRank = nullptr;
    InventoryItem* CurrentGoldCheckpointsInARow = nullptr;
    InventoryItem* BestGoldCheckpointsInARow = nullptr;
    InventoryItem* GamesTotalWhenReachedLastCheckpoint = nullptr;
    InventoryItem* CheckpointsInCurrentWorld = nullptr;
    InventoryItem* Games = nullptr;
    InventoryItem* Coins = nullptr;
    InventoryItem* SelectedCharacter = nullptr;
    InventoryItem* CharacterUnlockCount = nullptr;
    InventoryItem* LastGotRepeatAtUnlockCount = nullptr;
    InventoryItem* RandomValueForNextCharacterUnlock = nullptr;
    InventoryItem* DisableShadows = nullptr;
    InventoryItem* RemindersEnabled = nullptr;
    InventoryItem* SelectedLegs = nullptr;
    InventoryItem* SelectedBody = nullptr;
    InventoryItem* SelectedHead = nullptr;
    InventoryItem* MusicVolume = nullptr;
    InventoryItem* SFXVolume = nullptr;
    InventoryItem* SelectedWorldType = nullptr;
    InventoryItem* CurrentLanguage = nullptr;
    InventoryItem* BeFemale = nullptr;
    InventoryItem* HasSeenModeSelectButton = nullptr;
    InventoryItem* RevivesUsed = nullptr;
    InventoryItem* ReviveOptionShowCount = nullptr;
    InventoryItem* LastShowedReviveOptionAtGameCount = nullptr;
    InventoryItem* AdsWatched = nullptr;
    InventoryItem* WatchAdSeenCountSinceAvailable = nullptr;
    /// Tenths of the chance that a run with a mission done offers its coins doubled by a video.
    InventoryItem* DoubleCoinsChance = nullptr;
    InventoryItem* GiftsOpened = nullptr;
    InventoryItem* FreeGiftSeenCountSinceAvaiable = nullptr;
    InventoryItem* CoinsToAwardNextGift = nullptr;
    /// Coins of a free gift left waiting on the doubling panel: a game closed meanwhile pays them at its next start.
    InventoryItem* FreeGiftWaitingOnPanel = nullptr;
    InventoryItem* HolidayGiftsOpened = nullptr;
    InventoryItem* VantoHolidayGiftsOpened = nullptr;
    InventoryItem* VantoJanpanHolidayGiftsOpened = nullptr;
    InventoryItem* BadgeCount = nullptr;
    InventoryItem* HasRegisteredForNotifications = nullptr;
    InventoryItem* WinAPrizeSeenCountSinceAvaiable = nullptr;
    InventoryItem* WinAPrizePurchaseCount = nullptr;
    InventoryItem* GamesSinceShowedUploadCanvas = nullptr;
    InventoryItem* LastForcedQuickmatchPopupForGame = nullptr;
    InventoryItem* HasFiredMultiplayerUnlockedAnalyticEvent = nullptr;
    InventoryItem* HasTriedSignIn = nullptr;
    InventoryItem* VantoGDPRValue = nullptr;
    InventoryItem* VantoGDPRValueAgain = nullptr;
    InventoryItem* VantoActivityPresentCounts = nullptr;
    InventoryItem* VantoActivityPlayCounts = nullptr;
    InventoryItem* VantoHalloweenPoints = nullptr;
    InventoryItem* VantoHalloweenDaily = nullptr;
    InventoryItem* VantoHalloweenCoins = nullptr;
    InventoryItem* VantoHalloweenRevive = nullptr;
    InventoryItem* VantoHalloweenGachas = nullptr;
    InventoryItem* VantoHalloweenDestance = nullptr;

    SavedDate* StartedPlayingAtTime = nullptr;
    SavedDate* TimeOfLastAdWatch = nullptr;
    SavedDate* TimeOfLastInterstitial = nullptr;
    SavedDate* TimeOfLastRevive = nullptr;
    SavedDate* TimeOfNextFreeGift = nullptr;
    SavedDate* TimeOfNextHolidayGift = nullptr;
    SavedDate* VantoTimeOfNextHolidayGift = nullptr;
    SavedDate* VantoJanpanTimeOfNextHolidayGift = nullptr;
    SavedDate* VantoLoyaltyRemoveAdsForXSeconds = nullptr;

private:
    Inventory(std::unique_ptr<SaveStore> store, std::unique_ptr<SaveClock> clock);
    void BindNamedItems();
    void Attach(std::unique_ptr<SaveStore> newStore, std::unique_ptr<SaveClock> newClock);

    std::unique_ptr<SaveStore> store;
    std::unique_ptr<SaveClock> clock;
    int32_t currentGenerationId = 1;
    uint64_t changeCount = 0;
    int32_t previousVersion = 0;
    std::map<std::string, std::unique_ptr<InventoryItem>, std::less<>> inventoryItems;
    std::map<std::string, std::unique_ptr<SavedDate>, std::less<>> savedDates;
    std::map<std::string, std::unique_ptr<SavedString>, std::less<>> savedStrings;
    std::vector<std::string> sortedKeys;
    std::string m_userID;
    int64_t idIsBasedOffDate = 0;
};
