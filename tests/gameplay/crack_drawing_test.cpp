// How a slab's combo outline opens and closes, and how the killing joint blinks.
#include "gameplay/crack_drawing.h"

#include <gtest/gtest.h>

#include "../game/game_test_support.h"
#include "gameplay/crack.h"
#include "gameplay/ground.h"

using gameplay::Crack;
using gameplay::CrackDrawing;

namespace {

// Slabs 1 to 3 of one chain, each landed on a second after the one before: slab 3 has combo number 1.
struct Chain {
    std::unique_ptr<gameplay::Ground> lane = gameplay::Ground::MakeLane(0.0f, std::vector<float>(5, 1.0f), 0.1f);
    Crack& slab(size_t i) { return lane->CrackAt(i); }
    Chain() {
        for (size_t i = 1; i <= 3; ++i) {
            slab(i).stepCount = 1;
            slab(i).comboCountOnStep = static_cast<int32_t>(i);
            slab(i).comboIndexOnStep = 7;
            slab(i).firstSteppedOnAtTime = static_cast<float>(i);
        }
    }
};

TEST(CrackDrawing, TheOutlineGrowsInBehindALandingAndBreaksWhenTheComboIsLost) {
    Chain chain;
    Crack& third = chain.slab(3);
    const struct {
        float now, lostAt, amount;
    } cases[] = {
        {3.0f, 0.0f, -1.0f},   // just landed: nothing yet
        {3.05f, 0.0f, -0.5f},  // growing in along the slab
        {3.2f, 0.0f, 0.0f},    // fully shown
        {3.2f, 3.15f, 1.0f},   // lost 0.05 s ago... gone after 0.1 s
        {3.2f, 3.15f + 0.05f, 0.0f},
    };
    for (const auto& [now, lostAt, amount] : cases) {
        third.loseComboAtTime = lostAt;
        float expected = amount;
        if (lostAt > 0.0f) expected = std::clamp((now - lostAt) / 0.1f, 0.0f, 1.0f);
        EXPECT_NEAR(CrackDrawing::ShutterDoorTransitionAmount(third, now), expected, 1e-4f) << now << " " << lostAt;
    }
    EXPECT_EQ(CrackDrawing::ShutterDoorTransitionAmount(chain.slab(1), 3.2f), 1.0f) << "number 0 draws nothing";
}

TEST(CrackDrawing, APaidGroupClosesThenBlinksThreeTimesASecondAndIsGone) {
    Chain chain;
    Crack& third = chain.slab(3);
    third.cashInAtTime = 10.0f;
    const struct {
        float now, amount;
    } cases[] = {
        {10.05f, 0.0f},                 // closing over the group
        {10.2f, 0.0f},                  // shown
        {10.3f, 1.0f},                  // blinking: hidden while 3 x age has a fraction past a half
        {10.45f, 0.0f},                 // 3 x 0.45 = 1.35: shown
        {10.6f, 1.0f},  {11.1f, 1.0f},  // and gone after a second
    };
    for (const auto& [now, amount] : cases)
        EXPECT_NEAR(CrackDrawing::ShutterDoorTransitionAmount(third, now), amount, 1e-4f) << now;
}

TEST(CrackDrawing, TheKillingJointBlinksForThreeQuartersOfASecond) {
    const struct {
        float t;
        bool on;
    } cases[] = {{0.0f, true},  {0.1f, true},  {0.13f, false}, {0.26f, true},
                 {0.4f, false}, {0.55f, true}, {0.8f, false},  {-1.0f, false}};
    for (const auto& [t, on] : cases) EXPECT_EQ(CrackDrawing::FailFlashOn(t), on) << t;
}

// With a coffee every second chunk of ten, the run's first coffee waits two chunks past the start line.
TEST(CrackDrawing, ACoffeeIsOfferedOnlyOnTheEveryFewChunksGridFromTheStartLine) {
    const struct {
        int32_t every;
        float line;
        bool offered;
    } cases[] = {
        {2, 0.0f, false}, {2, 10.0f, false}, {2, 20.0f, true},  {2, 25.0f, true},  {2, 30.0f, false},
        {2, 40.0f, true}, {3, 30.0f, true},  {3, 40.0f, false}, {0, 20.0f, false},  // no coffee in a world without a
                                                                                    // grid
    };
    testing_support::GameScene scene(10, 30);
    World& city = scene.worlds[WorldType::City];
    auto lane = gameplay::Ground::MakeLane(0.0f, std::vector<float>(10, 5.0f), 0.0f);
    for (const auto& [every, line, offered] : cases) {
        city.chunksPerSpeedupTile = every;
        const Crack* slab = nullptr;
        for (size_t i = 0; i < lane->CrackCount(); ++i)
            if (lane->CrackAt(i).maxPos() == line) slab = &lane->CrackAt(i);
        ASSERT_NE(slab, nullptr) << line;
        EXPECT_EQ(CrackDrawing::OffersCoffee(*slab), offered) << every << " " << line;
    }
}

}  // namespace
