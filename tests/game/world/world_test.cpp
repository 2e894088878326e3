/*
 * Checks World's checkpoint arithmetic, its table of worlds with the saved items bound to them,
 * and the small rules built on both. Arithmetic tests use a lone world that never enters the
 * table. Table tests put worlds on a WorldShelf, load the table from it by path, and then look
 * worlds up through World's static functions. The table and the current-world query are shared
 * between tests, so the shelf reloads the shipped worlds when it goes and the test that sets the
 * query clears it again. Saved values written straight to the store need an inventory Reload
 * before items show them.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "foundation/save_test_support.h"
#include "game/game_test_support.h"
#include "game/world/world.h"

using testing_support::FreshSave;

namespace {

// The world stays outside the table, so its saved items are not bound; a test that needs one sets
// the pointer itself.
std::unique_ptr<World> MakeWorld(int32_t checkpointLength, bool everIncreasing = false) {
    auto w = engine::MakeAsset<World>();
    w->checkpointLength = checkpointLength;
    w->everIncreasingCheckpointSize = everIncreasing;
    return w;
}

/// Worlds made in code and handed to the world table by resource path.
struct WorldShelf {
    std::map<std::string, std::unique_ptr<World>> byPath;

    // The table must not outlive the worlds it points at.
    ~WorldShelf() { testing_support::LoadShippedWorlds(); }

    // Call before Load, which is what hands the worlds over. Putting the same name twice destroys
    // the first world and leaves its returned reference dangling.
    World& Put(WorldType type, const std::string& name) {
        auto world = engine::MakeAsset<World>();
        world->worldType = type;
        world->SetName(name);
        // Taken before the move below; the world itself stays where it is on the heap, so the
        // reference remains good.
        World& w = *world;
        byPath["Environments/" + name + "/" + name] = std::move(world);
        return w;
    }
    const std::vector<World*>& Load() {
        return World::LoadWorlds([this](const std::string& path) -> World* {
            auto it = byPath.find(path);
            // Null for a path not on the shelf. The table leaves such worlds out: three worlds
            // shelved give a table of three.
            return it == byPath.end() ? nullptr : it->second.get();
        });
    }
};

// Outlives the test that sets it, but has no effect once the query is cleared.
std::optional<WorldType> playing;
std::optional<WorldType> Playing() { return playing; }

}  // namespace

TEST(World, CheckpointsLieEveryCheckpointLength) {
    auto owned = MakeWorld(30);
    World& w = *owned;
    const struct {
        int32_t distance, last, next;
    } cases[] = {{0, 0, 30}, {29, 0, 30}, {30, 30, 60}, {59, 30, 60}, {60, 60, 90}, {-1, -30, 0}};
    // Distance 59 lies in stretch 1 of 30, so last is 30 and next is 60. Division rounds down, not
    // toward zero: -1 belongs to the stretch from -30 to 0.
    for (const auto& [distance, last, next] : cases) {
        EXPECT_EQ(w.GetLastCheckpointAtDistance(distance), last) << distance;
        EXPECT_EQ(w.GetNextCheckpointAtDistance(distance), next) << distance;
    }
    EXPECT_TRUE(w.AreDistancesInSameCheckpoint(31, 59));
    // A checkpoint belongs to the stretch it opens: 29 has its last checkpoint at 0, but 30 has it
    // at 30.
    EXPECT_FALSE(w.AreDistancesInSameCheckpoint(29, 30));
    EXPECT_EQ(MakeWorld(0)->GetLastCheckpointAtDistance(17), 0) << "no checkpoint length: everything is the start";
}

TEST(World, EverIncreasingCheckpointsLieAtTheTriangularNumbers) {
    auto w = MakeWorld(15, true);
    const struct {
        int32_t distance, last, next;
    } cases[] = {{0, 0, 1},  {1, 1, 3},  {2, 1, 3},    {3, 3, 6}, {5, 3, 6},
                 {6, 6, 10}, {9, 6, 10}, {10, 10, 15}, {-4, 0, 1}};
    // Checkpoint n lies at n(n+1)/2: 1, 3, 6, 10, 15. Distance 5 falls between 3 and 6, and a
    // negative distance counts as the start. The world's checkpointLength of 15 plays no part.
    for (const auto& [distance, last, next] : cases) {
        EXPECT_EQ(w->GetLastCheckpointAtDistance(distance), last) << distance;
        EXPECT_EQ(w->GetNextCheckpointAtDistance(distance), next) << distance;
    }
}

TEST(World, ARunStartsInTheChunkOfTheLastCheckpointReached) {
    FreshSave save;
    auto owned = MakeWorld(30);
    World& w = *owned;
    w.DistanceReached = save.inventory->GetItem("DistanceReachedTest", 0);
    const struct {
        int32_t chunkLength, distance, chunk;
    } cases[] = {{10, 95, 9}, {10, 29, 0}, {15, 60, 4}, {0, 95, 0}};
    // The distance is first cut back to its checkpoint, then divided by the chunk length. With
    // checkpoints every 30, 95 becomes 90 and 90 / 10 is chunk 9, while 29 becomes 0. A chunk
    // length of 0 gives chunk 0 instead of a division by zero.
    for (const auto& [chunkLength, distance, chunk] : cases) {
        w.chunkLength = chunkLength;
        w.DistanceReached->SetValue(distance);
        EXPECT_EQ(w.LastCheckpointChunk(), chunk) << distance << " in chunks of " << chunkLength;
    }
    // Uses the 95 left in the item by the last case above.
    EXPECT_EQ(w.LastCheckpointDistance(), 90);
    EXPECT_EQ(w.NextCheckpointDistance(), 120);
}

TEST(World, TheTableBindsEachWorldsItemsUnderItsOwnKeys) {
    FreshSave save;
    save.store->SetInt("BestScore", 500);
    save.store->SetInt("BestScoreLava", 70);
    save.store->SetInt("BestScoreWithoutReviveLava", 40);
    save.store->SetInt("DistanceReachedMoxbellow", 300);
    save.store->SetInt("BestScoreWithoutReviveMoxbellow", 90);
    // The values above went straight to the store, so the inventory must read them again before
    // Load looks at them.
    save.inventory->Reload();
    WorldShelf shelf;
    World& city = shelf.Put(WorldType::City, "City");
    World& lava = shelf.Put(WorldType::Lava, "Lava");
    World& activity = shelf.Put(WorldType::Moxbellow, "Moxbellow");
    ASSERT_EQ(shelf.Load().size(), 3u);

    const struct {
        InventoryItem* item;
        const char* key;
    } keys[] = {
        {city.DistanceReached, "DistanceReached"},
        {city.BestScore, "BestScore"},
        {city.MissionDistance, "MissionDistance"},
        {lava.DistanceReached, "DistanceReachedLava"},
        {lava.BestScore, "BestScoreLava"},
        {lava.BestScoreWithoutRevive, "BestScoreWithoutReviveLava"},
        {lava.MissionDistance, "MissionDistanceLava"},
        {activity.DistanceReached, "DistanceReachedMoxbellow"},
    };
    // Compares pointers: a world must hold the very item the inventory hands out for that key, not
    // another with an equal value. City's keys carry no suffix; the others end in the world's
    // name.
    for (const auto& [item, key] : keys) EXPECT_EQ(item, save.inventory->GetItem(key, 0)) << key;

    // City has a saved best of 500 and no value without revive, so loading copies the 500 across.
    // Lava already has 40, which its best of 70 must not replace.
    EXPECT_EQ(save.store->GetInt("BestScoreWithoutRevive"), 500) << "an old best counts as one without revive";
    EXPECT_EQ(lava.BestScoreWithoutRevive->Value(), 40) << "a kept value stays";
    EXPECT_EQ(save.store->GetInt("DistanceReachedMoxbellow"), 0) << "the activity starts from its beginning";
    EXPECT_EQ(save.store->GetInt("BestScoreWithoutReviveMoxbellow"), 0);
}

TEST(World, LookupsFallBackToTheFirstWorld) {
    FreshSave save;
    WorldShelf shelf;
    World& city = shelf.Put(WorldType::City, "City");
    World& lava = shelf.Put(WorldType::Lava, "Lava");
    shelf.Load();
    const struct {
        WorldType type;
        World* world;
    } cases[] = {{WorldType::City, &city},
                 {WorldType::Lava, &lava},
                 {WorldType::Halloween, &city},
                 {WorldType::AllWorlds, &city},
                 {static_cast<WorldType>(-1), &city}};
    // Halloween is a real type with no world on the shelf, and -1 is no type at all; both end at
    // the first world, City.
    for (const auto& [type, world] : cases) EXPECT_EQ(World::GetWorldForType(type), world) << static_cast<int>(type);
    EXPECT_EQ(World::GetWorldByName("Lava"), &lava);
    // Lookup by name has no fallback, so callers must expect null.
    EXPECT_EQ(World::GetWorldByName("Atlantis"), nullptr);

    World::SetCurrentWorldQuery(nullptr);
    EXPECT_EQ(World::Instance(), nullptr) << "no game controller, no current world";
    EXPECT_EQ(Inventory::DistanceReached(), nullptr);
    playing = WorldType::Lava;
    World::SetCurrentWorldQuery(Playing);
    EXPECT_EQ(World::Instance(), &lava);
    EXPECT_EQ(Inventory::BestScore(), lava.BestScore);

    // Loading an empty shelf replaces the table, which leaves the fallback without a first world
    // to return. The query still answers Lava here.
    WorldShelf empty;
    empty.Load();
    EXPECT_EQ(World::Instance(), nullptr) << "no worlds";
    EXPECT_EQ(World::GetWorldForType(WorldType::City), nullptr);
    World::SetCurrentWorldQuery(nullptr);
}

TEST(World, TheActivityRulesFollowTheTypeOrForAllWorldsTheScoreType) {
    World timed;
    timed.scoreType = World::ScoreType::COLLECTEDTIME;
    World paver;
    const struct {
        WorldType asked;
        bool forTimed, forPaver;
    } cases[] = {{WorldType::Moxbellow, true, true},
                 {WorldType::RaceTrack, false, false},
                 {WorldType::City, false, false},
                 {WorldType::RandomWorld, true, true},
                 {WorldType::AllWorlds, true, false}};
    // Moxbellow and RandomWorld count as activity types whatever the world's own score type.
    // AllWorlds depends on the world asked: true with COLLECTEDTIME, false with the default score
    // type.
    for (const auto& [asked, forTimed, forPaver] : cases) {
        EXPECT_EQ(timed.isActivityWorldType(asked), forTimed) << static_cast<int>(asked);
        EXPECT_EQ(paver.isActivityWorldType(asked), forPaver) << static_cast<int>(asked);
    }
}

TEST(World, ASeenFlagIsSavedAndAWorldWithoutOneCountsAsSeen) {
    FreshSave save;
    World keyless;
    EXPECT_TRUE(keyless.HasBeenSeen());
    // Without a key there is nowhere to save the flag, so clearing it changes nothing.
    keyless.SetHasBeenSeen(false);
    EXPECT_TRUE(keyless.HasBeenSeen());
    World lava;
    lava.hasSeenItemName = "HasSeenWorldLava";
    EXPECT_FALSE(lava.HasBeenSeen());
    lava.SetHasBeenSeen(true);
    EXPECT_EQ(save.store->GetInt("HasSeenWorldLava"), 1);
    EXPECT_TRUE(lava.HasBeenSeen());
}

TEST(World, CameraLookupsClampTheirIndex) {
    World w;
    EXPECT_EQ(w.CamPos(0), engine::Vec3(0.0f)) << "no cameras: the zero vector";
    w.gameplayCameraPositions = {{1, 2, 3}, {4, 5, 6}};
    w.gameplayCameraOffsets = {{0, 1, 0}};
    w.cameraDistanceScale = 2.0f;
    // An index below the range takes the first camera and one above it the last. Positions are
    // multiplied by cameraDistanceScale, so (1, 2, 3) becomes (2, 4, 6); the offset below comes
    // back unscaled.
    EXPECT_EQ(w.CamPos(-3), engine::Vec3(2, 4, 6));
    EXPECT_EQ(w.CamPos(7), engine::Vec3(8, 10, 12));
    EXPECT_EQ(w.CamOffset(5), engine::Vec3(0, 1, 0));
}

TEST(World, TheNewBadgeWaitsUntilThePlayerKnowsTheGame) {
    FreshSave save;
    WorldShelf shelf;
    shelf.Put(WorldType::City, "City");
    World& lava = shelf.Put(WorldType::Lava, "Lava");
    lava.hasSeenItemName = "HasSeenWorldLava";
    shelf.Load();
    const struct {
        int32_t games, cityDistance;
        bool seen, badge;
    } cases[] = {{11, 60, false, true}, {10, 60, false, false}, {11, 59, false, false}, {11, 60, true, false}};
    // The first case just meets the three conditions: more than 10 games, at least 60 in the city,
    // and a world not yet seen. The others each break one of them.
    for (const auto& [games, cityDistance, seen, badge] : cases) {
        save.inventory->Games->SetValue(games);
        save.store->SetInt("DistanceReached", cityDistance);
        save.store->SetInt("HasSeenWorldLava", seen ? 1 : 0);
        // Makes the items see the two values just written behind the inventory's back.
        save.inventory->Reload();
        EXPECT_EQ(lava.ShouldShowNewIndicator(), badge) << games << " games, " << cityDistance << " in the city";
    }
}
