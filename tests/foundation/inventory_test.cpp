/*
 * Checks the player's saved inventory: integer items, dates and strings that are registered by
 * key, cached in memory and written through to a save store. FreshSave supplies an inventory over
 * a memory store and a clock the test controls, so both sides of every write can be seen. Opening
 * an inventory also upgrades its save, which writes to the store before a test begins. Values put
 * straight into the store stay unseen by items already read until Reload starts a new generation.
 * Inventory's static functions work on shared state, so each test builds its own FreshSave first.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <limits>

#include "foundation/seeded_random.h"
#include "save_test_support.h"

using testing_support::FreshSave;

namespace {

constexpr int64_t kTicksPerHour = 36'000'000'000;

// Holds a pointer to a member rather than to an item, so one constant table serves whichever
// inventory a test opens; applying it yields that inventory's item.
struct Key {
    InventoryItem* Inventory::*item;
    const char* key;
};

// Typed out from the save format, misspellings included: these keys are what players' saves hold.
const Key kIntegerKeys[] = {
    {&Inventory::Version, "Version"},
    {&Inventory::LastLevelRank, "LastLevelRank"},
    {&Inventory::CurrentGoldCheckpointsInARow, "CurrentGoldCheckpointsInARow"},
    {&Inventory::BestGoldCheckpointsInARow, "BestGoldCheckpointsInARow"},
    {&Inventory::GamesTotalWhenReachedLastCheckpoint, "GamesTotalWhenReachedLastCheckpoint"},
    {&Inventory::CheckpointsInCurrentWorld, "CheckpointsInCurrentWorld"},
    {&Inventory::Games, "Games"},
    {&Inventory::Coins, "Coins"},
    {&Inventory::SelectedCharacter, "SelectedCharacter"},
    {&Inventory::CharacterUnlockCount, "CharacterUnlockCount"},
    {&Inventory::LastGotRepeatAtUnlockCount, "LastGotRepeatAtUnlockCount"},
    {&Inventory::RandomValueForNextCharacterUnlock, "RandomValueForNextCharacterUnlock"},
    {&Inventory::DisableShadows, "DisableShadows"},
    {&Inventory::RemindersEnabled, "RemindersEnabled"},
    {&Inventory::SelectedLegs, "SelectedLegs"},
    {&Inventory::SelectedBody, "SelectedBody"},
    {&Inventory::SelectedHead, "SelectedHead"},
    {&Inventory::MusicVolume, "MusicVolume"},
    {&Inventory::SFXVolume, "SFXVolume"},
    {&Inventory::SelectedWorldType, "SelectedWorldType"},
    {&Inventory::CurrentLanguage, "CurrentLanguage"},
    {&Inventory::BeFemale, "BeFemale"},
    {&Inventory::HasSeenModeSelectButton, "HasSeenModeSelectButton"},
    {&Inventory::RevivesUsed, "RevivesUsed"},
    {&Inventory::ReviveOptionShowCount, "ReviveOptionShowCount"},
    {&Inventory::LastShowedReviveOptionAtGameCount, "LastShowedReviveOptionAtGameCount"},
    {&Inventory::AdsWatched, "AdsWatched"},
    {&Inventory::WatchAdSeenCountSinceAvailable, "WatchAdSeenCountSinceAvailable"},
    {&Inventory::GiftsOpened, "GiftsOpened"},
    {&Inventory::FreeGiftSeenCountSinceAvaiable, "FreeGiftSeenCountSinceAvaiable"},
    {&Inventory::CoinsToAwardNextGift, "CoinsToAwardNextGift"},
    {&Inventory::HolidayGiftsOpened, "HolidayGiftsOpened"},
    {&Inventory::VantoHolidayGiftsOpened, "VantoHolidayGiftsOpened"},
    {&Inventory::VantoJanpanHolidayGiftsOpened, "VantoJanpanHolidayGiftsOpened"},
    {&Inventory::BadgeCount, "BadgeCount"},
    {&Inventory::HasRegisteredForNotifications, "HasRegisteredForNotifications"},
    {&Inventory::WinAPrizeSeenCountSinceAvaiable, "WinAPrizeSeenCountSinceAvaiable"},
    {&Inventory::WinAPrizePurchaseCount, "WinAPrizePurchaseCount"},
    {&Inventory::GamesSinceShowedUploadCanvas, "GamesSinceShowedUploadCanvas"},
    {&Inventory::LastForcedQuickmatchPopupForGame, "LastForcedQuickmatchPopupForGame"},
    {&Inventory::HasFiredMultiplayerUnlockedAnalyticEvent, "HasFiredMultiplayerUnlockedAnalyticEvent"},
    {&Inventory::HasTriedSignIn, "HasTriedSignIn"},
    {&Inventory::VantoGDPRValue, "VantoGDPRValue"},
    {&Inventory::VantoGDPRValueAgain, "VantoGDPRValueAgain"},
    {&Inventory::VantoActivityPresentCounts, "VantoActivityPresentCounts"},
    {&Inventory::VantoActivityPlayCounts, "VantoActivityPlayCounts"},
    {&Inventory::VantoHalloweenPoints, "VantoHalloweenPoints"},
    {&Inventory::VantoHalloweenDaily, "VantoHalloweenDaily"},
    {&Inventory::VantoHalloweenCoins, "VantoHalloweenCoins"},
    {&Inventory::VantoHalloweenRevive, "VantoHalloweenRevive"},
    {&Inventory::VantoHalloweenGachas, "VantoHalloweenGachas"},
    {&Inventory::VantoHalloweenDestance, "VantoHalloweenDestance"},
};

// The same pairing for dates, which are stored as decimal text instead of integers.
struct DateKey {
    SavedDate* Inventory::*date;
    const char* key;
};

const DateKey kDateKeys[] = {
    {&Inventory::StartedPlayingAtTime, "StartedPlayingAtTime"},
    {&Inventory::TimeOfLastAdWatch, "TimeOfLastAdWatch"},
    {&Inventory::TimeOfLastInterstitial, "TimeOfLastInterstitial"},
    {&Inventory::TimeOfLastRevive, "TimeOfLastRevive"},
    {&Inventory::TimeOfNextFreeGift, "TimeOfNextFreeGift"},
    {&Inventory::TimeOfNextHolidayGift, "TimeOfNextHolidayGift"},
    {&Inventory::VantoTimeOfNextHolidayGift, "VantoTimeOfNextHolidayGift"},
    {&Inventory::VantoJanpanTimeOfNextHolidayGift, "VantoJanpanTimeOfNextHolidayGift"},
    {&Inventory::VantoLoyaltyRemoveAdsForXSeconds, "VantoLoyaltyRemoveAdsForXSeconds"},
};

}  // namespace

TEST(Inventory, EverySaveItemWritesUnderItsExactKey) {
    FreshSave save;
    // Rises by one per key, so a number left by another item cannot pass for the expected one.
    int32_t value = 1000;
    for (const auto& [item, key] : kIntegerKeys) {
        (save.inventory->*item)->SetValue(++value);
        EXPECT_EQ(save.store->GetInt(key), value) << key;
    }
    DateTime when{save.clock->now.ticks + kTicksPerHour, DateKind::Local};
    // Packed with the clock's own offset, the one the inventory must use for its text to match.
    std::string packed = fmt::format("{}", PackDate(when, save.clock->offset));
    for (const auto& [date, key] : kDateKeys) {
        (save.inventory->*date)->SetValue(when);
        EXPECT_EQ(save.store->GetString(key), packed) << key;
    }
}

TEST(Inventory, AFreshInstallReadsTheDefaultsAndIsBroughtUpToDate) {
    FreshSave save;
    Inventory& inv = *save.inventory;
    // Version reads 2 because the upgrade has already run by now; the others show what an absent
    // key gives.
    const struct {
        InventoryItem* item;
        int32_t value;
    } cases[] = {
        {inv.Coins, 0},          {inv.MusicVolume, 100},     {inv.SFXVolume, 100},
        {inv.DisableShadows, 1}, {inv.CurrentLanguage, -1},  {inv.CoinsToAwardNextGift, 100},
        {inv.Version, 2},        {inv.SelectedWorldType, 0},
    };
    for (const auto& [item, value] : cases) EXPECT_EQ(item->Value(), value) << item->Name();
    // The version found before the upgrade: 0, as the store held none.
    EXPECT_EQ(inv.PreviousVersion(), 0);
    EXPECT_EQ(save.store->GetInt("Version"), 2);
    EXPECT_EQ(inv.StartedPlayingAtTime->Value(), save.clock->now);
    // Drawn at random, so only its range can be checked: from 0 up to but not including INT32_MAX.
    int32_t draw = inv.RandomValueForNextCharacterUnlock->Value();
    EXPECT_GE(draw, 0);
    EXPECT_LT(draw, std::numeric_limits<int32_t>::max());
    EXPECT_FALSE(save.store->Has("Coins")) << "reading a default writes nothing";
}

TEST(Inventory, LoadingAnOldSaveKeepsItsValuesAndUpgradesIt) {
    FreshSave save;
    save.store->SetInt("Version", 1);
    save.store->SetInt("Games", 12);
    save.store->SetInt("RandomValueForNextCharacterUnlock", 12345);
    // The store is copied at this point, so the old save's keys must all be set beforehand. The
    // second inventory then goes through loading and upgrading as at a launch.
    Inventory& again = Inventory::Open(std::make_unique<MemorySaveStore>(*save.store),
                                       std::make_unique<testing_support::FixedClock>());
    EXPECT_EQ(again.PreviousVersion(), 1);
    EXPECT_EQ(again.Version->Value(), 2);
    EXPECT_EQ(again.RandomValueForNextCharacterUnlock->Value(), 12345) << "a stored draw is kept";
    EXPECT_EQ(again.GamesTotalWhenReachedLastCheckpoint->Value(), 12) << "taken from Games while 0";
}

TEST(Inventory, CountersStopAtTheLimitsOfTheirNumbers) {
    FreshSave save;
    InventoryItem& games = *save.inventory->Games;
    // Sums past either end stick there instead of wrapping: INT32_MAX - 1 plus 5 gives INT32_MAX.
    const struct {
        int32_t from, added, after;
    } cases[] = {
        {4, 1, 5},
        {-3, 1, -2},
        {INT32_MAX, 1, INT32_MAX},
        {INT32_MAX - 1, 5, INT32_MAX},
        {INT32_MIN, -1, INT32_MIN},
        {INT32_MIN, INT32_MIN, INT32_MIN},
    };
    for (const auto& [from, added, after] : cases) {
        games.SetValue(from);
        // Add returns the value after clamping, which is also what the store must hold.
        EXPECT_EQ(games.Add(added), after) << from << " + " << added;
        EXPECT_EQ(save.store->GetInt("Games"), after) << "written through";
    }
}

TEST(Inventory, ANegativeSavedBalanceIsAnEmptyWallet) {
    FreshSave save;
    save.store->SetInt("Coins", -5);
    Inventory& again = Inventory::Open(std::make_unique<MemorySaveStore>(*save.store),
                                       std::make_unique<testing_support::FixedClock>());
    EXPECT_EQ(again.Coins->Value(), 0);
    // Read through the new inventory's own store, because save.store is merely what it was copied
    // from. The correction is saved, not just applied on reading.
    EXPECT_EQ(again.Store().GetInt("Coins"), 0);
    // Had the debt survived, -5 + 3 would give -2.
    EXPECT_EQ(again.Coins->Add(3), 3) << "and it fills from empty";
}

TEST(Inventory, RegistersEachKeyOnceAndRefusesEmptyNames) {
    FreshSave save;
    Inventory& inv = *save.inventory;
    // Asking for a known key returns the existing item, so pointers held elsewhere stay the one
    // place where its value is cached.
    EXPECT_EQ(inv.GetItem("Coins", 5), inv.Coins);
    EXPECT_EQ(inv.Coins->DefaultValue(), 0) << "a later default changes nothing";
    EXPECT_EQ(inv.GetDate("TimeOfLastRevive"), inv.TimeOfLastRevive);
    SavedString* tag = inv.GetString("MissionTag", "none");
    EXPECT_EQ(inv.GetString("MissionTag", "other"), tag);
    EXPECT_EQ(tag->Value(), "none");
    // An empty name registers nothing and gives null, for all three kinds.
    EXPECT_EQ(inv.GetItem("", 0), nullptr);
    EXPECT_EQ(inv.GetDate(""), nullptr);
    EXPECT_EQ(inv.GetString("", ""), nullptr);
    // A key outside the fixed members is registered on first request and reads the default given
    // there.
    EXPECT_EQ(inv.GetItem("character.nobody.Legs", 3)->Value(), 3);
    // An exclamation mark sorts before letters and digits, so the new key must come first if the
    // sorted list is brought up to date.
    inv.GetItem("!first", 0);
    const std::vector<std::string>& keys = inv.SortedInventoryItems();
    EXPECT_EQ(keys.front(), "!first") << "the sorted keys follow a new registration";
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
}

TEST(Inventory, EveryAssignmentWritesThroughAndProceduralItemsNever) {
    FreshSave save;
    Inventory& inv = *save.inventory;
    // Taken after opening, since the upgrade has already written to the store.
    int before = save.store->WriteCount();
    inv.Coins->SetValue(5);
    inv.Coins->SetValue(5);
    EXPECT_EQ(save.store->WriteCount(), before + 2) << "an equal value is written again";
    // Coins holds 5, which already counts as true, so nothing is written and the 5 is not reduced
    // to 1.
    inv.Coins->SetBool(true);
    EXPECT_EQ(save.store->WriteCount(), before + 2) << "a flag writes only when its truth changes";
    // SetMax keeps the larger number and returns it: 3 leaves 5 alone, 8 replaces it.
    EXPECT_EQ(inv.Coins->SetMax(3), 5);
    EXPECT_EQ(inv.Coins->SetMax(8), 8);
    EXPECT_EQ(save.store->GetInt("Coins"), 8);

    // A procedural item keeps its value in memory only, so the store never sees the key.
    inv.TotalDistanceReached->SetValue(420);
    EXPECT_EQ(inv.TotalDistanceReached->Value(), 420);
    EXPECT_FALSE(save.store->Has("TotalDistanceReached"));
    inv.Reload();
    EXPECT_EQ(inv.TotalDistanceReached->Value(), 420) << "a procedural item is never read back either";
}

TEST(Inventory, ReadsEachKeyOncePerSaveGeneration) {
    FreshSave save;
    Inventory& inv = *save.inventory;
    SavedString* name = inv.GetString("PlayerName", "");
    // These first reads fill the caches. Without them the items would read the store for the first
    // time below and find the new values.
    EXPECT_EQ(inv.Coins->Value(), 0);
    EXPECT_EQ(name->Value(), "");
    save.store->SetInt("Coins", 70);
    save.store->SetString("PlayerName", "Wendle");
    EXPECT_EQ(inv.Coins->Value(), 0) << "cached until the next generation";
    // Reload makes cached values stale; the items fetch from the store again when next read.
    inv.Reload();
    EXPECT_EQ(inv.Coins->Value(), 70);
    EXPECT_EQ(name->Value(), "Wendle");
}

TEST(Inventory, TheWipeDeletesEveryKeyAndCachedItemsReadTheirDefaults) {
    FreshSave save;
    Inventory& inv = *save.inventory;
    // Giving the items values other than their defaults first makes a cache that survives the wipe
    // visible.
    inv.Coins->SetValue(50);
    inv.MusicVolume->SetValue(0);
    inv.TimeOfLastRevive->SetToNow();
    // The age prompt's and the consent dialog's answers live in the same store and go too.
    save.store->SetInt("UserAge", 30);
    save.store->SetInt("PrivacyPopUpShown", 1);
    Inventory::DeleteAll();
    EXPECT_FALSE(save.store->Has("UserAge"));
    EXPECT_FALSE(save.store->Has("PrivacyPopUpShown"));
    EXPECT_FALSE(save.store->Has("Coins"));
    EXPECT_EQ(inv.Coins->Value(), 0);
    // Back to the default of 100, not to 0, which is both what was set above and what an empty
    // number would be.
    EXPECT_EQ(inv.MusicVolume->Value(), 100);
    EXPECT_FALSE(inv.TimeOfLastRevive->HasBeenSet());
    EXPECT_EQ(save.store->GetInt("Version"), 2) << "the wipe reloads, which writes the version again";
}

TEST(Inventory, ALocalDateReadsBackAsTheSameInstantAfterAChangeOfTimeZone) {
    FreshSave save;
    SavedDate& revive = *save.inventory->TimeOfLastRevive;
    revive.SetToNow();
    std::optional<std::string> text = save.store->GetString("TimeOfLastRevive");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->front(), '-') << "local dates are stored with bit 63 set";
    save.clock->offset = std::chrono::hours(-4);  // from an hour east of Greenwich to four west
    save.inventory->Reload();
    // The offset goes from +1 to -4, so the same instant reads 1 + 4 = 5 hours earlier on the
    // local clock.
    EXPECT_EQ(revive.Value().ticks, save.clock->now.ticks - 5 * kTicksPerHour);
    EXPECT_EQ(revive.Value().kind, DateKind::Local);
}

TEST(Inventory, StoredDateTextThatIsNotAValidDateReadsAsNotSet) {
    FreshSave save;
    SavedDate& gift = *save.inventory->TimeOfNextFreeGift;
    // The text of twenty nines is numeric but too large for 64 bits. "0" does parse, yet counts as
    // not set.
    const char* texts[] = {"0",
                           "",
                           "soon",
                           "12x",
                           " 123",
                           "99999999999999999999",
                           "-1" /* both kind bits */,
                           "3155378976000000000" /* after the year 9999 */};
    for (const char* text : texts) {
        save.store->SetString("TimeOfNextFreeGift", text);
        // Needed for each text, because the date would otherwise keep answering from its cache.
        save.inventory->Reload();
        EXPECT_FALSE(gift.HasBeenSet()) << '"' << text << '"';
        // A date that is not set is not a passed one either, so callers who treat "never" as due
        // must ask HasBeenSet as well.
        EXPECT_FALSE(gift.HasBeenPassed()) << '"' << text << '"';
    }
    save.store->SetInt("TimeOfNextFreeGift", 5);
    save.inventory->Reload();
    EXPECT_FALSE(gift.HasBeenSet()) << "a number where text belongs";
}

TEST(Inventory, DateSpansAreMeasuredFromNow) {
    FreshSave save;
    SavedDate& ad = *save.inventory->TimeOfLastAdWatch;
    // Stores now minus 30 minutes. The test's clock stands still between calls, so the spans can
    // be compared exactly.
    ad.SetTimeSince(std::chrono::minutes(30));
    EXPECT_EQ(ad.TimeSince(), std::chrono::minutes(30));
    // The same distance with its sign turned: a moment in the past has a negative time until it.
    EXPECT_EQ(ad.TimeUntil(), -std::chrono::minutes(30));
    EXPECT_TRUE(ad.HasBeenPassed());
    ad.SetTimeUntil(std::chrono::seconds(1));
    EXPECT_FALSE(ad.HasBeenPassed());
}

TEST(Inventory, AFreeGiftDueTooFarAheadIsPulledBackToSevenHours) {
    FreshSave save;
    SavedDate& gift = *save.inventory->TimeOfNextFreeGift;
    EXPECT_TRUE(Inventory::CanOpenNextFreeGift()) << "never given: due at once";
    gift.SetTimeUntil(std::chrono::hours(10));
    // The query itself shortens the wait: it answers no and rewrites the 10 hours as 7, so the
    // time left is checked after it and not before.
    EXPECT_FALSE(Inventory::CanOpenNextFreeGift());
    EXPECT_EQ(gift.TimeUntil(), std::chrono::hours(7));
    // Six of the seven hours pass here and the last one below, which lands exactly on the due
    // time.
    save.clock->now = save.clock->now + std::chrono::hours(6);
    EXPECT_FALSE(Inventory::CanOpenNextFreeGift());
    save.clock->now = save.clock->now + std::chrono::hours(1);
    EXPECT_FALSE(Inventory::CanOpenNextFreeGift()) << "due exactly now is not yet past";
    save.clock->now = save.clock->now + std::chrono::milliseconds(1);
    EXPECT_TRUE(Inventory::CanOpenNextFreeGift());
}

TEST(Inventory, TheUserIdIsDrawnFromWhenPlayBeganAndKeptUntilThatChanges) {
    FreshSave save;
    Inventory& inv = *save.inventory;
    auto expectedFor = [](int64_t ticks) {
        // The seed is the low 32 bits of the ticks; going through an unsigned type drops the upper
        // half.
        SeededRandom r(static_cast<int32_t>(static_cast<uint32_t>(ticks)));
        std::string id;
        for (int i = 0; i < 4; ++i) {
            // Letter first, then digit: each draw advances the generator, so another order would
            // give another id. Four pairs make the eight characters.
            id += static_cast<char>('A' + r.Next(26));
            id += static_cast<char>('0' + r.Next(10));
        }
        return id;
    };
    std::string first = inv.UserID();
    EXPECT_EQ(first, expectedFor(inv.StartedPlayingAtTime->Value().ticks));
    ASSERT_EQ(first.size(), 8u);
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_TRUE(i % 2 == 0 ? std::isupper(first[i]) : std::isdigit(first[i])) << first;
    EXPECT_EQ(inv.UserID(), first);
    DateTime later = inv.StartedPlayingAtTime->Value() + std::chrono::hours(30);
    // Changing the start date must discard the id that was kept, although nothing asks for a new
    // one directly.
    inv.StartedPlayingAtTime->SetValue(later);
    EXPECT_EQ(inv.UserID(), expectedFor(later.ticks));
    EXPECT_NE(inv.UserID(), first);
}

TEST(Inventory, SliceTypesChooseTheirSelectionItem) {
    FreshSave save;
    Inventory& inv = *save.inventory;
    EXPECT_EQ(Inventory::GetSelectionValueForSliceType(0), inv.SelectedLegs);
    EXPECT_EQ(Inventory::GetSelectionValueForSliceType(1), inv.SelectedBody);
    EXPECT_EQ(Inventory::GetSelectionValueForSliceType(2), inv.SelectedHead);
    // Any number other than 0, 1 or 2 gives null, so callers must check before using the result.
    EXPECT_EQ(Inventory::GetSelectionValueForSliceType(3), nullptr);
    EXPECT_EQ(Inventory::GetSelectionValueForSliceType(-1), nullptr);
}

// The test store has to be as strict about types as the real one, or tests built on it would
// accept reads that find nothing in the game.
TEST(MemorySaveStore, AnswersNothingForAKeyOfAnotherType) {
    MemorySaveStore store;
    store.SetString("a", "text");
    store.SetFloat("b", 0.5f);
    EXPECT_EQ(store.GetInt("a"), std::nullopt);
    EXPECT_EQ(store.GetString("b"), std::nullopt);
    EXPECT_EQ(store.GetFloat("b"), 0.5f);
    // The key held text until now; the new integer takes over both its value and its type.
    store.SetInt("a", 3);
    EXPECT_EQ(store.GetInt("a"), 3) << "a write replaces a value of any type";
    store.Delete("a");
    EXPECT_FALSE(store.Has("a"));
    EXPECT_TRUE(store.Has("b"));
}
