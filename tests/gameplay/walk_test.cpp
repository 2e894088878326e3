// The careful walker on the real figure: it must walk far without falling, briskly, and with a body that stays in
// one piece and upright. These are measurements of the whole walk, physics included.
#include <gtest/gtest.h>

#include <random>

#include "engine/scene/scene.h"
#include "figure_fixture.h"
#include "gameplay/crack.h"
#include "level/careful_walker.h"

using gameplay::BiPed;
using gameplay::Foot;
using gameplay_test::FigureFixture;

namespace {

// Slabs of a street: 1.0 to 1.5 long.
std::vector<float> StreetSlabs(int count, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> length(1.0f, 1.5f);
    std::vector<float> slabs(static_cast<size_t>(count));
    for (float& s : slabs) s = length(random);
    slabs[0] = FigureFixture::kBehind;
    slabs[1] = 1.2f;  // The figure starts in the middle of the second.
    return slabs;
}

class Walk : public FigureFixture {
protected:
    void SetUp() override {}
};

class WalkOnStreets : public Walk, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(WalkOnStreets, ThreeHundredCarefulStepsStayInOnePieceAndUpright) {
    Build(StreetSlabs(360, GetParam()));
    level::CarefulWalker walker(legs(), *lane);
    float worstGap = 0.0f, worstTilt = 0.0f, longestStride = 0.0f;
    int firstLift = -1, physicsSteps = 0;
    while (walker.StepsTaken() < 300 && physicsSteps < 60 * 600 && !legs().hasFallenOver()) {
        Step(walker.Decide());
        ++physicsSteps;
        if (firstLift < 0 && legs().isFootInTheAir()) firstLift = physicsSteps;
        worstGap = std::max(worstGap, figure->WorstJointGap());
        worstTilt = std::max(worstTilt, figure->TorsoTilt());
        if (!legs().isFootInTheAir())
            longestStride = std::max(longestStride, std::abs(legs().differenceBetweenSoles()));
    }
    float seconds = static_cast<float>(physicsSteps - firstLift) * engine::Time::kPhysicsStep;
    float stepsPerSecond = static_cast<float>(walker.StepsTaken()) / seconds;
    RecordProperty("jointGap", std::to_string(worstGap));
    RecordProperty("torsoTilt", std::to_string(worstTilt));
    RecordProperty("stepsPerSecond", std::to_string(stepsPerSecond));
    RecordProperty("longestStride", std::to_string(longestStride));
    std::printf("walk: %d steps in %.1f s (%.2f a second), longest stride %.2f, jointGap %.4f, torsoTilt %.1f\n",
                walker.StepsTaken(), seconds, stepsPerSecond, longestStride, worstGap, worstTilt);
    EXPECT_FALSE(legs().hasFallenOver()) << static_cast<int>(legs().deathType());
    EXPECT_EQ(walker.StepsTaken(), 300);
    EXPECT_LE(worstGap, 0.05f);
    EXPECT_LE(worstTilt, 45.0f);
    EXPECT_GE(stepsPerSecond, 1.6f) << "a brisk walk is about two steps a second";
    EXPECT_GE(lane->CleanSteps(), 299);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WalkOnStreets, ::testing::Values(7u, 11u, 23u));

// A later course needs strides of 1.7 and more: the legs must reach them and the body hold together.
TEST_F(Walk, TheLongestSafeStridesHoldTogether) {
    // Long slabs, so that the middle of the next one is a long stride away.
    std::vector<float> slabs(30, 1.7f);
    slabs[0] = kBehind;
    slabs[1] = 1.2f;
    Build(slabs);
    level::CarefulWalker walker(legs(), *lane, 1.75f);
    float worstGap = 0.0f, worstTilt = 0.0f, longestStride = 0.0f;
    for (int i = 0; i < 60 * 60 && walker.StepsTaken() < 20 && !legs().hasFallenOver(); ++i) {
        Step(walker.Decide());
        worstGap = std::max(worstGap, figure->WorstJointGap());
        worstTilt = std::max(worstTilt, figure->TorsoTilt());
        if (!legs().isFootInTheAir())
            longestStride = std::max(longestStride, std::abs(legs().differenceBetweenSoles()));
    }
    std::printf("long strides: %d steps, longest %.2f, jointGap %.4f, torsoTilt %.1f\n", walker.StepsTaken(),
                longestStride, worstGap, worstTilt);
    EXPECT_FALSE(legs().hasFallenOver());
    EXPECT_EQ(walker.StepsTaken(), 20);
    EXPECT_GE(longestStride, 1.7f);
    EXPECT_LE(worstGap, 0.05f);
    EXPECT_LE(worstTilt, 45.0f);
}

TEST_F(Walk, AStumbleOntoAJointEndsInACrackWithTheFootStuckInIt) {
    Build(StreetSlabs(30, 3));
    level::CarefulWalker walker(legs(), *lane);
    for (int i = 0; i < 600 && walker.StepsTaken() < 2; ++i) Step(walker.Decide());
    walker.AimAtJoint(true);
    for (int i = 0; i < 600 && !legs().hasFallenOver(); ++i) Step(walker.Decide());
    ASSERT_EQ(legs().deathType(), BiPed::DeathType::Crack);
    ASSERT_NE(legs().killedByCrack, nullptr);
    const Foot& stuck = *legs().footThatCausedDeath();
    EXPECT_TRUE(legs().killedByCrack->IsOverlapping(stuck.solePos().z, stuck.footLength));
    EXPECT_EQ(legs().killedByCrack->stepCount, -1);
}

// A person can land the first step on the next slab with some slack in the timing of the release.
TEST_F(Walk, TheHoldTimesThatLandSafelySpanAtLeastFifteenHundredthsOfASecond) {
    constexpr int kFramesBeforeAPressCounts = 20;  // A new run ignores presses for its first 0.2 s.
    Build({kBehind, 1.2f, 1.25f, 1.4f, 1.3f});
    engine::Scene& scene = engine.CurrentScene();
    const gameplay::Crack& next = lane->CrackAt(kFirstJointAhead);
    int firstSafe = -1, lastSafe = -1;
    for (int hold = 1; hold <= 60; ++hold) {
        for (size_t i = 0; i < scene.Root().ChildCount(); ++i)
            if (scene.Root().Child(i).GetComponent<gameplay::FigureDriver>()) scene.Destroy(scene.Root().Child(i));
        Step(false);
        // Each try is a run of its own: a fall in the last one must not leave time slowed for this one.
        if (game->HasPlayerDied()) {
            game->ReloadScene();
            Run(false, kFramesBeforeAPressCounts);
            for (int i = 0; i < 600 && engine::Time::timeScale != 1.0f; ++i) Step(false);
        }
        auto f = std::make_unique<gameplay::Figure>(character, gameplay::CharacterType::MainPlayer);
        f->Create(scene, engine::Vec3(0.0f, Foot::kGroundHeight, 0.0f));
        f->legs().SetGround(lane.get());
        figure = f.get();
        scene.CreateObject("Figure").AddComponent<gameplay::FigureDriver>().SetFigure(std::move(f));
        Run(false, 2);
        Foot& lifted = *legs().currentFoot();
        Run(true, hold);
        for (int i = 0; i < 120 && !lifted.isAttachedToGround() && !legs().hasFallenOver(); ++i) Step(false);
        Run(false, 2);
        float sole = lifted.solePos().z;
        bool safe = !legs().hasFallenOver() && sole > next.maxPos() && sole < next.maxPos() + next.length;
        if (safe && firstSafe < 0) firstSafe = hold;
        if (safe && (lastSafe < 0 || lastSafe == hold - 1)) lastSafe = hold;
        if (!safe && lastSafe >= 0) break;
    }
    ASSERT_GE(firstSafe, 0) << "no hold lands on the next slab";
    float span = static_cast<float>(lastSafe - firstSafe + 1) * engine::Time::kPhysicsStep;
    RecordProperty("safeHoldSpan", std::to_string(span));
    std::printf("safe holds: %d to %d physics steps (%.3f s)\n", firstSafe, lastSafe, span);
    EXPECT_GE(span, 0.15f);
}

}  // namespace
