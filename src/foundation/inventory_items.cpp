// The game's own save items. Their keys are the save format: never rename one, misspellings included.

#include "foundation/inventory.h"

namespace {

// Ties one save key to the Inventory member that points at its item. The member is named by a
// pointer to member, so the table needs no Inventory to exist and the binding loop can apply a row
// to whichever instance it runs on. Key and member are independent: "doubleCoinsChance" fills
// DoubleCoinsChance, so matching them by spelling would fail.
struct IntegerItem {
    const char* key;
    InventoryItem* Inventory::*field;
    int32_t defaultValue;
};

constexpr int32_t kFollowDeviceLanguage = -1;
constexpr int32_t kDrawOnNextUnlock = -1;  // Replaced by a fresh draw at load.
constexpr int32_t kFullVolume = 100;
// Starting value only. SavedItem::Value() takes a number found in the store before the item's
// default, so a different figure here does not reach a save that already holds this key.
constexpr int32_t kFirstGiftCoins = 100;
constexpr int32_t kFirstDoubleCoinsChance = 3;  // Three in ten at first.

// Each row becomes one GetItem call: the "MusicVolume" row asks for that key with default 100 and
// puts the result in Inventory::MusicVolume. A new integer item needs both the member and a row,
// since the loop fills only members listed here. Flags share the table with counters because
// InventoryItem keeps a truth value as 1 or 0. Two rows with the same key would share one stored
// number.
const IntegerItem kIntegerItems[] = {
    {"Version", &Inventory::Version, 0},
    {"TotalDistanceReached", &Inventory::TotalDistanceReached, 0},
    {"LastLevelRank", &Inventory::LastLevelRank, 0},
    {"CurrentGoldCheckpointsInARow", &Inventory::CurrentGoldCheckpointsInARow, 0},
    {"BestGoldCheckpointsInARow", &Inventory::BestGoldCheckpointsInARow, 0},
    {"GamesTotalWhenReachedLastCheckpoint", &Inventory::GamesTotalWhenReachedLastCheckpoint, 0},
    {"CheckpointsInCurrentWorld", &Inventory::CheckpointsInCurrentWorld, 0},
    {"Games", &Inventory::Games, 0},
    {"Coins", &Inventory::Coins, 0},
    {"SelectedCharacter", &Inventory::SelectedCharacter, 0},
    {"CharacterUnlockCount", &Inventory::CharacterUnlockCount, 0},
    {"LastGotRepeatAtUnlockCount", &Inventory::LastGotRepeatAtUnlockCount, 0},
    {"RandomValueForNextCharacterUnlock", &Inventory::RandomValueForNextCharacterUnlock, kDrawOnNextUnlock},
    // Shadows start off: the game opens on the cheaper quality level.
    {"DisableShadows", &Inventory::DisableShadows, 1},
    {"RemindersEnabled", &Inventory::RemindersEnabled, 0},
    {"SelectedLegs", &Inventory::SelectedLegs, 0},
    {"SelectedBody", &Inventory::SelectedBody, 0},
    {"SelectedHead", &Inventory::SelectedHead, 0},
    // Volumes are switches: 0 mutes, anything else plays.
    {"MusicVolume", &Inventory::MusicVolume, kFullVolume},
    {"SFXVolume", &Inventory::SFXVolume, kFullVolume},
    {"SelectedWorldType", &Inventory::SelectedWorldType, 0},
    {"CurrentLanguage", &Inventory::CurrentLanguage, kFollowDeviceLanguage},
    {"BeFemale", &Inventory::BeFemale, 0},
    {"HasSeenModeSelectButton", &Inventory::HasSeenModeSelectButton, 0},
    {"RevivesUsed", &Inventory::RevivesUsed, 0},
    {"ReviveOptionShowCount", &Inventory::ReviveOptionShowCount, 0},
    {"LastShowedReviveOptionAtGameCount", &Inventory::LastShowedReviveOptionAtGameCount, 0},
    {"AdsWatched", &Inventory::AdsWatched, 0},
    {"WatchAdSeenCountSinceAvailable", &Inventory::WatchAdSeenCountSinceAvailable, 0},
    {"doubleCoinsChance", &Inventory::DoubleCoinsChance, kFirstDoubleCoinsChance},
    {"GiftsOpened", &Inventory::GiftsOpened, 0},
    {"FreeGiftSeenCountSinceAvaiable", &Inventory::FreeGiftSeenCountSinceAvaiable, 0},
    {"CoinsToAwardNextGift", &Inventory::CoinsToAwardNextGift, kFirstGiftCoins},
    {"FreeGiftWaitingOnPanel", &Inventory::FreeGiftWaitingOnPanel, 0},
    {"HolidayGiftsOpened", &Inventory::HolidayGiftsOpened, 0},
    {"VantoHolidayGiftsOpened", &Inventory::VantoHolidayGiftsOpened, 0},
    {"VantoJanpanHolidayGiftsOpened", &Inventory::VantoJanpanHolidayGiftsOpened, 0},
    {"BadgeCount", &Inventory::BadgeCount, 0},
    {"HasRegisteredForNotifications", &Inventory::HasRegisteredForNotifications, 0},
    {"WinAPrizeSeenCountSinceAvaiable", &Inventory::WinAPrizeSeenCountSinceAvaiable, 0},
    {"WinAPrizePurchaseCount", &Inventory::WinAPrizePurchaseCount, 0},
    {"GamesSinceShowedUploadCanvas", &Inventory::GamesSinceShowedUploadCanvas, 0},
    {"LastForcedQuickmatchPopupForGame", &Inventory::LastForcedQuickmatchPopupForGame, 0},
    {"HasFiredMultiplayerUnlockedAnalyticEvent", &Inventory::HasFiredMultiplayerUnlockedAnalyticEvent, 0},
    {"HasTriedSignIn", &Inventory::HasTriedSignIn, 0},
    {"VantoGDPRValue", &Inventory::VantoGDPRValue, 0},
    {"VantoGDPRValueAgain", &Inventory::VantoGDPRValueAgain, 0},
    {"VantoActivityPresentCounts", &Inventory::VantoActivityPresentCounts, 0},
    {"VantoActivityPlayCounts", &Inventory::VantoActivityPlayCounts, 0},
    {"VantoHalloweenPoints", &Inventory::VantoHalloweenPoints, 0},
    {"VantoHalloweenDaily", &Inventory::VantoHalloweenDaily, 0},
    {"VantoHalloweenCoins", &Inventory::VantoHalloweenCoins, 0},
    {"VantoHalloweenRevive", &Inventory::VantoHalloweenRevive, 0},
    {"VantoHalloweenGachas", &Inventory::VantoHalloweenGachas, 0},
    {"VantoHalloweenDestance", &Inventory::VantoHalloweenDestance, 0},
};

// Has no default column: a SavedDate starts from an empty DateTime, and ticks 0 already mean "not
// set".
struct DateItem {
    const char* key;
    SavedDate* Inventory::*field;
};

// Kept apart from the integers because GetDate yields another item type, stored as text. With no
// entry in the store, a date such as TimeOfNextFreeGift answers false to HasBeenSet() and also to
// HasBeenPassed(), so a caller has to handle the first run separately from "not due yet".
const DateItem kDateItems[] = {
    {"StartedPlayingAtTime", &Inventory::StartedPlayingAtTime},
    {"TimeOfLastAdWatch", &Inventory::TimeOfLastAdWatch},
    {"TimeOfLastInterstitial", &Inventory::TimeOfLastInterstitial},
    {"TimeOfLastRevive", &Inventory::TimeOfLastRevive},
    {"TimeOfNextFreeGift", &Inventory::TimeOfNextFreeGift},
    {"TimeOfNextHolidayGift", &Inventory::TimeOfNextHolidayGift},
    {"VantoTimeOfNextHolidayGift", &Inventory::VantoTimeOfNextHolidayGift},
    {"VantoJanpanTimeOfNextHolidayGift", &Inventory::VantoJanpanTimeOfNextHolidayGift},
    {"VantoLoyaltyRemoveAdsForXSeconds", &Inventory::VantoLoyaltyRemoveAdsForXSeconds},
};

}  // namespace

// Fills the named members from the two tables. Code that reaches an item through its member has to
// run after this, because the pointers are assigned here.
void Inventory::BindNamedItems() {
    // The dot binds tighter than the pointer-to-member operator, so item.field is read first and
    // then applied to this object.
    for (const IntegerItem& item : kIntegerItems) this->*item.field = GetItem(item.key, item.defaultValue);
    for (const DateItem& item : kDateItems) this->*item.field = GetDate(item.key);
    // Has to follow the integer loop, which assigns this pointer. From here on IsStored() is false
    // for the item: Value() returns what is in memory and Save() writes nothing, so its table row
    // supplies the name and default but no stored number is loaded.
    TotalDistanceReached->SetProcedural(true);
}
