// playtest's capture: the game's own frames of a walk and a fall, through the real recorder, as files a viewer plays.
#include <gtest/gtest.h>

#include "app/run_program.h"
#include "engine/render/image.h"
#include "presentation/capture/animation_decoders.h"

using testing_support::ProgramResult;
using testing_support::RunProgram;
using testing_support::TemporaryFolder;

TEST(PlaytestCapture, AWalkAndAFallBecomeAGifAndAnAnimatedPngOfTheirSeconds) {
    TemporaryFolder folder;
    const std::string gif = folder.Path() + "/walk.gif", png = folder.Path() + "/fall.png";
    const std::string script =
        "until ready true\ncapture 1 " + gif + "\nwalk 4\ncapture 1.4 " + png + "\nstumble\nwait 2\n";
    ProgramResult r = RunProgram({WENDLE_PLAYTEST, folder.Write("capture.play", script)});
    ASSERT_EQ(r.status, 0) << r.err;

    const auto walk = testing_support::DecodeGif(testing_support::ReadFileBytes(gif));
    ASSERT_EQ(walk.error, "");
    EXPECT_EQ(walk.frames.size(), 15u) << "a second at 15 frames a second";
    EXPECT_EQ(walk.width, 320);
    EXPECT_EQ(walk.loops, 0);
    // A real picture of the street: many colours, and frames that differ as the figure walks.
    EXPECT_NE(walk.frames.front().indices, walk.frames.back().indices);

    const auto fall = testing_support::DecodeApng(testing_support::ReadFileBytes(png));
    ASSERT_EQ(fall.error, "");
    EXPECT_EQ(fall.frames.size(), 21u);
    EXPECT_EQ(fall.numPlays, 0u);
    const auto first = fall.frames.front().png;
    const engine::Image picture =
        engine::ReadPng(std::string_view(reinterpret_cast<const char*>(first.data()), first.size()), "fall");
    EXPECT_EQ(picture.width, 320);
    EXPECT_EQ(picture.height, 320);

    ProgramResult bad = RunProgram({WENDLE_PLAYTEST, folder.Write("bad.play", "capture 1 walk.jpg\n")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("capture writes a .gif or a .png"), std::string::npos) << bad.err;
}
