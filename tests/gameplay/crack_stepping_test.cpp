// The step rules: chains of slabs build combos that pay in groups of three, the joints that kill and the ones that
// spare, coins, and whose landings count for the player.
#include <gtest/gtest.h>

#include "engine/particles/particle_system.h"
#include "engine/scene/scene.h"

#include <climits>

#include "figure_fixture.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/crack.h"
#include "gameplay/score.h"
#include "publisher/vanto_loyalty.h"
#include "ui/text/font_renderer.h"

using gameplay::BiPed;
using gameplay::Crack;
using gameplay_test::FigureFixture;
using Half = Crack::HalfPaverType;

namespace {

// Drives the step rules by hand: Land reports a landing straight to the lane, so nothing has to
// walk and a test picks the slabs and their order. Tests may change the four saved world settings
// freely.
class CrackStepping : public FigureFixture {
protected:
    void SetUp() override {
        FigureFixture::SetUp();
        world = World::Instance();
        ASSERT_NE(world, nullptr);
        // Filled by position, so this list and the members of saved have to keep the same order.
        saved = {world->scoreType, world->comboType, world->scoreStartDistance, world->everIncreasingCheckpointSize};
        world->scoreStartDistance = INT_MIN;  // Every slab of the test lane scores.
        Rebuild(std::vector<float>(14, 1.2f));
        // Comes last, so that the tests, which compare with absolute scores, count from 0.
        score().ResetScore();
    }
    // GoogleTest also runs this when an ASSERT has ended the test body early, so the four settings
    // do not leak into the next test. Anything else a test changes, such as characterType, is not
    // covered here.
    void TearDown() override {
        world->scoreType = saved.scoreType;
        world->comboType = saved.comboType;
        world->scoreStartDistance = saved.scoreStartDistance;
        world->everIncreasingCheckpointSize = saved.everIncreasingCheckpointSize;
    }
    gameplay::Score& score() { return *gameplay::Score::Instance(); }
    Crack& slab(size_t i) { return lane->CrackAt(i); }
    // A clean landing on slab i, the feet taking turns.
    void Land(size_t i) { lane->SteppedInBetween(slab(i), foot(static_cast<int>(i % 2))); }

    World* world = nullptr;
    struct {
        World::ScoreType scoreType;
        World::ComboType comboType;
        int32_t scoreStartDistance;
        bool everIncreasingCheckpointSize;
    } saved{};
};

// A slab's number is its place in the chain less two, and 0 for the first two. A landing pays 1,
// and where the number is a multiple of three, a third of it on top. Slab 5 has number 3 and pays
// 1 + 1; slab 8 has number 6 and pays 1 + 2, which brings the score to 11.
TEST_F(CrackStepping, EveryThirdSlabOfAChainPaysAGroupAndCashesItIn) {
    const struct {
        int number, points;
        int32_t scoreAfter;
    } slabs[] = {
        {0, 1, 1}, {0, 1, 2}, {1, 1, 3}, {2, 1, 4}, {3, 2, 6}, {4, 1, 7}, {5, 1, 8}, {6, 3, 11},
    };
    for (size_t i = 0; i < std::size(slabs); ++i) {
        Land(i + 1);
        EXPECT_EQ(slab(i + 1).currentComboNumber(), slabs[i].number) << "slab " << i + 1;
        EXPECT_EQ(slab(i + 1).currentPointsValueNumber(), slabs[i].points) << "slab " << i + 1;
        EXPECT_EQ(score().score(), slabs[i].scoreAfter) << "slab " << i + 1;
    }
    // Slabs 1 and 2 carry number 0, yet they are cashed in with the first group.
    for (size_t i = 1; i <= 8; ++i) EXPECT_GT(slab(i).cashInAtTime, 0.0f) << "slab " << i << " was paid for";
    EXPECT_EQ(slab(1).comboIndexOnStep, slab(8).comboIndexOnStep) << "one chain";
    EXPECT_EQ(score().comboTexts().size(), 2u);
    EXPECT_EQ(legs().lastCrackSteppedOver, &slab(8));
}

TEST_F(CrackStepping, ANextSlabNotYetSteppedOnShowsTheNumberItWillHave) {
    for (size_t i = 1; i <= 3; ++i) Land(i);
    // Slab 4 takes its number from slab 3, which is third in the chain and has number 1, so it
    // shows 2 before anyone lands on it.
    EXPECT_EQ(slab(4).currentComboNumber(), 2);
    EXPECT_EQ(slab(6).currentComboNumber(), 0) << "its slab before is untouched";
}

TEST_F(CrackStepping, ASecondLandingOrASkippedSlabStartsANewChain) {
    Land(1);
    Land(2);
    // The repeat breaks the chain for both slabs and does not begin a new one itself: slab 3,
    // though next in line, counts 1 and not 2.
    Land(2);
    EXPECT_GT(slab(2).loseComboAtTime, 0.0f) << "the chain broke";
    EXPECT_GT(slab(1).loseComboAtTime, 0.0f);
    Land(3);
    EXPECT_EQ(slab(3).comboCountOnStep, 1);
    EXPECT_NE(slab(3).comboIndexOnStep, slab(1).comboIndexOnStep);
    Land(5);  // slab 4 skipped
    EXPECT_EQ(slab(5).comboCountOnStep, 1);
    EXPECT_EQ(legs().deathType(), BiPed::DeathType::NotDead) << "only the ever-growing worlds punish a skip";
}

// Where every stretch is one slab longer than the last, every slab must be stepped on: a landing past an untouched
// slab ends the run, and says so. It is no slip on ice: the foot is not thrown and no slip is counted.
TEST_F(CrackStepping, WhereTheStretchesGrowASkippedSlabEndsTheRunAsOne) {
    world->everIncreasingCheckpointSize = true;
    InventoryItem* skips = Inventory::Instance().GetItem("DeathCount_SkippedSlab", 0);
    // The counters are kept outside the scene's figure and lane, so the test checks the change and
    // not the total.
    int32_t skipsBefore = skips->Value();
    int slipsBefore = VantoLoyalty::slipped;
    Land(1);
    Land(2);
    ASSERT_FALSE(legs().hasFallenOver()) << "every slab so far";
    Land(4);  // slab 3 skipped
    EXPECT_EQ(legs().deathType(), BiPed::DeathType::SkippedSlab);
    EXPECT_EQ(legs().killedByCrack, &slab(4));
    EXPECT_EQ(foot(0).bodyContainer.afterDeathAccelerationDirection, engine::Vec3(0.0f)) << "not thrown as on ice";
    EXPECT_EQ(VantoLoyalty::slipped, slipsBefore);
    EXPECT_EQ(skips->Value(), skipsBefore + 1);
    engine::SceneObject* banner = engine.CurrentScene().Find("Banners/YouDied");
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->ActiveInHierarchy());
    FontRenderer* text = banner->GetComponentInChildren<FontRenderer>(true);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->translationKey.Key(), "SkippedSlab") << "the banner names the rule";
}

TEST_F(CrackStepping, LosingTheComboBreaksTheOutlinesFromTheNewestBackwards) {
    for (size_t i = 1; i <= 4; ++i) Land(i);
    legs().LoseCombo();
    // The break runs back along the chain with gaps that shrink by a quarter: 0.1, 0.075, 0.05625.
    // With the newest slab at t, the oldest of the four goes at t + 0.23125.
    float t = slab(4).loseComboAtTime;
    EXPECT_GT(t, 0.0f);
    EXPECT_NEAR(slab(3).loseComboAtTime, t + 0.1f, 1e-4f);
    EXPECT_NEAR(slab(2).loseComboAtTime, t + 0.1f + 0.075f, 1e-4f);
    EXPECT_NEAR(slab(1).loseComboAtTime, t + 0.1f + 0.075f + 0.05625f, 1e-4f);
}

TEST_F(CrackStepping, ASpeedUpWorldWalksFasterForEachGroupInsteadOfScoring) {
    // Groups still close at slabs 5 and 8, but each multiplies the speed by 1.07 and pays nothing
    // extra: five landings give 5 points, where a scoring world gives 6. After the second group
    // the factor is 1.1449, and losing the combo drops it to 1 at once.
    world->comboType = World::ComboType::SPEEDUP;
    for (size_t i = 1; i <= 5; ++i) Land(i);
    EXPECT_NEAR(legs().currentSpeedMultiplier, 1.07f, 1e-5f);
    EXPECT_EQ(score().score(), 5) << "steps only";
    for (size_t i = 6; i <= 8; ++i) Land(i);
    EXPECT_NEAR(legs().currentSpeedMultiplier, 1.07f * 1.07f, 1e-5f);
    legs().LoseCombo();
    EXPECT_EQ(legs().currentSpeedMultiplier, 1.0f);
}

TEST_F(CrackStepping, NoPointsForPresentWorldsTheFallenOrTheLaneEnd) {
    world->scoreType = World::ScoreType::COLLECTED;
    Land(1);
    EXPECT_EQ(score().score(), 0) << "presents count apart";
    world->scoreType = World::ScoreType::PAVER;
    Land(lane->CrackCount() - 1);
    EXPECT_EQ(score().score(), 0) << "the last slab of a lane";
    // The fall comes last, as nothing in this test sets the figure up again. Slab 3 is an ordinary
    // slab, so only the fall withholds its point.
    legs().FallOver(BiPed::DeathType::Stretch, nullptr);
    Land(3);
    EXPECT_EQ(score().score(), 0) << "fallen";
}

TEST_F(CrackStepping, AFilledJointWithAnOpenHalfOnlyBitesTheFootOnThatSide) {
    const struct {
        Half open;
        int foot;
        bool dies;
    } cases[] = {
        {Half::NONE, 0, false}, {Half::LEFT, 1, true},   {Half::LEFT, 0, false},
        {Half::RIGHT, 0, true}, {Half::RIGHT, 1, false},
    };
    for (const auto& [open, f, dies] : cases) {
        // A fall in one row would still show in the next, so the lane is built anew and the joint
        // fetched after that.
        Rebuild(std::vector<float>(6, 1.2f));
        ASSERT_TRUE(foot(1).IsLeft());
        Crack& joint = slab(kFirstJointAhead);
        joint.crackType = Crack::CrackType::FILLED;
        joint.snowType = open;
        // SteppedOn reports a foot on the joint itself, where Land would report a clean step on
        // the slab.
        lane->SteppedOn(joint, foot(f));
        EXPECT_EQ(legs().hasFallenOver(), dies) << static_cast<int>(open) << " foot " << f;
    }
}

TEST_F(CrackStepping, AnIcePatchThrowsTheFootOnItsSide) {
    slab(2).snowType = Half::LEFT;
    Land(3);  // the right foot
    EXPECT_FALSE(legs().hasFallenOver());
    // Land(2) would bring down foot 0, so the left foot is named outright for the ice on the left
    // half.
    lane->SteppedInBetween(slab(2), foot(1));
    EXPECT_EQ(legs().deathType(), BiPed::DeathType::Ice);
}

TEST_F(CrackStepping, ACoinBagPaysSixAndAPlainCoinOne) {
    InventoryItem* coins = Inventory::Instance().Coins;
    slab(1).hasCoin = true;
    slab(2).hasCoin = slab(2).isCoinBag = true;
    int32_t before = coins->Value();
    Land(1);
    EXPECT_EQ(coins->Value(), before + 1);
    // The bag's 6 come on top of the plain coin's 1, hence 7. Taking it clears hasCoin, so the
    // repeat landing finds nothing.
    Land(2);
    EXPECT_EQ(coins->Value(), before + 7);
    EXPECT_FALSE(slab(2).hasCoin);
    Land(2);
    EXPECT_EQ(coins->Value(), before + 7) << "a coin is taken once";
}

TEST_F(CrackStepping, AnotherWalkersLandingsNeitherScoreNorMoveThePlayersBest) {
    // Set before the first landing: the same eight landings score 11 for the main player.
    legs().characterType = gameplay::CharacterType::ChallengeOpponent;
    InventoryItem* best = world->DistanceReached;
    int32_t before = best->Value();
    for (size_t i = 1; i <= 8; ++i) Land(i);
    EXPECT_EQ(score().score(), 0);
    EXPECT_EQ(best->Value(), before);
    EXPECT_EQ(legs().CurrentDistanceReached(), slab(8).DistanceReachedForCrack()) << "it keeps its own distance";
    legs().characterType = gameplay::CharacterType::MainPlayer;
}

TEST_F(CrackStepping, ThePlayersLandingsRaiseTheSavedDistance) {
    InventoryItem* best = world->DistanceReached;
    best->SetValue(0);
    Land(1);
    Land(2);
    // Counting from 0, a slab whose distance lies below 0 has to leave the saved value alone,
    // hence the max.
    EXPECT_EQ(best->Value(), std::max(0, slab(2).DistanceReachedForCrack()));
}

TEST_F(CrackStepping, ATimedSlabCollapsesOnceTheTimeAfterItsFirstLanding) {
    slab(2).timedPaverIndex = 0;
    Land(2);
    float at = slab(2).collapsePaverAtTime;
    EXPECT_NEAR(at, engine::Time::time + GlobalReferences::Instance()->timedPaverTimeToCollapse, 1e-4f);
    // Lets the clock move on; a timer restarted at the same moment would give the same collapse
    // time and go unnoticed.
    Run(false, 5);
    Land(2);
    EXPECT_EQ(slab(2).collapsePaverAtTime, at) << "a second landing does not restart the timer";
}

TEST_F(CrackStepping, ATntBlastWaitsForTheDeathSlowDownToEnd) {
    Crack& tnt = slab(kFirstJointAhead);
    tnt.crackType = Crack::CrackType::EXPLOSIVE;
    legs().FallOver(BiPed::DeathType::Stretch, nullptr);
    ASSERT_TRUE(game->isDoingDeathSlowdown());
    tnt.Explode();
    int slowSteps = 0;
    // The bound keeps a blast that does not come from hanging the test; the expectation after the
    // loop then reports it.
    for (int i = 0; i < 600 && !tnt.hasSpawnedExplosionParticle; ++i) {
        if (game->isDoingDeathSlowdown()) ++slowSteps;
        EXPECT_FALSE(tnt.hasSpawnedExplosionParticle && game->isDoingDeathSlowdown());
        Step(false);
        tnt.UpdateExplosion();
    }
    EXPECT_TRUE(tnt.hasSpawnedExplosionParticle) << "it goes off in the end";
    EXPECT_FALSE(game->isDoingDeathSlowdown());
    // At 60 steps a second the fuse is 30 steps long, so more slow steps than that without a blast
    // show that it was held.
    EXPECT_GT(slowSteps, 30) << "the fuse of half a second was held back";
}

TEST_F(CrackStepping, PresentsTakenInTurnCompleteTheStretchsPresentCombo) {
    world->scoreType = World::ScoreType::COLLECTED;
    using State = Crack::CollectComboState;
    // Slabs 3 and 5 take the left foot, slab 4 the right: each present lies on its foot's side.
    slab(3).presentType = slab(5).presentType = Half::LEFT;
    slab(4).presentType = Half::RIGHT;
    // Slab 2 holds no present, and landing on it neither counts nor spoils the combo. The three
    // presents after it score 3 and finish one present combo.
    for (size_t i = 2; i <= 5; ++i) Land(i);
    EXPECT_EQ(slab(3).collectedComboState, State::FIRST);
    EXPECT_EQ(slab(4).collectedComboState, State::MID);
    EXPECT_EQ(slab(5).collectedComboState, State::LAST);
    EXPECT_EQ(lane->lastCollectedComboNumber, 1);
    EXPECT_EQ(score().collectedScore(), 3);
    EXPECT_EQ(score().score(), 0) << "presents are paid at the checkpoint, not as points";
}

TEST_F(CrackStepping, ATakenPresentsConfettiWearsTheColourOfThePresentComboItBuilds) {
    world->scoreType = World::ScoreType::COLLECTED;
    // With two present combos behind it, the present on slab 3 belongs to the third, so the colour
    // is looked up for 3 x 3 = 9.
    lane->lastCollectedComboNumber = 2;
    slab(3).presentType = Half::LEFT;
    Land(2);
    Land(3);
    engine::SceneObject* burst = engine.CurrentScene().Find("PresentCollect");
    ASSERT_NE(burst, nullptr);
    auto* confetti = burst->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(confetti, nullptr);
    engine::Color expected = game->GetColorForCombo(3 * 3);  // the third present combo, not yet complete
    EXPECT_EQ(confetti->Colour(), expected);
}

TEST_F(CrackStepping, AMissedPresentFailsTheStretch) {
    world->scoreType = World::ScoreType::COLLECTED;
    lane->lastCollectedComboNumber = 2;
    slab(3).presentType = slab(5).presentType = Half::LEFT;
    slab(4).presentType = Half::LEFT;  // on the left, but the right foot lands here
    // Slab 3's present was taken before the miss and is marked as failed all the same. The count
    // of present combos falls from 2 to 0, but the presents on slabs 3 and 5 still score, hence 2.
    for (size_t i = 2; i <= 5; ++i) Land(i);
    EXPECT_LT(slab(4).presentCollectedAtTime, 0.0f) << "missed";
    EXPECT_TRUE(slab(3).collectedComboFailed);
    EXPECT_TRUE(slab(4).collectedComboFailed);
    EXPECT_EQ(lane->lastCollectedComboNumber, 0);
    EXPECT_EQ(score().collectedScore(), 2);
}

}  // namespace
