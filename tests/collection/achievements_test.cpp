// Achievements: when a goal is met, what it reports, what is still missing, and the shipped table that opens the
// worlds and badges.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "collection/achievements.h"
#include "collection/catalogue/character_slice_properties.h"
#include "collection/character_badge_property.h"
#include "collection/leaderboards.h"
#include "collection/unlockable.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/platform/native_bridge.h"
#include "foundation/inventory.h"
#include "foundation/save_test_support.h"
#include "foundation/saved_items.h"
#include "game/game_test_support.h"
#include "game/world/world.h"
#include "standins/stand_ins.h"

namespace {

using Achievement = Achievements::Achievement;
using testing_support::FreshSave;

InventoryItem* Item(const std::string& key) { return Inventory::Instance().GetItem(key, 0); }

Achievement Goal(const std::string& id, std::vector<std::pair<std::string, int32_t>> needs) {
    Achievement a;
    a.id = id;
    for (auto& [key, minimum] : needs) {
        Achievement::InventoryRequirement r;
        r.inventoryItemName = key;
        r.minimumValue = minimum;
        a.requirements.push_back(r);
    }
    return a;
}

/// A table of the test's own in place of the shipped one, for as long as it lives.
struct TestTable {
    explicit TestTable(std::vector<Achievement> goals) {
        table.achievements = std::move(goals);
        Achievements::UseForTests(&table);
    }
    ~TestTable() { Achievements::UseForTests(nullptr); }
    Achievements table;
};

}  // namespace

TEST(Achievements, UnlockOnceEveryRequirementIsMetAndStayUnlocked) {
    const struct {
        const char* what;
        std::vector<std::pair<std::string, int32_t>> needs;
        std::vector<std::pair<std::string, int32_t>> save;
        bool unlocked;
    } cases[] = {
        {"exactly the minimum", {{"steps", 100}}, {{"steps", 100}}, true},
        {"one short", {{"steps", 100}}, {{"steps", 99}}, false},
        {"every requirement must hold", {{"steps", 10}, {"coins", 5}}, {{"steps", 10}, {"coins", 4}}, false},
        {"both held", {{"steps", 10}, {"coins", 5}}, {{"steps", 12}, {"coins", 5}}, true},
        {"a requirement that names no save item blocks", {{"steps", 1}, {"", 0}}, {{"steps", 5}}, false},
        {"neither requirement nor condition: never", {}, {}, false},
    };
    for (const auto& c : cases) {
        FreshSave save;
        for (const auto& [key, value] : c.save) Item(key)->SetValue(value);
        TestTable t({Goal("Goal", c.needs)});
        t.table.CheckAchievements();
        const Achievement* a = Achievements::GetAchievementById("Goal");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->IsUnlocked(), c.unlocked) << c.what;
        EXPECT_EQ(Item("AchievementUnlocked_Goal")->Value(), c.unlocked ? 1 : 0) << c.what;
    }
    // Once unlocked it stays so, whatever its requirement reads later.
    FreshSave save;
    Item("steps")->SetValue(100);
    TestTable t({Goal("Goal", {{"steps", 100}})});
    t.table.CheckAchievements();
    Item("steps")->SetValue(0);
    t.table.CheckAchievements();
    EXPECT_TRUE(Achievements::GetAchievementById("Goal")->IsUnlocked());
}

TEST(Achievements, TheTotalDistanceIsTheSixWorldsBestsAddedUp) {
    FreshSave save;
    Item("DistanceReached")->SetValue(100);
    Item("DistanceReachedLava")->SetValue(50);
    Item("DistanceReachedRaceTrack")->SetValue(7);
    TestTable t({Goal("Far", {{"TotalDistanceReached", 157}})});
    t.table.CheckAchievements();
    EXPECT_EQ(Inventory::Instance().TotalDistanceReached->Value(), 157);
    EXPECT_TRUE(Achievements::GetAchievementById("Far")->IsUnlocked());
}

TEST(Achievements, CodedConditionsAreFoundByTheirIdAndMustHoldToo) {
    FreshSave save;
    TestTable t({Goal("EquipWholeSet", {}), Goal("SeeTheDevelopers", {}), Goal("NoSuchCondition", {})});
    EXPECT_EQ(t.table.achievements[0].isUnlockedMethod, &Achievements::EquipWholeSetIsUnlocked);
    EXPECT_EQ(t.table.achievements[1].isUnlockedMethod, &Achievements::SeeTheDevelopersIsUnlocked);
    EXPECT_EQ(t.table.achievements[2].isUnlockedMethod, nullptr);
    // Without a game there is no figure dressed and no settings screen open: neither condition holds.
    t.table.CheckAchievements();
    for (const Achievement& a : t.table.achievements) EXPECT_FALSE(a.IsUnlocked()) << a.id;
}

TEST(Achievements, HaveUnlockedThisGameOnlyInTheRunAfterTheirUnlock) {
    FreshSave save;
    TestTable t({Goal("Goal", {{"steps", 1}})});
    Achievement& a = t.table.achievements[0];
    const struct {
        int32_t unlockedOnGame, games;
        bool thisGame;
    } cases[] = {
        {-1, 0, false},  // never unlocked in play: a save with no games yet must not count it
        {-1, 5, false}, {3, 4, true}, {3, 3, false}, {3, 5, false}, {0, 1, true},
    };
    for (const auto& [unlockedOnGame, games, thisGame] : cases) {
        a.unlockedOnGame = unlockedOnGame;
        Inventory::Instance().Games->SetValue(games);
        EXPECT_EQ(a.HasUnlockedThisGame(), thisGame) << unlockedOnGame << " at " << games << " games";
    }
}

TEST(Achievements, RemainingValueSumsWhatEachRequirementLacks) {
    FreshSave save;
    Item("walked")->SetValue(620);
    Item("coins")->SetValue(30);
    TestTable t({Goal("Walk", {{"walked", 500}}), Goal("Both", {{"walked", 700}, {"coins", 50}, {"", 9}})});
    EXPECT_EQ(Achievements::RemainingAcheivementValue("Walk"), -120) << "passed: negative";
    EXPECT_EQ(Achievements::RemainingAcheivementValue("Both"), 80 + 20) << "the nameless requirement adds nothing";
    EXPECT_EQ(Achievements::RemainingAcheivementValue("Unknown"), 0);
}

TEST(Achievements, AWorldUnlockNamesItsMapOnlyWhenTheIdGoesOnPastThePrefix) {
    const struct {
        const char* id;
        std::optional<std::string_view> map;
    } cases[] = {
        {"WorldUnlockedLava", "Lava"},   {"WorldUnlockedCheckpointChallenge", "CheckpointChallenge"},
        {"WorldUnlocked", std::nullopt}, {"WorldUnlock", std::nullopt},
        {"WorldUnlockX", std::nullopt},  {"", std::nullopt},
    };
    for (const auto& [id, map] : cases) EXPECT_EQ(Achievements::MapNameOfWorldUnlock(id), map) << id;
}

TEST(Achievements, AnUnknownIdOrAnEmptyTableLocksNothing) {
    FreshSave save;
    TestTable t({});
    EXPECT_EQ(Achievements::GetAchievementById("WorldUnlockedLava"), nullptr);
    World* lava = World::GetWorldForType(WorldType::Lava);
    ASSERT_NE(lava, nullptr);
    ASSERT_FALSE(lava->achievementId.empty());
    EXPECT_TRUE(lava->IsUnlocked()) << "a world whose achievement the table lacks is open";
    t.table.CheckAchievements();
}

// The shipped table against the worlds, stands and badges that name it.
TEST(Achievements, TheShippedTableOpensTheWorldsInOrderAndEveryNameIsReal) {
    FreshSave save;
    Achievements& table = Achievements::Instance();
    std::set<std::string> ids;
    for (const Achievement& a : table.achievements) {
        EXPECT_TRUE(ids.insert(a.id).second) << "two achievements called " << a.id;
        EXPECT_FALSE(a.androidId.empty()) << a.id;
        EXPECT_TRUE(a.isUnlockedMethod || !a.requirements.empty()) << a.id << " could never unlock";
    }
    EXPECT_TRUE(ids.count("EquipWholeSet") && ids.count("SeeTheDevelopers"));

    // Every world but the town and the fair waits for its own distance, each further than the one before, and its
    // carousel page shows that very number.
    int32_t previous = 0;
    const std::vector<World*>& worlds = World::worlds();
    for (size_t i = 0; i < worlds.size() && i < static_cast<size_t>(World::worldsLength); ++i) {
        const World& w = *worlds[i];
        if (w.worldType == WorldType::City) {
            EXPECT_TRUE(w.achievementId.empty()) << "the town is open from the start";
            EXPECT_TRUE(w.IsUnlocked());
            continue;
        }
        EXPECT_EQ(w.achievementId, "WorldUnlocked" + w.Name());
        const Achievement* a = Achievements::GetAchievementById(w.achievementId);
        ASSERT_NE(a, nullptr) << w.Name();
        ASSERT_EQ(a->requirements.size(), 1u) << w.Name();
        EXPECT_EQ(a->requirements[0].inventoryItemName, "TotalDistanceReached") << w.Name();
        EXPECT_EQ(a->requirements[0].minimumValue, w.unlockRequirementInsertNumber) << w.Name();
        EXPECT_GT(w.unlockRequirementInsertNumber, previous) << w.Name();
        previous = w.unlockRequirementInsertNumber;
        EXPECT_FALSE(w.IsUnlocked()) << w.Name() << " on a fresh save";
        EXPECT_FALSE(w.characterStandSmall.empty() || w.characterStandLarge.empty()) << w.Name();
    }
    // A second world within a few good runs in the town; all of them over a few days.
    EXPECT_LE(Achievements::GetAchievementById("WorldUnlockedLava")->requirements[0].minimumValue, 240);
    EXPECT_LE(previous, 3000);

    // Badges that an achievement opens name one that exists, by an id that says it is a badge's.
    const CharacterBadgeProperty* badges = CharacterBadgeProperty::Instance();
    ASSERT_NE(badges, nullptr);
    int lockedBadges = 0;
    for (const CharacterBadgeProperty::BadgeInfo& b : badges->badges) {
        if (b.achievementId.empty()) continue;
        EXPECT_NE(b.achievementId.find("Badge"), std::string::npos) << b.name;
        EXPECT_NE(Achievements::GetAchievementById(b.achievementId), nullptr) << b.name;
        EXPECT_TRUE(b.IsLocked()) << b.name << " on a fresh save";
        ++lockedBadges;
    }
    EXPECT_GT(lockedBadges, 0);

    // Each stand names an achievement, and one that switches to its world on the next load stays to be seen.
    Unlockable::ForgetForTests();
    Unlockable::FindUnlockables();
    ASSERT_FALSE(Unlockable::Candidates().empty());
    int characterStands = 0;
    for (const Unlockable* u : Unlockable::Candidates()) {
        EXPECT_NE(u->achievement(), nullptr) << u->Owner().Name();
        EXPECT_TRUE(!u->switchToWorldOnFirstLoad || u->showAfterUnlock) << u->Owner().Name();
        if (u->worldUnlock != WorldType::AllWorlds) {
            const World* target = World::GetWorldForType(u->worldUnlock);
            ASSERT_NE(target, nullptr);
            EXPECT_EQ(u->achievementId, target->achievementId) << u->Owner().Name();
            EXPECT_EQ(u->distance, target->unlockRequirementInsertNumber) << u->Owner().Name();
        }
        // A character's stand gives a whole character that nothing else unlocks, and opens the turntable on it.
        if (u->gameStateSwitch == Unlockable::GameState::CHARACTER_SELECT) {
            ++characterStands;
            const collection::CharacterProperties* given = nullptr;
            for (int32_t i = 0; i < collection::CharacterProperties::NumCharacters(); ++i) {
                const auto* c = collection::CharacterProperties::GetCharacterProperties(i);
                if (c && c->premiumProductName == u->premiumProductName) given = c;
            }
            ASSERT_NE(given, nullptr) << u->Owner().Name() << " gives " << u->premiumProductName;
            EXPECT_EQ(given->rarity, 0) << u->Owner().Name();
            EXPECT_FALSE(given->hasBeenPurchased()) << u->Owner().Name() << " on a fresh save";
        }
    }
    EXPECT_GE(characterStands, 1) << "the whole-set character needs a stand to give him";
    Unlockable::ForgetForTests();
}

// A badge locked by the shipped table: its remaining distance counts down as the worlds' bests rise, and the run
// in which it unlocks announces it at the end of the next.
TEST(Achievements, ABadgeOpensWhenItsDistanceIsWalked) {
    FreshSave save;
    const CharacterBadgeProperty* badges = CharacterBadgeProperty::Instance();
    ASSERT_NE(badges, nullptr);
    const CharacterBadgeProperty::BadgeInfo* walker = nullptr;
    for (const auto& b : badges->badges)
        if (b.achievementId == "BadgeFootprintWalker") walker = &b;
    ASSERT_NE(walker, nullptr);
    Achievement* a = Achievements::GetAchievementById(walker->achievementId);
    ASSERT_NE(a, nullptr);
    const int32_t needed = a->requirements.at(0).minimumValue;
    Item("DistanceReached")->SetValue(needed - 40);
    Achievements::Instance().CheckAchievements();
    EXPECT_TRUE(walker->IsLocked());
    EXPECT_EQ(walker->RemainingToUnlock(), 40);
    Item("DistanceReachedLava")->SetValue(40);
    Achievements::Instance().CheckAchievements();
    EXPECT_FALSE(walker->IsLocked());
    EXPECT_EQ(walker->RemainingToUnlock(), 0);
    EXPECT_EQ(a->unlockedOnGame, -1) << "not in live play: no run to announce it after";
    EXPECT_EQ(badges->UnlockedBadgeThisGame(), -1);
}

// An achievement that unlocked while nobody was signed in reaches the game services in the first frame signed in,
// and only once for this start of the program, however many frames follow.
TEST(Achievements, AreReportedOnceSignedInAndOnceAStart) {
    Leaderboards::Reset();
    testing_support::GameScene scene(10, 30, [](testing_support::TestWorlds&) { Item("walked")->SetValue(5); });
    TestTable t({Goal("Walked", {{"walked", 5}}), Goal("Far", {{"walked", 500}})});
    t.table.achievements[0].androidId = "ach.walked";
    t.table.achievements[1].androidId = "ach.far";
    int reports = 0;
    scene.engine.Bridge().SetCallObserver(
        [&reports](std::string_view cls, std::string_view method, const engine::NativeArgs&) {
            if (cls == "platform.GameServices" && method == "reportProgress") ++reports;
        });
    standins::GameServicesSettings services;
    standins::InstallGameServicesStandIn(scene.engine.Bridge(), services);
    scene.UntilInGameplay();
    scene.Frames(3);
    EXPECT_TRUE(t.table.achievements[0].IsUnlocked());
    EXPECT_EQ(reports, 0) << "not signed in yet";
    EXPECT_FALSE(t.table.achievements[0].hasUnlockedThisSession);
    Leaderboards::AttemptLogin();
    scene.Frames(30);
    ASSERT_TRUE(Leaderboards::IsAuthenticated());
    EXPECT_EQ(reports, 1) << "the unlocked one, once; the locked one not at all";
    EXPECT_TRUE(t.table.achievements[0].hasUnlockedThisSession);
    EXPECT_FALSE(t.table.achievements[1].hasUnlockedThisSession);
    Leaderboards::Reset();
}

// A player who declined the sign-in keeps an unlocked achievement waiting: the game services are asked once after
// each change of sign-in, not every frame.
TEST(Achievements, WaitingSignedOutAsksTheServicesOnceASignInChange) {
    Leaderboards::Reset();
    testing_support::GameScene scene(10, 30, [](testing_support::TestWorlds&) { Item("walked")->SetValue(5); });
    TestTable t({Goal("Walked", {{"walked", 5}})});
    t.table.achievements[0].androidId = "ach.walked";
    int asks = 0;
    int reports = 0;
    scene.engine.Bridge().SetCallObserver(
        [&asks, &reports](std::string_view cls, std::string_view method, const engine::NativeArgs&) {
            if (cls != "platform.GameServices") return;
            if (method == "isAuthenticated") ++asks;
            if (method == "reportProgress") ++reports;
        });
    standins::GameServicesSettings services;
    services.signInAccepted = false;
    standins::InstallGameServicesStandIn(scene.engine.Bridge(), services);
    scene.UntilInGameplay();
    Leaderboards::AttemptLogin();
    scene.Frames(30);
    ASSERT_FALSE(Leaderboards::IsAttemptingLogin()) << "the refusal has come";
    EXPECT_TRUE(t.table.achievements[0].IsUnlocked());
    const int afterRefusal = asks;
    EXPECT_GE(afterRefusal, 1) << "asked once the answer came";
    scene.Frames(120);
    EXPECT_EQ(asks, afterRefusal) << "two seconds signed out, and no sign-in has changed";
    Leaderboards::AttemptLogin();
    scene.Frames(30);
    EXPECT_LE(asks, afterRefusal + 2) << "once a change: the new attempt and its answer";
    EXPECT_EQ(reports, 0);
    Leaderboards::Reset();
}
