// Whether a fall is offered a revive: a run long enough for the player's best, or the same joint three times.
#include <gtest/gtest.h>

#include "events/vanto_control.h"

TEST(ReviveRule, TheScoreAskedForFollowsTheBestScoresRange) {
    const std::array<int32_t, 8> builtIn{0, 50, 10, 50, 100, 20, 100, 30};
    // A second range ending at 20 with the third starting at 40 leaves a gap without any threshold.
    const std::array<int32_t, 8> gapped{0, 10, 10, 10, 20, 20, 40, 30};
    const struct {
        const std::array<int32_t, 8>& rule;
        int32_t best, threshold;
    } cases[] = {
        {builtIn, 0, 10},    {builtIn, 49, 10}, {builtIn, 50, 20}, {builtIn, 99, 20}, {builtIn, 100, 30},
        {builtIn, 5000, 30}, {gapped, 25, -1},  {gapped, 39, -1},  {gapped, 40, 30},
    };
    for (const auto& [rule, best, threshold] : cases)
        EXPECT_EQ(VantoControl::ReviveScoreThreshold(rule, best), threshold) << "best " << best;
}

TEST(ReviveRule, ThreeCrackDeathsInARowOnOneJointEarnARevive) {
    VantoControl control;
    control.vantoCurrentCrack = 7;
    EXPECT_FALSE(control.CountSameCrackDeath(true));
    EXPECT_FALSE(control.CountSameCrackDeath(false));  // A car does not break the count.
    EXPECT_FALSE(control.CountSameCrackDeath(true));
    EXPECT_TRUE(control.CountSameCrackDeath(true));
    EXPECT_EQ(control.vantoSameCrackDeadCount, 0);

    // Another joint first clears the old record; four deaths on it are needed, the first only clearing.
    EXPECT_FALSE(control.CountSameCrackDeath(true));
    control.vantoCurrentCrack = 9;
    bool answers[4];
    for (bool& a : answers) a = control.CountSameCrackDeath(true);
    EXPECT_FALSE(answers[0]);
    EXPECT_FALSE(answers[1]);
    EXPECT_FALSE(answers[2]);
    EXPECT_TRUE(answers[3]);
}

// Joints are told apart by their place in the lane, which names the same joint from one run to the next whatever
// slab object the pool gives it. A place of -1 is a place like any other, not the absence of a record.
TEST(ReviveRule, AJointAtPlaceMinusOneIsCountedLikeAnyOther) {
    VantoControl control;
    control.vantoCurrentCrack = -1;
    EXPECT_FALSE(control.CountSameCrackDeath(true));
    EXPECT_FALSE(control.CountSameCrackDeath(true));
    EXPECT_TRUE(control.CountSameCrackDeath(true)) << "the third fall into it";
    EXPECT_EQ(control.vantoSameCrackDeadCount, 0);
    control.vantoCurrentCrack = 4;
    EXPECT_FALSE(control.CountSameCrackDeath(true));
    EXPECT_FALSE(control.CountSameCrackDeath(true));
    EXPECT_TRUE(control.CountSameCrackDeath(true)) << "and a later joint needs its own three, no fewer";
}
