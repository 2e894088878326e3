// The small rules the menus are laid out and animated by: canvases fitted to the screen, anchors chosen by aspect,
// screen-change callbacks, the counter's spring and width, and the death banner's choice of words.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "presentation/camera/position_in_front_of_camera.h"
#include "ui/screen_change_reciever.h"
#include "ui/screen_fit.h"
#include "ui/text/numeric_counter.h"
#include "ui/text/translations.h"
#include "ui/you_died_animator.h"

TEST(ScreenFit, TheCanvasShortSideIsTheBaseSizeAndTheLongOneFollowsTheScreen) {
    const struct {
        float aspect;
        // The shorter side stays 10: at aspect 2 the width is 10 x 2 = 20, and at 0.5625 the
        // height is 10 / 0.5625 = 17.7778.
        engine::Vec2 size;
    } cases[] = {{2.0f, {20.0f, 10.0f}}, {0.5625f, {10.0f, 17.7778f}}, {1.0f, {10.0f, 10.0f}}};
    for (const auto& [aspect, size] : cases) {
        engine::Vec2 got = SizeCanvasToAspectRatio::SizeFor(aspect, 10.0f);
        EXPECT_NEAR(got.x, size.x, 1e-3f) << aspect;
        EXPECT_NEAR(got.y, size.y, 1e-3f) << aspect;
    }
}

TEST(ScreenFit, AnAnchorTakesTheLastPlacementWhoseAspectItReaches) {
    CanvasAnchor anchor;
    // This fallback applies when the aspect reaches none of the minimums below.
    anchor.placement.anchor = {0.5f, 0.1f};
    for (float minimum : {0.5f, 0.6f, 0.7f}) {
        CanvasAnchor::Placement p;
        p.minAspectRatio = minimum;
        // The anchor repeats its own minimum, so the result tells which placement was chosen.
        p.anchor = {minimum, minimum};
        anchor.byAspect.push_back(p);
    }
    // 0.65 reaches 0.5 and 0.6 but not 0.7, so 0.6 wins. Exactly 0.5 counts as reached, while 0.4
    // reaches nothing and gets the fallback's 0.1.
    const struct { float aspect, chosen; } cases[] = {{0.65f, 0.6f}, {0.75f, 0.7f}, {0.5f, 0.5f}, {0.4f, 0.1f}};
    for (const auto& [aspect, chosen] : cases) EXPECT_EQ(anchor.PlacementFor(aspect).anchor.y, chosen) << aspect;
}

TEST(ScreenFit, ALandscapeScreenKeepsScreenFractionsToItsMiddleSquare) {
    const struct {
        float offsetZ, aspect, screenX;
    } cases[] = {
        {-1.0f, 2.0f, 0.25f}, {0.0f, 2.0f, 0.5f}, {1.0f, 2.0f, 0.75f}, {-1.0f, 0.5f, 0.0f}, {1.0f, 0.5f, 1.0f}};
    for (const auto& [z, aspect, x] : cases) {
        // Offsets from -1 to 1 become fractions from 0 to 1 first. At aspect 2 the middle square
        // covers half the width, so 0 maps to 0.25 and 1 to 0.75; at 0.5 the fraction is
        // unchanged.
        engine::Vec2 f = PositionInFrontOfCamera::ConfineToSquare({(z + 1.0f) * 0.5f, 0.5f}, aspect, false);
        EXPECT_NEAR(f.x, x, 1e-6f) << z << " at " << aspect;
    }
}

TEST(ScreenChange, EveryReceiverHearsAChangeOnceEvenWhenOneLeavesDuringTheWalk) {
    // Registration order matters: the walk runs from c back to a, so b removes both itself and the
    // receiver due next.
    ScreenChangeReciever a, b, c;
    std::vector<char> heard;
    a.Register([&] { heard.push_back('a'); });
    b.Register([&] {
        heard.push_back('b');
        // Leaving, and taking the next one along, in the middle of the walk.
        b.UnRegister();
        a.UnRegister();
    });
    c.Register([&] { heard.push_back('c'); });
    EXPECT_TRUE(ScreenChangeReciever::Update(640, 480));
    EXPECT_EQ(heard, (std::vector<char>{'c', 'b'}));  // Newest first; a left before its turn.
    heard.clear();
    // An unchanged size reports false and calls nobody; a stray call would show up in the list
    // checked after the next update.
    EXPECT_FALSE(ScreenChangeReciever::Update(640, 480));
    EXPECT_TRUE(ScreenChangeReciever::Update(480, 640));
    EXPECT_EQ(heard, (std::vector<char>{'c'}));
    EXPECT_FALSE(b.IsRegistered());
}

TEST(NumericCounter, TheSpringEasesToItsTargetWithoutPassingIt) {
    float value = 0.0f, velocity = 0.0f, most = 0.0f;
    // At 15 a second, 100 takes about 6.7 seconds; 600 frames are ten, which leaves time to
    // settle.
    for (int frame = 0; frame < 600; ++frame) {
        // The velocity is passed by reference and carries the spring's state from one frame to the
        // next.
        value = NumericCounter::SmoothDamp(value, 100.0f, velocity, 0.1f, 15.0f, 1.0f / 60.0f);
        // The highest value of any frame is kept, since an overshoot could be gone again by the
        // end.
        most = std::max(most, value);
        if (frame == 59) {
            // At most 15 a second, running one smoothing time behind.
            EXPECT_NEAR(value, 15.0f * (1.0f - 0.1f), 0.1f);
        }
    }
    EXPECT_LE(most, 100.0f);
    EXPECT_NEAR(value, 100.0f, 1e-3f);
}

TEST(DeathBanner, ThePhraseIsNeverTheSameTwiceAndANewBestWins) {
    auto table = engine::MakeAsset<Translations>();
    table->languages.resize(1);
    table->languages[0].name = "English";
    for (const char* key : {"DeathPhrase_A", "Unrelated", "DeathPhrase_B", "DeathPhrase_C"}) {
        // Keys and strings are added in step, because a phrase is found by its key's index.
        table->translationKeys.push_back(key);
        table->languages[0].strings.push_back(std::string("text of ") + key);
    }
    table->NormaliseLanguages();
    Translations::SetInstance(table.get());
    Translations::SetLanguageSetting([] { return 0; }, [](int) {});
    // The last key is static, so a choice made earlier in the process could otherwise influence
    // the first one here.
    YouDiedAnimator::lastChosenKey.clear();
    std::string last;
    for (int death = 0; death < 30; ++death) {
        std::string key = YouDiedAnimator::ChooseKey(false, false, -1);
        EXPECT_TRUE(key.starts_with("DeathPhrase")) << key;
        EXPECT_NE(key, last);
        last = key;
    }
    // The index counts only the death phrases: A is 0, B is 1 and C is 2, with the unrelated key
    // skipped.
    EXPECT_EQ(YouDiedAnimator::ChooseKey(false, false, 1), "DeathPhrase_B");
    EXPECT_EQ(YouDiedAnimator::ChooseKey(false, false, 7), "DeathPhrase_C");  // Past the end: the last one.
    // With both flags set the new best comes first; the race finish is chosen only without it.
    // Neither key is in the table, so these choices do not depend on its phrases.
    EXPECT_EQ(YouDiedAnimator::ChooseKey(true, true, -1), "NewBest");
    EXPECT_EQ(YouDiedAnimator::ChooseKey(false, true, -1), "RaceModeFinish");
    // The static pointer must not outlast the table, which this test owns.
    Translations::SetInstance(nullptr);
    Translations::SetLanguageSetting(nullptr, nullptr);
}
