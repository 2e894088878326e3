/*
 * Checks which window size the screen settings give for a requested one, by setting the allowed
 * orientations and comparing the result for each case.
 */
#include "engine/platform/screen.h"
#include "engine/platform/platform_test_support.h"

#include <gtest/gtest.h>

using engine::Screen;
using engine::ScreenOrientations;

namespace {

TEST(Screen, AWindowOfAShapeTheGameRulesOutIsTurnedAQuarter) {
    // The setting is shared by the whole process, so it is put back even if a check fails.
    platform_testing::KeepScreenOrientations keep;
    ScreenOrientations portraitOnly, landscapeOnly, upsideDownOnly, none;
    portraitOnly.landscapeLeft = portraitOnly.landscapeRight = false;
    landscapeOnly.portrait = landscapeOnly.portraitUpsideDown = false;
    // Starts from portrait only and then drops upright portrait, leaving upside down as the one
    // way allowed.
    upsideDownOnly = portraitOnly;
    upsideDownOnly.portrait = false;
    none.portrait = none.portraitUpsideDown = none.landscapeLeft = none.landscapeRight = false;
    const struct {
        ScreenOrientations allowed;
        int width, height;
        std::pair<int, int> fitting;
    } cases[] = {
        {ScreenOrientations{}, 960, 540, {960, 540}},
        {portraitOnly, 960, 540, {540, 960}},
        {portraitOnly, 540, 960, {540, 960}},
        {upsideDownOnly, 960, 540, {540, 960}},
        {landscapeOnly, 540, 960, {960, 540}},
        {portraitOnly, 700, 700, {700, 700}},
        {none, 960, 540, {960, 540}},  // Nothing allowed at all: leave the window be.
    };
    // Turning swaps the sides, 960x540 to 540x960; a 700x700 square fits either way.
    for (const auto& c : cases) {
        Screen::SetAutorotation(c.allowed);
        EXPECT_EQ(Screen::FittingSize(c.width, c.height), c.fitting) << c.width << "x" << c.height;
    }
}

}  // namespace
