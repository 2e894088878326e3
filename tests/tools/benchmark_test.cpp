/*
 * Runs the benchmark tool as a separate program and checks the JSON lines it prints. A line
 * describes either a walk through one world or a named moment, and the test sorts them by whether
 * "moment" is present. The walks are held to relations between their own timings, not to absolute
 * speeds, so the result depends less on the machine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_program.h"

using testing_support::ProgramResult;
using testing_support::ProgramSurroundings;
using testing_support::RunProgram;

namespace {

/// A short benchmark of the build under test: two runs of a few steps, so that the medians are taken.
std::vector<nlohmann::json> ShortBenchmark() {
    // The test data lies two folders below the root, where the tool is looked up; the build folder
    // is the one that holds the playtest program.
    std::filesystem::path root = std::filesystem::path(WENDLE_TEST_DATA).parent_path().parent_path();
    std::filesystem::path build = std::filesystem::path(WENDLE_PLAYTEST).parent_path();
    ProgramSurroundings around;
    around.setVariables = {{"RUNS", "2"}};
    ProgramResult r = RunProgram({(root / "tools/benchmark").string(), "4", build.string()}, around);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<nlohmann::json> lines;
    std::istringstream in(r.out);
    // Every line of output has to be JSON: parse throws on anything else, which fails the test.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

}  // namespace

TEST(Benchmark, WalksEveryWorldWithoutSearchingTheSceneAndWeighsItsFramesAgainstBullet) {
    std::vector<nlohmann::json> lines = ShortBenchmark();
    std::vector<std::string> worlds;
    std::vector<std::string> moments;
    for (const nlohmann::json& line : lines) {
        if (line.contains("moment")) {
            moments.push_back(line["moment"]);
            EXPECT_TRUE(line["profile"].contains("threadMsMax")) << moments.back();
            // A moment has none of the fields that are read below, so it must not go on to them.
            continue;
        }
        std::string world = line["world"];
        worlds.push_back(world);
        const nlohmann::json& profile = line["profile"];
        double cpu = profile["cpuMsMean"], bullet = profile["bulletMsMean"];
        // The ratio checked below divides by this mean, so it has to be above zero.
        EXPECT_GT(bullet, 0.0) << world;
        EXPECT_LT(bullet, profile["physicsMsMean"].get<double>()) << world << ": Bullet's step is part of physics";
        // The tolerance leaves room for rounding in the printed figures: with a cpu mean of 3.0
        // and a bullet mean of 0.8, anything near 3.75 passes.
        EXPECT_NEAR(line["cpuPerBullet"].get<double>(), cpu / bullet, 0.01) << world;
        EXPECT_EQ(profile["sceneScans"], 0) << world << ": a frame of play looks nothing up by walking the scene";
        // The absence of the field is the good result. It takes at least the two runs asked for
        // above to have poses to compare.
        EXPECT_FALSE(line.contains("hashesDiffered")) << world << ": the same walk ends in the same pose";
        EXPECT_EQ(line["state"]["world"], world);
        EXPECT_FALSE(line["state"]["hash"].get<std::string>().empty()) << world;
    }
    // Compared as a whole, so the order counts as well as the names, and City has to appear three
    // times.
    EXPECT_EQ(worlds, (std::vector<std::string>{"City", "Lava", "Halloween", "Holiday", "CheckpointChallenge",
                                                "RaceTrack", "City", "City", "Moxbellow"}));
    EXPECT_GE(moments.size(), 10u) << "the moments around the walk follow";
    // The adverts' moments come after them, each of the three videos played through to its close.
    for (const char* advert : {"coin video paid", "revive video closed", "prize machine video paid"})
        EXPECT_NE(std::find(moments.begin(), moments.end(), advert), moments.end()) << advert;
}
