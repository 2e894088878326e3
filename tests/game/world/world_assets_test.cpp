// The shipped world assets: all seven there, and authored so that play works.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <set>

#include "engine/scene/asset_value.h"
#include "foundation/save_test_support.h"
#include "game/game_test_support.h"
#include "game/world/world.h"

namespace {

/// Resolves nothing: a world file refers to other assets only by path text.
class NoReferences final : public engine::LoadContext {
public:
    // Runs the deferred work at once, so whatever a field's reader puts off is done before that
    // read returns and no second pass is needed.
    void ResolveLater(std::function<void()> resolve) override { resolve(); }
    engine::Object* FindReferenced(const std::string& where, const std::string&, const engine::TypeInfo&) override {
        throw engine::AssetError(where + ": a world refers to nothing inside itself");
    }
    engine::Object* LoadAsset(const engine::AssetValue& where, const std::string&, const engine::TypeInfo&) override {
        where.Fail("a world refers to other assets by path text");
    }
};

/// Reads a data asset file field by field through the type's description, strictly: an unknown field fails.
std::unique_ptr<World> ReadWorldFile(const std::string& path) {
    std::string file = std::string(WENDLE_ASSET_DIR) + "/" + path + ".json";
    std::ifstream in(file);
    // A file that cannot be opened yields null, which goes back to the world table as a missing
    // world. Malformed JSON throws instead, as the parse below has exceptions turned on; it also
    // accepts comments in the file.
    if (!in) return nullptr;
    nlohmann::json json = nlohmann::json::parse(in, nullptr, true, true);
    engine::AssetValue top(json, file, "");
    // The type is checked before the loop because the loop skips that key.
    if (top.Get("type").AsString() != "World") top.Fail("not a World");
    auto world = engine::MakeAsset<World>();
    NoReferences context;
    for (const std::string& key : top.Keys()) {
        if (key == "type") continue;
        // Only keys present in the file are read, so a field left out keeps the value MakeAsset
        // gave it.
        const engine::FieldInfo* field = engine::TypeOf<World>().FindField(key);
        // Relies on Fail not returning: the next line dereferences field.
        if (!field) top.Get(key).Fail("unknown field");
        field->read(world.get(), top.Get(key), context);
    }
    world->SetPath(path);
    // The name is the last part of the path: "Environments/Lava/Lava" gives "Lava". A path without
    // a slash is kept whole, since npos + 1 wraps to 0.
    world->SetName(path.substr(path.rfind('/') + 1));
    return world;
}

// Owns the worlds read from disk while the static table in World holds raw pointers to them, so it
// must live as long as a test uses the table.
struct ShippedWorlds {
    std::vector<std::unique_ptr<World>> files;
    ShippedWorlds() {
        World::LoadWorlds([this](const std::string& path) -> World* {
            // Growing the vector moves only the owning pointers, so addresses handed out earlier
            // stay valid. A missing file leaves a null entry here and returns null.
            files.push_back(ReadWorldFile(path));
            return files.back().get();
        });
    }
    // The body runs before the files member is destroyed, so the table is refilled while the old
    // worlds still exist.
    ~ShippedWorlds() { testing_support::LoadShippedWorlds(); }
};

}  // namespace

TEST(WorldAssets, AllSevenWorldsLoadInTypeOrder) {
    // Declared before the worlds so that it is destroyed after them: the reload in ~ShippedWorlds
    // still finds this save in place.
    testing_support::FreshSave save;
    ShippedWorlds shipped;
    const std::vector<World*>& worlds = World::worlds();
    ASSERT_EQ(worlds.size(), 7u) << "a missing world shifts every later one";
    // Position and type must agree, so an asset with the wrong worldType fails here even when the
    // count is right.
    for (size_t i = 0; i < worlds.size(); ++i) EXPECT_EQ(static_cast<size_t>(worlds[i]->worldType), i);
    EXPECT_GT(static_cast<int32_t>(worlds.size()), World::worldsLength) << "the activity world comes after the rest";
}

TEST(WorldAssets, EveryWorldIsAuthoredForPlay) {
    testing_support::FreshSave save;
    ShippedWorlds shipped;
    std::set<std::string> seenKeys;
    for (const World* w : World::worlds()) {
        SCOPED_TRACE(w->Name());
        EXPECT_EQ(w->chunkLength, 15);
        EXPECT_GT(w->checkpointLength, 0);
        // With chunks of 15, a stretch of 45 is three chunks, while 40 would leave 10 over.
        EXPECT_EQ(w->checkpointLength % w->chunkLength, 0) << "a checkpoint stretch is whole chunks";
        // The speed-up divides by one less than the count, and a speed of 0 freezes time.
        EXPECT_GE(w->incrementalSpeeds.size(), 2u);
        for (float speed : w->incrementalSpeeds) EXPECT_GT(speed, 0.0f);
        EXPECT_FALSE(w->environments.empty());
        EXPECT_FALSE(w->difficulties.empty());
        EXPECT_FALSE(w->weathers.empty());
        EXPECT_FALSE(w->gameplayCameraPositions.empty());
        EXPECT_FALSE(w->gameplayCameraOffsets.empty());
        bool city = w->worldType == WorldType::City;
        // Comparing the two flags checks both directions: City must have no achievement, and
        // another world must have one.
        EXPECT_EQ(w->achievementId.empty(), city) << "City is always open; every other world is earned";
        if (!city) {
            EXPECT_EQ(w->achievementId, "WorldUnlocked" + w->Name());
        }
        if (!w->hasSeenItemName.empty()) {
            // The second member is false when the name was already in the set. Worlds without a
            // name are skipped, since they have no saved flag to share.
            EXPECT_TRUE(seenKeys.insert(w->hasSeenItemName).second) << "shared seen key";
        }
    }
}

TEST(WorldAssets, EachSpecialWorldHasItsRules) {
    testing_support::FreshSave save;
    ShippedWorlds shipped;
    // A type that is not in the table falls back to the first world, so a missing special world
    // tends to show up below as a broken rule, not as a null pointer.
    auto world = [](WorldType t) { return World::GetWorldForType(t); };
    EXPECT_TRUE(world(WorldType::City)->forceTutorialAtStart);
    EXPECT_EQ(world(WorldType::Holiday)->scoreType, World::ScoreType::COLLECTED);
    EXPECT_TRUE(world(WorldType::CheckpointChallenge)->everIncreasingCheckpointSize);
    EXPECT_EQ(world(WorldType::Moxbellow)->scoreType, World::ScoreType::COLLECTEDTIME);
    const World& race = *world(WorldType::RaceTrack);
    EXPECT_EQ(race.scoreType, World::ScoreType::TIMED);
    // The race ends when a toe passes 40, which must lie inside the first checkpoint stretch.
    EXPECT_GE(race.checkpointLength, 40);
    float lavaFriction = world(WorldType::Lava)->playerFrictionIfBellowGround;
    EXPECT_TRUE(lavaFriction > 0.0f && lavaFriction < 1.0f) << "the figure sinks in lava only between 0 and 1";
}
