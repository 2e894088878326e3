// The developer's store pictures: the scale a size is taken at, and what a pass (or several at once) puts back.

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/graphics.h"
#include "engine/render/image.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "foundation/inventory.h"
#include "game/game.h"
#include "game/game_test_support.h"
#include "presentation/capture_frame.h"
#include "ui/text/translations.h"

namespace {

using testing_support::GameScene;

TEST(CaptureFrame, ASizeIsTakenAtThePowerOfTwoFractionThatFitsTheScreen) {
    const struct {
        int width, height, scale;
    } cases[] = {
        {540, 960, 1},    // the screen's own size
        {1080, 1920, 2},  // twice the screen both ways: half size, scaled back up
        {1081, 1921, 2},  // the division drops the remainder
        {2048, 2732, 4},  // a tablet on a phone's screen
        {960, 540, 2},    // the other way round: fits only at half
        {0, 960, 0},      // no size: nothing to take
    };
    for (const auto& c : cases)
        EXPECT_EQ(CaptureFrame::ScaleToFit(c.width, c.height, 540, 960), c.scale) << c.width << " x " << c.height;
    CaptureFrame frame;
    EXPECT_EQ(frame.FileName("43202", "Phone6.5", "German"), "ScreenGrab_43202_Phone6.5_German.png");
}

// The file has the size the store asks for, even where the size does not divide by the scale it was taken at: a
// 1290 x 2796 picture on a 540 x 960 screen is taken at a quarter, 322 x 699, and grown back to 1290, not 1288.
TEST(CaptureFrame, APictureIsWrittenAtExactlyTheSizeAsked) {
    const struct {
        int takenWidth, takenHeight, width, height;
    } cases[] = {
        {322, 699, 1290, 2796},  // Phone6.7 at a quarter
        {310, 672, 1242, 2688},  // Phone6.5 at a quarter
        {270, 480, 1080, 1920},  // a whole quarter: every pixel a 4 x 4 square
        {540, 960, 540, 960},    // the screen's own size, as it is
    };
    for (const auto& c : cases) {
        engine::Image taken(c.takenWidth, c.takenHeight);
        taken.Fill(engine::Color{0.0f, 0.0f, 1.0f, 1.0f});
        taken.Pixel(0, 0)[0] = 255;                                 // top left red
        taken.Pixel(c.takenWidth - 1, c.takenHeight - 1)[1] = 255;  // bottom right cyan
        const engine::Image file = CaptureFrame::ToStoreSize(taken, c.width, c.height);
        EXPECT_EQ(file.width, c.width);
        EXPECT_EQ(file.height, c.height);
        EXPECT_EQ(file.Pixel(0, 0)[0], 255) << c.width << ": the corners stay where they were";
        EXPECT_EQ(file.Pixel(c.width - 1, c.height - 1)[1], 255) << c.width;
        EXPECT_EQ(file.Pixel(c.width / 2, c.height / 2)[2], 255) << c.width;
    }
    EXPECT_TRUE(CaptureFrame::ToStoreSize(engine::Image{}, 1290, 2796).Empty()) << "nothing drawn, nothing written";
}

// S held for two frames begins two passes. While they run the clock stands, the language and screen change and the
// developer's tab is hidden; when the last ends, everything is as it was before the first, the clock's flag included.
TEST(CaptureFrame, OverlappingPassesPutBackWhatWasThereBeforeTheFirst) {
    GameScene scene;
    scene.UntilInGameplay();
    engine::Graphics::SetScreenSize(540, 960);
    Translations::SetCurrentLanguage(3);
    Game::stopTime = false;
    engine::SceneObject& object = scene.engine.CurrentScene().CreateObject("Pictures");
    auto& pictures = object.AddComponent<CaptureFrame>();
    pictures.screenSizes = {{"Big", 1080, 1920}, {"Small", 540, 960}};
    pictures.GrabAllLanguages = true;
    pictures.folder = testing::TempDir();
    static std::vector<bool> toolsShown;
    toolsShown.clear();
    CaptureFrame::showDeveloperTools = [](bool shown) { toolsShown.push_back(shown); };
    pictures.BeginPass();
    scene.Frames(1);
    pictures.BeginPass();
    scene.Frames(6);
    EXPECT_EQ(CaptureFrame::PassesRunning(), 2);
    EXPECT_TRUE(Game::stopTime);
    EXPECT_NE(Translations::currentLanguage(), 3) << "the pass went through the languages";
    bool askedForHalf = false;
    for (int i = 0; i < 2000 && CaptureFrame::PassesRunning() > 0; ++i) {
        if (auto asked = engine::Graphics::TakeRequestedScreenSize()) askedForHalf |= *asked == std::pair{540, 960};
        scene.Frames(1);
    }
    ASSERT_EQ(CaptureFrame::PassesRunning(), 0);
    EXPECT_TRUE(askedForHalf) << "the big size at half the screen's scale";
    EXPECT_FALSE(Game::stopTime) << "as before the first pass, not as the second found it";
    EXPECT_EQ(Translations::currentLanguage(), 3);
    EXPECT_EQ(engine::Graphics::TakeRequestedScreenSize(), (std::pair{540, 960})) << "the screen asked back";
    EXPECT_EQ(toolsShown, (std::vector<bool>{false, true})) << "the developer's tab hidden for the passes, then back";
    CaptureFrame::showDeveloperTools = nullptr;
}

}  // namespace
