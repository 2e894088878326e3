#include "app/game_loop.h"

#include <gtest/gtest.h>

TEST(GameLoop, PacesToTheGamesRateOnlyBelowTheScreensOwn) {
    const struct {
        int target;
        bool vsync;
        int paced;
    } cases[] = {
        {0, true, 0},      // nothing asked: the screen's vsync sets the pace
        {0, false, 60},    // without vsync the loop keeps to a phone screen's rate
        {30, true, 30},    // a lower rate is kept even with vsync
        {30, false, 30},   //
        {60, true, 0},     // the screen's own rate is vsync's job
        {120, false, 60},  // faster than the screen cannot be had
        {-5, false, 60},
    };
    for (const auto& [target, vsync, paced] : cases)
        EXPECT_EQ(app::PacedFrameRate(target, vsync), paced) << target << (vsync ? " with" : " without") << " vsync";
}
