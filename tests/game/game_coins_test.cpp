/*
 * Follows collected coins, presents and sparkles from launch to landing. AddCollectedCoins pays
 * the wallet at once and starts a flight that is for show; transientCollectedCoinValue is the part
 * still in the air, so the wallet less that value is what the counter shows. Later tests look into
 * the coin collections for speeds and positions, and into the sparkle ring for its size. Where
 * random directions matter, the shared generator is seeded first so that a run can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/random.h"
#include "foundation/destroy_after_time.h"
#include "foundation/inventory.h"
#include "game_test_support.h"

using testing_support::GameScene;

namespace {

const engine::Vec3 kSlab{0.0f, 0.2f, 4.0f};

// The inventory is a singleton and may already hold coins, so the tests compare with a reading
// taken beforehand and do not assume zero.
int32_t Wallet() { return Inventory::Instance().Coins->Value(); }

}  // namespace

TEST(GameCoins, CoinsAreInTheWalletAtOnceAndTheCounterCatchesUpAsTheyLand) {
    GameScene scene;
    scene.UntilInGameplay();
    int32_t before = Wallet();
    scene.game->AddCollectedCoins(1, kSlab, engine::math::Identity(), Coin::Destination::CoinCounter_MainMenu, 10,
                                  0.05f, true, false);
    // No frame has run yet: the payment must not depend on the flight being played out.
    EXPECT_EQ(Wallet(), before + 10);
    EXPECT_EQ(scene.game->thisGame().coinsCollected(), 10);
    EXPECT_EQ(scene.game->transientCollectedCoinValue(), 10);
    // Each coin flies a second; the last sets off 0.45 s after the first.
    scene.Seconds(1.1f);
    // By 1.1 s the coins that left in the first 0.1 s are down, about three of the ten, so the
    // counter stands strictly between the old and the new amount.
    int32_t shown = Wallet() - scene.game->transientCollectedCoinValue();
    EXPECT_GT(shown, before);
    EXPECT_LT(shown, before + 10);
    // At 1.4 s the last coin, due at about 1.45 s, is still on its way; the next 0.1 s brings it
    // down.
    scene.Seconds(0.3f);
    EXPECT_GT(scene.game->transientCollectedCoinValue(), 0);
    EXPECT_FALSE(scene.game->areCoinsFinished());
    scene.Seconds(0.1f);
    EXPECT_EQ(scene.game->transientCollectedCoinValue(), 0);
    EXPECT_EQ(scene.game->totalNumberOfTransientCollectedCoinEntities(), 0);
    scene.Frames(1);
    EXPECT_TRUE(scene.game->areCoinsFinished());
    EXPECT_EQ(Wallet(), before + 10);
}

// With at least as much value as coins, each coin is worth total / count rounded down, and one
// extra coin carries the remainder: 25 in 10 gives ten coins of 2 and one of 5, eleven in all.
// With less value than coins, as for 3 in 5, there are three coins of 1. A total of zero still
// leaves one collection, with no coins in it.
TEST(GameCoins, AMixedRewardIsPaidExactlyInAsFewValuesAsFit) {
    const struct {
        int32_t total, count;
        std::vector<std::pair<int32_t, size_t>> valuesAndCoins;
    } cases[] = {
        {3, 5, {{1, 3}}}, {7, 3, {{2, 3}, {1, 1}}}, {25, 10, {{2, 10}, {5, 1}}}, {12, 4, {{3, 4}}}, {0, 4, {{0, 0}}},
    };
    for (const auto& [total, count, valuesAndCoins] : cases) {
        GameScene scene;
        int32_t before = Wallet();
        scene.game->AddCollectedCoinsMixed(total, kSlab, engine::math::Identity(),
                                           Coin::Destination::CoinCounter_MainMenu, count, 0.0f, false, false);
        EXPECT_EQ(Wallet(), before + total) << total << " in " << count;
        const auto& collections = scene.game->coinCollections();
        ASSERT_EQ(collections.size(), valuesAndCoins.size()) << total << " in " << count;
        for (size_t i = 0; i < collections.size(); ++i) {
            EXPECT_EQ(collections[i].valuePerCoin, valuesAndCoins[i].first) << total << " in " << count;
            EXPECT_EQ(collections[i].coins.size(), valuesAndCoins[i].second) << total << " in " << count;
        }
    }
}

TEST(GameCoins, UpOnlyCoinsRiseAndForwardsOnlyCoinsGoForward) {
    GameScene scene;
    engine::Random::Seed(7);
    scene.game->AddCollectedCoins(1, kSlab, engine::math::Identity(), Coin::Destination::CoinCounter_MainMenu, 50, 0.0f,
                                  true, false);
    scene.game->AddCollectedCoins(2, kSlab, engine::math::Identity(), Coin::Destination::CoinCounter_MainMenu, 50, 0.0f,
                                  false, true);
    // The velocities are read before a frame has run, so these are the launch directions,
    // untouched by the flight. With the identity rotation, forward is +z.
    for (const Coin& c : scene.game->coinCollections()[0].coins) EXPECT_GT(c.velocity.y, 0.0f);
    for (const Coin& c : scene.game->coinCollections()[1].coins) EXPECT_GT(c.velocity.z, 0.0f);
    for (const auto& collection : scene.game->coinCollections())
        for (const Coin& c : collection.coins) {
            // Speeds lie between 0.25 x 0.8 and 0.25 / 0.8 units a step.
            float speed = glm::length(c.velocity);
            EXPECT_GE(speed, 0.2f - 1e-5f);
            EXPECT_LE(speed, 0.3125f + 1e-5f);
        }
}

TEST(GameCoins, CoinsNeverSinkBelowTheStreet) {
    GameScene scene;
    scene.UntilInGameplay();
    engine::Random::Seed(3);
    // The start is just 0.02 above the floor of 0.1 and neither direction flag is set, so coins
    // are free to set off downwards and the floor gets tested.
    scene.game->AddCollectedCoins(1, {0.0f, 0.12f, 0.0f}, engine::math::Identity(),
                                  Coin::Destination::CoinCounter_MainMenu, 30, 0.0f, false, false);
    // Forty frames are shorter than a coin's one-second flight, so collection 0 still has its
    // coins at the end.
    for (int frame = 0; frame < 40; ++frame) {
        scene.Frames(1);
        for (const Coin& c : scene.game->coinCollections()[0].coins) ASSERT_GE(c.position.y, 0.1f) << frame;
    }
}

TEST(GameCoins, CoinsHangStillWhileTimeStandsStill) {
    GameScene scene;
    scene.UntilInGameplay();
    scene.game->AddCollectedCoins(1, kSlab, engine::math::Identity(), Coin::Destination::CoinCounter_MainMenu, 3, 0.0f,
                                  true, false);
    scene.Frames(5);
    // The stop outlasts the frame and the second that follow, so time does not start again before
    // the positions are compared.
    scene.game->StopTime(2.0f);
    scene.Frames(1);
    std::vector<engine::Vec3> before;
    for (const Coin& c : scene.game->coinCollections()[0].coins) before.push_back(c.position);
    scene.Seconds(1.0f);
    // A coin that landed meanwhile would shorten the list and send the loop below past its end.
    ASSERT_EQ(scene.game->coinCollections()[0].coins.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(scene.game->coinCollections()[0].coins[i].position, before[i]);
}

// The position runs in a straight line from origin to destination, with t held at 1, plus the
// offset times sin(3.14 t), where t is not held. Half-way that is x = 5 and y = sin(1.57), nearly
// 1. The rounded 3.14 matters: sin(3.14) is about 0.0016, far outside the tolerance, so a more
// exact pi would fail.
TEST(GameCoins, APresentFollowsItsArc) {
    Game::Present p;
    p.origin = {0.0f, 0.0f, 0.0f};
    p.destination = {10.0f, 0.0f, 0.0f};
    p.offset = {0.0f, 1.0f, 0.0f};
    const struct {
        float t;
        engine::Vec3 at;
    } cases[] = {
        {0.0f, {0.0f, 0.0f, 0.0f}},
        {0.5f, {5.0f, std::sin(1.57f), 0.0f}},
        {1.0f, {10.0f, std::sin(3.14f), 0.0f}},
        {1.5f, {10.0f, std::sin(4.71f), 0.0f}},  // The arc's end holds; the bulge swings on past it.
    };
    for (const auto& [t, at] : cases) {
        engine::Vec3 got = p.PosAtTime(t);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], at[i], 1e-5f) << t;
    }
}

TEST(GameCoins, PresentsNeedAFigureToFlyToOrFrom) {
    GameScene scene;
    EXPECT_EQ(scene.game->AddHolidayPresents(3, kSlab, true, Game::presentTimeToFly, 0.5f), engine::Vec3(0.0f));
    EXPECT_EQ(scene.game->AddHolidayPresents(0, kSlab, false, Game::presentTimeToFly, 0.5f), engine::Vec3(0.0f));
    EXPECT_TRUE(scene.game->presentCollection().empty());
}

TEST(GameCoins, AFlyingCoinLeavesSparklesThatGoByThemselves) {
    GameScene scene;
    scene.UntilInGameplay();
    scene.game->AddCollectedCoins(1, kSlab, engine::math::Identity(), Coin::Destination::CoinCounter_MainMenu, 1, 0.05f,
                                  true, false);
    scene.Seconds(0.5f);
    EXPECT_GT(scene.game->liveSparkleCount(), 0) << "a trail behind the coin in flight";
    // Two seconds in, the coin has been down for about one, long enough for its last sparkles to
    // run out.
    scene.Seconds(1.5f);
    EXPECT_EQ(scene.game->liveSparkleCount(), 0) << "each one gone after its moment";
}

// A gift's hundred coins at once: the flight makes no scene object, and its sparkles stay within one ring.
TEST(GameCoins, AHundredCoinsFlyWithoutASceneObjectEachAndWithinOneRingOfSparkles) {
    GameScene scene;
    scene.UntilInGameplay();
    engine::Random::Seed(11);
    std::vector<DestroyAfterTime*> timed;
    // The scene may hold timed objects of its own, so the count is compared before and after.
    scene.engine.CurrentScene().FindComponents(timed);
    const size_t timersBefore = timed.size();
    scene.game->AddCollectedCoins(1, kSlab, engine::math::Identity(), Coin::Destination::CoinCounter_MainMenu, 100,
                                  0.005f, true, false);
    size_t ring = 0;
    int32_t mostLive = 0;
    for (int frame = 0; frame < 60; ++frame) {
        scene.Frames(1);
        // The ring is empty until sparkles are first needed. From then on its size must not
        // change, however many coins are in the air.
        if (ring == 0) ring = scene.game->sparkles().size();
        EXPECT_EQ(scene.game->sparkles().size(), ring) << frame;
        mostLive = std::max(mostLive, scene.game->liveSparkleCount());
    }
    EXPECT_GT(mostLive, 0);
    EXPECT_LE(static_cast<size_t>(mostLive), ring);
    EXPECT_LE(ring, 64u) << "each sparkle is a draw";
    // Emptied so that the count is right whether or not FindComponents adds to what the vector
    // holds.
    timed.clear();
    scene.engine.CurrentScene().FindComponents(timed);
    EXPECT_EQ(timed.size(), timersBefore) << "no sparkle object was made";
}
