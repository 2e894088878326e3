/*
 * Checks the viewport test and the safe area and curve length helpers against fixed values.
 */
#include <gtest/gtest.h>

#include "foundation/utils_view.h"

TEST(UtilsView, AViewportPointOnTheLeftOrBottomEdgeIsOutsideAndOnTheRightOrTopInside) {
    // A z of 0 is refused just as a negative one is.
    const struct {
        engine::Vec3 viewport;
        bool inView;
    } cases[] = {
        {{0.5f, 0.5f, 3}, true},   {{0, 0.5f, 3}, false},    {{0.5f, 0, 3}, false},     {{1, 1, 3}, true},
        {{1.01f, 0.5f, 3}, false}, {{0.5f, 0.5f, 0}, false}, {{0.5f, 0.5f, -2}, false},
    };
    for (const auto& [viewport, inView] : cases)
        EXPECT_EQ(Utils::IsViewportPointInView(viewport), inView)
            << viewport.x << ", " << viewport.y << ", " << viewport.z;
}

TEST(UtilsView, TheSafeAreaAsFractionsOfTheScreen) {
    // Offsets and sizes are divided by the full screen: 68 / 2000 = 0.034 and 1864 / 2000 = 0.932.
    EXPECT_EQ(Utils::GetRelativeSafeArea({0, 68, 1000, 1864}, 1000, 2000), (Utils::Rect{0, 0.034f, 1, 0.932f}));
    // A curve without keys has no last key to take a time from.
    EXPECT_EQ(Utils::GetAnimationCurveLength(engine::Curve()), 0.0f);
    EXPECT_EQ(Utils::GetAnimationCurveLength(engine::Curve::Linear(0.5f, 0, 2.5f, 1)), 2.5f) << "the last key's time";
}
