#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/run_program.h"

using testing_support::ProgramResult;
using testing_support::RunProgram;
using testing_support::TemporaryFolder;

namespace {

// The moments of a run, one `profile` after each. Coins pay for the revive.
constexpr const char* kMoments = R"(walk 3
profile
walk 100
profile
stumble
wait 2
profile
until buttons PayForRevive
wait 1.5
tap PayForRevive
until ready true
profile
walk 20
profile
stumble
until buttons Continue
wait 1
tap Continue
until ready true
profile
walk 20
profile
)";
constexpr const char* kMomentNames[] = {"the walk past a checkpoint", "a death",     "the revive",
                                        "the walk after the revive",  "the restart", "the walk after the restart"};

}  // namespace

// A file read or a sound decoded in a frame of play stalls that frame: whatever a world may need is loaded while its
// scene opens, so once the first steps are taken nothing is read again, whatever the run does.
TEST(Loading, NothingIsReadOrDecodedAfterTheSceneOpens) {
    for (const char* world : {"0", "1"}) {
        TemporaryFolder folder;
        ProgramResult r =
            RunProgram({WENDLE_PLAYTEST, "--set", "Coins=500", "--set", std::string("SelectedWorldType=") + world,
                        folder.Write("moments.play", kMoments)});
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<nlohmann::json> lines;
        std::istringstream out(r.out);
        for (std::string line; std::getline(out, line);) lines.push_back(nlohmann::json::parse(line));
        ASSERT_EQ(lines.size(), std::size(kMomentNames) + 1);
        EXPECT_GT(lines[0]["loads"].get<int>(), 0) << "opening the scene reads its files";
        for (size_t i = 0; i < std::size(kMomentNames); ++i)
            EXPECT_EQ(lines[i + 1]["loads"], 0)
                << "world " << world << ", " << kMomentNames[i] << ": " << lines[i + 1].dump();
    }
}
