// Unlock stands: where a stand belongs, which checkpoint may carry it, the first load after a world opened, and a
// stand announcing, granting and offering its menu once it is passed.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_program.h"

#include "collection/achievements.h"
#include "collection/unlockable.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/game.h"
#include "game/game_test_support.h"
#include "game/world/world.h"
#include "standins/analytics_stand_in.h"

namespace {

using testing_support::GameScene;
using testing_support::TestWorlds;

InventoryItem* Item(const std::string& key) { return Inventory::Instance().GetItem(key, 0); }

/// A table holding one goal for the test's stands, met once the save item "goalMet" is 1.
struct StandGoal {
    StandGoal() {
        Achievements::Achievement a;
        a.id = "StandGoal";
        a.requirements.push_back({nullptr, "goalMet", 1});
        table.achievements.push_back(a);
        Achievements::UseForTests(&table);
    }
    ~StandGoal() { Achievements::UseForTests(nullptr); }
    void Meet() {
        Item("goalMet")->SetValue(1);
        table.CheckAchievements();
    }
    Achievements table;
};

/// A stand outside any scene, as the candidates are: only its rules run.
struct LooseStand {
    explicit LooseStand(const std::string& name) : object(std::make_unique<engine::SceneObject>(name)) {
        stand = &object->AddComponent<Unlockable>();
        stand->achievementId = "StandGoal";
    }
    std::unique_ptr<engine::SceneObject> object;
    Unlockable* stand = nullptr;
};

/// The game in the town, with checkpoints every 100 and the volcano's seen flag kept, after `before` set the save.
struct Street {
    explicit Street(const std::function<void()>& before = {})
        : scene(10, 100, [&](TestWorlds& worlds) {
              worlds[WorldType::Lava].hasSeenItemName = "HasSeenWorldLava";
              Unlockable::ForgetForTests();
              if (before) before();
          }) {
        scene.UntilInGameplay();
    }
    ~Street() { Unlockable::ForgetForTests(); }
    /// Sets the bests of the town and the volcano, and the total that the check works out from them.
    void Bests(int32_t city, int32_t lava) {
        Item("DistanceReached")->SetValue(city);
        Item("DistanceReachedLava")->SetValue(lava);
        Achievements::Instance().CheckAchievements();
    }
    GameScene scene;
};

}  // namespace

TEST(UnlockStand, StandsOnTheCheckpointOfItsDistance) {
    Street street;
    StandGoal goal;
    LooseStand s("UnlockTest");
    const struct {
        const char* what;
        WorldType spawn;
        int32_t distance, city, lava, expected;
    } cases[] = {
        {"between checkpoints: the next one", WorldType::City, 250, 0, 0, 300},
        {"on a checkpoint: that one", WorldType::City, 300, 0, 0, 300},
        {"any world: the rest of the total, carried into this world", WorldType::AllWorlds, 1000, 300, 500, 500},
        {"... and up to the next checkpoint", WorldType::AllWorlds, 1050, 300, 500, 600},
        {"any world, passed in all long ago: behind the start here", WorldType::AllWorlds, 400, 300, 500, -100},
    };
    for (const auto& c : cases) {
        street.Bests(c.city, c.lava);
        s.stand->worldSpawn = c.spawn;
        s.stand->distance = c.distance;
        EXPECT_EQ(s.stand->GetDistance(), c.expected) << c.what;
    }
    // Never in the world it unlocks, nor in another world than its own.
    s.stand->worldSpawn = WorldType::AllWorlds;
    s.stand->worldUnlock = WorldType::Lava;
    EXPECT_TRUE(s.stand->WorldIsMatch());
    s.stand->worldUnlock = WorldType::City;
    EXPECT_FALSE(s.stand->WorldIsMatch());
    s.stand->worldUnlock = WorldType::AllWorlds;
    s.stand->worldSpawn = WorldType::Halloween;
    EXPECT_FALSE(s.stand->WorldIsMatch());
}

TEST(UnlockStand, ACheckpointCarriesItsOwnStandOrAnUnlockNotYetSeen) {
    Street street;
    StandGoal goal;
    LooseStand s("UnlockTest");
    s.stand->worldSpawn = WorldType::City;
    s.stand->distance = 250;  // its checkpoint is 300
    InventoryItem* seen = Item("hasSeenUnlockUnlockTest");
    InventoryItem* reached = Item("UnlockTest");
    const struct {
        const char* what;
        int32_t best;
        bool unlocked, seen, reached;
        int32_t dist;
        bool correct;
    } cases[] = {
        {"behind the best reach", 120, false, false, false, 0, false},
        {"its own checkpoint", 120, false, false, false, 300, true},
        {"short of its own", 120, false, false, false, 200, false},
        {"past it, still locked", 120, false, false, false, 400, false},
        {"past it, unlocked and never seen: the next one reached", 120, true, false, false, 400, true},
        {"past it, unlocked and seen", 120, true, true, false, 400, false},
        {"the furthest checkpoint while its distance was never reached here", 420, false, false, false, 400, true},
        {"... and not once it was", 420, false, false, true, 400, false},
    };
    for (const auto& c : cases) {
        street.Bests(c.best, 0);
        if (c.unlocked) goal.Meet();
        seen->SetBool(c.seen);
        reached->SetBool(c.reached);
        EXPECT_EQ(s.stand->DistanceIsCorrect(c.dist), c.correct) << c.what;
        Item("goalMet")->SetValue(0);
        Item("AchievementUnlocked_StandGoal")->SetValue(0);
    }
}

TEST(UnlockStand, RepeatsOnlyUntilItsWorldIsVisited) {
    Street street;
    StandGoal goal;
    LooseStand s("UnlockTest");
    street.Bests(120, 0);
    const auto reset = [&] {
        s.stand->repeatUntilUsed = true;
        s.stand->worldSpawn = WorldType::City;
        s.stand->worldUnlock = WorldType::Lava;
        s.stand->distance = 200;
        World::GetWorldForType(WorldType::Lava)->SetHasBeenSeen(false);
    };
    const struct {
        const char* what;
        std::function<void()> change;
        int32_t dist;
        bool repeats;
    } cases[] = {
        {"a later checkpoint", [] {}, 300, true},
        {"its own", [] {}, 200, true},
        {"before its own", [] {}, 100, false},
        {"not a repeating stand", [&] { s.stand->repeatUntilUsed = false; }, 300, false},
        {"no world to visit", [&] { s.stand->worldUnlock = WorldType::AllWorlds; }, 300, false},
        {"its world visited", [] { World::GetWorldForType(WorldType::Lava)->SetHasBeenSeen(true); }, 300, false},
    };
    for (const auto& c : cases) {
        reset();
        c.change();
        EXPECT_EQ(s.stand->ShowAsRepeat(c.dist), c.repeats) << c.what;
    }
}

// Without a stand of this very world ahead, the distance to one is 0 less where the player stands: only a start at 0
// is told it stands at one.
TEST(UnlockStand, NoStandOfThisWorldAheadAnswersTrueOnlyAtTheStart) {
    Street street;
    int32_t toGo = 7;
    EXPECT_TRUE(Unlockable::IsThereAnUnlockAhead(0, toGo));
    EXPECT_EQ(toGo, 0);
    EXPECT_FALSE(Unlockable::IsThereAnUnlockAhead(120, toGo));
    EXPECT_EQ(toGo, -120);
}

// The town walked past the volcano's distance: the next load opens in the volcano, once.
TEST(UnlockStand, TheFirstLoadAfterAWorldOpensSwitchesToItOnce) {
    Street street([] { Item("DistanceReached")->SetValue(200); });
    EXPECT_EQ(street.scene.game->currentWorldType(), WorldType::Lava);
    EXPECT_EQ(Inventory::Instance().SelectedWorldType->Value(), static_cast<int32_t>(WorldType::Lava));
    EXPECT_TRUE(World::GetWorldForType(WorldType::Lava)->HasBeenSeen());
    EXPECT_EQ(Item("hasSeenUnlockUnlockLava")->Value(), 1);
    EXPECT_EQ(Item("UnlockLava")->Value(), 1);
    WorldType untouched = WorldType::RaceTrack;
    EXPECT_FALSE(Unlockable::NewModeSwitch(untouched));
    EXPECT_EQ(untouched, WorldType::RaceTrack) << "no switch leaves the argument as it was";
}

TEST(UnlockStand, AFreshSaveStartsInTheTown) {
    Street street;
    EXPECT_EQ(street.scene.game->currentWorldType(), WorldType::City);
    WorldType untouched = WorldType::Holiday;
    EXPECT_FALSE(Unlockable::NewModeSwitch(untouched));
    EXPECT_EQ(untouched, WorldType::Holiday);
}

// A placed stand, passed: once its achievement holds it bursts once, grants its prize once and reports the grant
// once, however many frames it stands there; a stand whose achievement the table lacks stays locked.
TEST(UnlockStand, APassedStandAnnouncesAndGrantsOnce) {
    Street street;
    StandGoal goal;
    auto analytics = standins::AnalyticsStandIn::Install(street.scene.engine.Bridge(), {});
    engine::Scene& scene = street.scene.engine.CurrentScene();
    const auto place = [&](const std::string& name, const std::string& achievement) {
        engine::SceneObject& o = scene.CreateObject(name);
        engine::SceneObject& effect = scene.CreateObject("Effect", &o);
        effect.SetActive(false);
        auto& u = o.AddComponent<Unlockable>();
        u.achievementId = achievement;
        u.worldSpawn = WorldType::City;
        u.premiumProductName = name + "Prize";
        u.unlockEffect = &effect;
        return &u;
    };
    Unlockable* known = place("UnlockKnown", "StandGoal");
    Unlockable* unknown = place("UnlockUnknown", "NoSuchGoal");
    street.scene.Frames(2);
    EXPECT_FALSE(known->unlockEffect->ActiveSelf()) << "locked: nothing to announce";
    EXPECT_EQ(Item("UnlockKnownPrize")->Value(), 0);
    goal.Meet();
    street.scene.Seconds(1.0f);
    ASSERT_TRUE(street.scene.game->IsInGameplay());
    EXPECT_TRUE(known->unlockEffect->ActiveSelf());
    EXPECT_EQ(Item("hasSeenUnlockUnlockKnown")->Value(), 1);
    EXPECT_EQ(Item("UnlockKnownPrize")->Value(), 1);
    EXPECT_EQ(analytics->EventsWithId("FreeUlock").size(), 1u) << "sent once, not every frame";
    EXPECT_EQ(unknown->achievement(), nullptr);
    EXPECT_FALSE(unknown->unlockEffect->ActiveSelf());
    EXPECT_EQ(Item("hasSeenUnlockUnlockUnknown")->Value(), 0);
    EXPECT_EQ(Item("UnlockUnknownPrize")->Value(), 0) << "an unknown achievement grants nothing";
}

namespace {

using testing_support::ProgramResult;
using testing_support::RunProgram;
using testing_support::TemporaryFolder;

std::string Scenario(const std::string& name) {
    return (std::filesystem::path(WENDLE_ASSET_DIR).parent_path() / "tests/scenarios" / name).string();
}

std::vector<nlohmann::json> States(const ProgramResult& r) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

bool Offers(const nlohmann::json& state, const std::string& button) {
    for (const auto& b : state["buttons"])
        if (b == button) return true;
    return false;
}

}  // namespace

// The whole game on a fresh save, by the pointer: the town's page offers Play, the volcano's next to it does not.
TEST(UnlockInPlay, AFreshSaveFindsTheVolcanoLockedInTheCarousel) {
    ProgramResult r = RunProgram({WENDLE_PLAYTEST, Scenario("unlock_locked.play")});
    ASSERT_EQ(r.status, 0) << r.err;
    auto states = States(r);
    ASSERT_EQ(states.size(), 3u) << r.out;
    EXPECT_TRUE(Offers(states[0], "Play")) << "the town";
    EXPECT_FALSE(Offers(states[1], "Play")) << "the volcano, locked";
    EXPECT_EQ(states[2]["world"], "City");
}

namespace {

/// Plays `script` in playtest on the save kept in `save`, with the extra options.
ProgramResult PlayOnSave(const TemporaryFolder& save, const std::string& script, std::vector<std::string> extra) {
    std::vector<std::string> args = {WENDLE_PLAYTEST, "--data-dir", save.Path()};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(save.Write("script.play", script));
    return RunProgram(args);
}

}  // namespace

// A walk just short of the volcano goes past its stand, which opens the world, announces it and offers its
// button. The stand has been seen, so the next start stays where the player was.
TEST(UnlockInPlay, WalkingPastTheStandOpensTheVolcanoAndOffersItsButton) {
    TemporaryFolder save;
    const auto play = [&save](const std::string& script, std::vector<std::string> extra = {}) {
        return PlayOnSave(save, script, std::move(extra));
    };
    ProgramResult walk =
        play("until ready true\nwalk 30\nstate\nwalk 14\nwait 0.5\nstate\n", {"--set", "DistanceReached=170"});
    ASSERT_EQ(walk.status, 0) << walk.err;
    auto walked = States(walk);
    ASSERT_EQ(walked.size(), 2u) << walk.out;
    EXPECT_FALSE(Offers(walked[0], "WorldButton")) << "still short of the stand";
    EXPECT_EQ(walked[1]["world"], "City");
    EXPECT_GE(walked[1]["distance"].get<int>(), 180);
    EXPECT_TRUE(Offers(walked[1], "WorldButton")) << "the stand, passed, leads to the new world";
    EXPECT_NE(walk.err.find("Achievement Unlocked WorldUnlockedLava"), std::string::npos);
    ProgramResult next = play("until ready true\nstate\n");
    ASSERT_EQ(next.status, 0) << next.err;
    auto nextStates = States(next);
    ASSERT_EQ(nextStates.size(), 1u) << next.out;
    EXPECT_EQ(nextStates[0]["world"], "City") << "the unlock was seen at the stand";
}

// Three starts on one save whose distance opened the volcano without its stand being seen: the first start opens in
// the volcano; after going back to the town by the carousel, the next start stays in the town.
TEST(UnlockInPlay, AWorldOpenedUnseenIsWhereTheNextStartGoesOnce) {
    TemporaryFolder save;
    const auto play = [&save](const std::string& script, std::vector<std::string> extra = {}) {
        return PlayOnSave(save, script, std::move(extra));
    };
    ProgramResult next = play(
        "until ready true\nstate\nwalk 3\nstumble\nwait 4\ntap WorldSelect\nuntil menuState WorldSelect\nwait 1.5\n"
        "click 0.1 0.5\n"
        "wait 1.5\ntap Play\nuntil world City\nuntil ready true\nstate\n",
        {"--set", "DistanceReached=200"});
    ASSERT_EQ(next.status, 0) << next.err;
    auto nextStates = States(next);
    ASSERT_EQ(nextStates.size(), 2u) << next.out;
    EXPECT_EQ(nextStates[0]["world"], "Lava") << "the first start after the unlock";

    ProgramResult after = play("until ready true\nstate\n");
    ASSERT_EQ(after.status, 0) << after.err;
    auto afterStates = States(after);
    ASSERT_EQ(afterStates.size(), 1u) << after.out;
    EXPECT_EQ(afterStates[0]["world"], "City") << "only once";
}

// A character's stand: walking past it gives the Mayor, and its button opens the turntable rather than a world.
TEST(UnlockInPlay, WalkingPastTheMayorsStandGivesHimAndOpensTheTurntable) {
    TemporaryFolder save;
    ProgramResult walk =
        PlayOnSave(save,
                   "until ready true\nwalk 48\nwait 0.5\nstate\ntap WorldButton\n"
                   "until menuState CharacterSelect\nstate\n",
                   {"--set", "DistanceReached=690", "--set", "AchievementUnlocked_WorldUnlockedLava=1", "--set",
                    "UnlockLava=1", "--set", "hasSeenUnlockUnlockLava=1", "--set", "HasSeenWorldLava=1", "--set",
                    "AchievementUnlocked_WorldUnlockedHalloween=1", "--set", "UnlockHalloween=1", "--set",
                    "hasSeenUnlockUnlockHalloween=1", "--set", "HasSeenWorldHalloween=1"});
    ASSERT_EQ(walk.status, 0) << walk.err;
    auto states = States(walk);
    ASSERT_EQ(states.size(), 2u) << walk.out;
    EXPECT_EQ(states[0]["world"], "City");
    EXPECT_TRUE(Offers(states[0], "WorldButton")) << "the stand, passed, leads to its character";
    EXPECT_NE(walk.err.find("Achievement Unlocked CharacterUnlockedMayor"), std::string::npos);
    EXPECT_EQ(states[1]["world"], "City") << "a character's stand changes no world";
}
