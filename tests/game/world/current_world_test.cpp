/*
 * Swaps the two things World::Instance depends on, the type the game says it is playing and the
 * table of loaded worlds, and checks that a kept answer never outlives either.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/save_test_support.h"
#include "game/game_test_support.h"
#include "game/world/world.h"

namespace {

// Lives outside the test so that Playing can read it at each query; empty means that no game is
// running.
std::optional<WorldType> playing;
std::optional<WorldType> Playing() { return playing; }

}  // namespace

// The current world is kept between lookups; it must follow the game to another world and a reloaded table.
TEST(CurrentWorld, FollowsTheGameFromWorldToWorldAndAcrossAReload) {
    testing_support::FreshSave save;
    auto city = engine::MakeAsset<World>(), lava = engine::MakeAsset<World>(), newCity = engine::MakeAsset<World>();
    city->worldType = newCity->worldType = WorldType::City;
    lava->worldType = WorldType::Lava;
    auto shelf = [&](World* cityWorld) {
        return [cityWorld, &lava](const std::string& path) -> World* {
            if (path == "Environments/City/City") return cityWorld;
            return path == "Environments/Lava/Lava" ? lava.get() : nullptr;
        };
    };
    World::LoadWorlds(shelf(city.get()));
    World::SetCurrentWorldQuery(Playing);

    const struct {
        WorldType type;
        World* world;
    } cases[] = {{WorldType::City, city.get()}, {WorldType::Lava, lava.get()}, {WorldType::City, city.get()}};
    for (const auto& [type, world] : cases) {
        playing = type;
        EXPECT_EQ(World::Instance(), world) << static_cast<int>(type);
    }
    // The type is still City, so the table alone has changed. The old City is still alive, which
    // keeps the two addresses distinct.
    World::LoadWorlds(shelf(newCity.get()));
    EXPECT_EQ(World::Instance(), newCity.get()) << "the reloaded table's City";
    playing.reset();
    EXPECT_EQ(World::Instance(), nullptr) << "no game, no world";

    // Both must be undone before the local worlds are freed.
    World::SetCurrentWorldQuery(nullptr);
    testing_support::LoadShippedWorlds();
}
