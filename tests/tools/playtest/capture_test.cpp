// playtest's capture: the game's own frames of a walk and a fall, through the real recorder, as files a viewer plays.
#include <gtest/gtest.h>

#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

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

// The save goes on behind play, as it would under a player's thumb: the script walks while the ring is read back and
// the worker writes, and the log tells how many frames of play the save ran through.
TEST(PlaytestCapture, TheFigureWalksOnWhileTheSaveRuns) {
    TemporaryFolder folder;
    const std::string gif = folder.Path() + "/walk.gif";
    const std::string script =
        "until ready true\ncapture 0.5 " + gif + "\nstate\nwait 0.6\nstate\nprofile\nwalk 6\nstate\nprofile\n";
    ProgramResult r = RunProgram({WENDLE_PLAYTEST, folder.Write("walk.play", script)});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<nlohmann::ordered_json> lines;
    std::istringstream out(r.out);
    for (std::string line; std::getline(out, line);) lines.push_back(nlohmann::ordered_json::parse(line));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["capture"], "recording");
    // Half a second of recording is over, and the script has gone on without waiting for the file.
    EXPECT_EQ(lines[1]["capture"], "saving");
    EXPECT_EQ(lines[3]["steps"].get<int>() - lines[1]["steps"].get<int>(), 6);
    EXPECT_EQ(lines[4]["allocationsMedian"], 0) << "walking while the worker writes";

    std::smatch found;
    ASSERT_TRUE(
        std::regex_search(r.err, found, std::regex("wrote .*walk.gif \\(7 frames\\) over (\\d+) frames of play")))
        << r.err;
    // Far more than the few frames of the wait: the save ran on into the walk.
    EXPECT_GT(std::stoi(found[1].str()), 20) << r.err;
    const auto walk = testing_support::DecodeGif(testing_support::ReadFileBytes(gif));
    ASSERT_EQ(walk.error, "");
    EXPECT_EQ(walk.frames.size(), 7u) << "a capture every fifteenth of a second";
}

// Reading the ring back goes a share of each frame, into buffers the recorder sized when it began: only the frame the
// save begins in and the one that hands the pictures to the worker allocate anything.
TEST(PlaytestCapture, ReadingBackAllocatesNothingBetweenTheSavesFirstAndLastFrames) {
    TemporaryFolder folder;
    const std::string gif = folder.Path() + "/still.gif", png = folder.Path() + "/still.png";
    const std::string script = "until ready true\ncapture 3 " + gif + "\nwait 5\ncapture 3 " + png + "\nwait 5\n";
    ProgramResult r = RunProgram({WENDLE_PLAYTEST, folder.Write("still.play", script)});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::regex line(
        "wrote .*(still\\.(gif|png)) \\(45 frames\\).*allocations in each frame that read back: ([0-9 ]+)");
    int saves = 0;
    for (std::sregex_iterator i(r.err.begin(), r.err.end(), line), end; i != end; ++i, ++saves) {
        std::istringstream counts((*i)[3].str());
        std::vector<int> perFrame{std::istream_iterator<int>(counts), std::istream_iterator<int>()};
        ASSERT_GE(perFrame.size(), 3u) << "45 pictures take several frames to read: " << (*i)[0];
        for (size_t f = 1; f + 1 < perFrame.size(); ++f) EXPECT_EQ(perFrame[f], 0) << (*i)[1] << " frame " << f;
    }
    EXPECT_EQ(saves, 2) << r.err;
}
