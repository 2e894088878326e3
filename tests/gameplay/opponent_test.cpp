// The race's opponent on a lane of its own: what its landings pay the player (nothing), how its falls mend, and what
// a replaying opponent may not do.
#include <gtest/gtest.h>

#include "figure_fixture.h"
#include "foundation/inventory.h"
#include "foundation/outcomes.h"
#include "foundation/saved_items.h"
#include "game/world/world.h"
#include "gameplay/crack.h"
#include "gameplay/input_recording.h"
#include "gameplay/score.h"
#include "gameplay/step_outcomes.h"
#include "level/careful_walker.h"

using gameplay::BiPed;
using gameplay_test::FigureFixture;

namespace {

// Puts an opponent-type figure on a lane flagged as its own and walks it through autoInputHeld, so
// the player's button is never pressed. The walk is judged by what reaches shared state: the
// world's distance, the coins and the outcome events. With isControlledByAI on, a careful walker's
// choices drive it; the last test turns that off to get the replaying kind. Tests that switch to
// the race track set the city again as their last act.
class Opponent : public FigureFixture {
protected:
    void SetUp() override {
        figureType = gameplay::CharacterType::ChallengeOpponent;
        FigureFixture::SetUp();
        lane->isForOpponent = 1;
        lane->allowCoins = false;
        legs().isControlledByAI = true;
    }
    // The opponent walks by its own button: the careful walker decides it.
    void Walk(int steps) {
        level::CarefulWalker walker(legs(), *lane);
        // The limit of 6000 ends a walk that never gets its steps, and a fall ends it early, so
        // callers check hasFallenOver afterwards.
        for (int i = 0; i < 6000 && walker.StepsTaken() < steps && !legs().hasFallenOver(); ++i) {
            legs().autoInputHeld = walker.Decide();
            Step(false);
        }
        // Lets go, so that steps run after the walk do not begin with the button still held.
        legs().autoInputHeld = false;
    }
};

TEST_F(Opponent, ItsLandingsPayThePlayerNothing) {
    game->SetCurrentWorldType(WorldType::RaceTrack);
    World* world = World::Instance();
    ASSERT_NE(world, nullptr);
    ASSERT_NE(world->DistanceReached, nullptr);
    world->DistanceReached->SetValue(0);
    if (world->MissionDistance) world->MissionDistance->SetValue(0);
    // One counter serves six kinds of event, so zero at the end rules them all out at once.
    int heard = 0;
    Outcomes& outcomes = game->outcomes();
    outcomes.Listen<gameplay::StepLanded>([&](const gameplay::StepLanded&) { ++heard; });
    outcomes.Listen<gameplay::SlabReached>([&](const gameplay::SlabReached&) { ++heard; });
    outcomes.Listen<gameplay::SlabClaimed>([&](const gameplay::SlabClaimed&) { ++heard; });
    outcomes.Listen<gameplay::StepScored>([&](const gameplay::StepScored&) { ++heard; });
    outcomes.Listen<gameplay::CoinTaken>([&](const gameplay::CoinTaken&) { ++heard; });
    outcomes.Listen<gameplay::PresentTaken>([&](const gameplay::PresentTaken&) { ++heard; });
    // A coin on every slab: an opponent takes none of them.
    for (gameplay::Crack* c = lane->First(); c; c = c->next()) c->hasCoin = true;
    int32_t coins = Inventory::Instance().Coins ? Inventory::Instance().Coins->Value() : 0;

    Walk(5);

    ASSERT_FALSE(legs().hasFallenOver());
    // Shows that the figure did get somewhere; without this the zeros below would prove nothing.
    EXPECT_GT(legs().CurrentDistanceReached(), 0) << "the opponent keeps a distance of its own";
    EXPECT_EQ(world->DistanceReached->Value(), 0);
    if (world->MissionDistance) {
        EXPECT_EQ(world->MissionDistance->Value(), 0);
    }
    EXPECT_EQ(heard, 0);
    if (Inventory::Instance().Coins) {
        EXPECT_EQ(Inventory::Instance().Coins->Value(), coins);
    }
    game->SetCurrentWorldType(WorldType::City);
}

TEST_F(Opponent, AFallOnTheRaceTrackMendsAfterASecondPastTheLastSlab) {
    game->SetCurrentWorldType(WorldType::RaceTrack);
    Walk(3);
    ASSERT_FALSE(legs().hasFallenOver());
    gameplay::Crack* last = legs().lastCrackSteppedOver;
    ASSERT_NE(last, nullptr);
    // With maxPos 4.0 and length 1.2 this is 5.2, and the back foot must then stand beyond 4.2.
    float farEnd = last->maxPos() + last->length;
    ASSERT_TRUE(legs().FallOver(BiPed::DeathType::Crack, nullptr));
    Run(false, 60);
    EXPECT_TRUE(legs().hasFallenOver()) << "a second on the ground first";
    // Still down after 60 steps, up after 62: the mending has to fall within these two.
    Run(false, 2);
    ASSERT_FALSE(legs().hasFallenOver());
    EXPECT_GT(legs().backFoot()->solePos().z, farEnd - 1.0f);
    // Its button is its own: no release is asked of it before the next press.
    EXPECT_FALSE(legs().needsToLetGoBeforeAllowingInput);
    Walk(2);
    EXPECT_FALSE(legs().hasFallenOver());
    game->SetCurrentWorldType(WorldType::City);
}

TEST_F(Opponent, AReplayingOpponentFallsOnlyWhereItsRunFellOrWhenAllowed) {
    // The same call that felled it under its own control is now refused, until the third argument
    // allows it.
    legs().isControlledByAI = false;
    EXPECT_FALSE(legs().FallOver(BiPed::DeathType::Crack, nullptr));
    EXPECT_FALSE(legs().hasFallenOver());
    EXPECT_TRUE(legs().FallOver(BiPed::DeathType::Stretch, nullptr, true));
}

}  // namespace
