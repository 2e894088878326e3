#include <gtest/gtest.h>

#include "app/run_program.h"

using testing_support::RunProgram;

TEST(GameCommandLine, ABadOptionIsNamedAndEndsWithStatusTwo) {
    testing_support::TemporaryFolder data;
    const struct {
        std::vector<std::string> args;
        const char* named;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--size", "540"}, "--size"},
        {{"--size", "0x960"}, "--size"},
        {{"--seed", "-4"}, "--seed"},
        {{"--seed"}, "--seed"},
        {{"--assets", data.Path() + "/missing"}, "--assets"},
        {{"stray"}, "stray"},
        // A scene is a name under Scenes/, never a path out of it.
        {{"--scene", "Nowhere"}, "Nowhere"},
        {{"--scene", "../Scenes/Game"}, "--scene"},
        {{"--scene", ""}, "--scene"},
    };
    for (const auto& [args, named] : cases) {
        std::vector<std::string> command{WENDLE_GAME, "--data-dir", data.Path()};
        command.insert(command.end(), args.begin(), args.end());
        auto result = RunProgram(command);
        EXPECT_EQ(result.status, 2) << named << "\n" << result.err;
        EXPECT_NE(result.err.find(named), std::string::npos) << result.err;
    }
}

TEST(GameCommandLine, HelpListsTheOptions) {
    auto result = RunProgram({WENDLE_GAME, "--help"});
    EXPECT_EQ(result.status, 0);
    for (const char* option : {"--data-dir", "--dev", "--size", "--seed", "--assets", "--scene"})
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
}
