// Falling over: who may fall, what replaces what, and what the fall leaves loose.
#include <gtest/gtest.h>

#include "figure_fixture.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/crack.h"
#include "gameplay/movement_properties.h"

using gameplay::BiPed;
using gameplay_test::FigureFixture;
using Death = gameplay::BiPed::DeathType;

namespace {

class Deaths : public FigureFixture {};

TEST_F(Deaths, AFigureFallsOnceAndOnlyAMenuChangeLaysItDownAgain) {
    const struct {
        Death first, second;
        bool secondFalls;
        Death after;
    } cases[] = {
        {Death::Crack, Death::Stretch, false, Death::Crack},
        {Death::Crack, Death::MenuSwap, true, Death::MenuSwap},
        {Death::MenuSwap, Death::MenuSwap, false, Death::MenuSwap},
        {Death::Stretch, Death::Crack, false, Death::Stretch},
    };
    for (const auto& [first, second, secondFalls, after] : cases) {
        Rebuild({kBehind, 1.2f, 1.3f});
        EXPECT_TRUE(legs().FallOver(first, nullptr));
        EXPECT_EQ(legs().FallOver(second, nullptr), secondFalls);
        EXPECT_EQ(legs().deathType(), after);
    }
}

TEST_F(Deaths, AnInvincibleFigureOnlyFallsForAMenu) {
    game->movementProperties.isInvincible = true;
    EXPECT_FALSE(legs().FallOver(Death::Crack, nullptr));
    EXPECT_FALSE(legs().hasFallenOver());
    EXPECT_TRUE(legs().FallOver(Death::MenuSwap, nullptr));
}

TEST_F(Deaths, TheFallLetsTheFeetLooseAndKeepsTheCorpse) {
    Run(true, 8);
    gameplay::Foot* current = legs().currentFoot();
    EXPECT_TRUE(legs().FallOver(Death::Stretch, nullptr));
    EXPECT_EQ(legs().footThatCausedDeath(), current) << "the current foot by default";
    EXPECT_EQ(current->bodyContainer.massScale, 5.0f) << "the stretched foot is heavy";
    for (auto& f : legs().feet()) EXPECT_FALSE(f->isAttachedToGround());
    EXPECT_EQ(BiPed::Instance(), &legs()) << "the corpse is the player's figure until the next run";
    EXPECT_EQ(BiPed::ActiveDeadInstance(), &legs());
    EXPECT_EQ(game->DeathsThisRun(), 1);
    EXPECT_EQ(figure->body().ForearmL->massScale, 0.5f) << "arms go light";
}

TEST_F(Deaths, AFootInAJointMarksTheJointAndStaysStuckForAMoment) {
    gameplay::Crack& joint = lane->CrackAt(kFirstJointAhead);
    gameplay::Foot& f = foot(0);
    legs().FootTouchedCrack(f, joint);
    EXPECT_EQ(legs().deathType(), Death::Crack);
    EXPECT_EQ(legs().killedByCrack, &joint);
    EXPECT_EQ(joint.stepCount, -1);
    EXPECT_EQ(f.bodyContainer.massScale, 30.0f);
}

}  // namespace
