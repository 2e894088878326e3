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

namespace {

// The environment of a stranger's desktop session as the tests would leave it otherwise: the sound and window
// systems are looked for as on any machine.
testing_support::ProgramSurroundings StrangersConsole() {
    testing_support::ProgramSurroundings s;
    s.unsetVariables = {"SDL_AUDIODRIVER", "ALSOFT_DRIVERS", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"};
    s.secondsBeforeTerminating = 20.0;
    return s;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

}  // namespace

TEST(GameConsole, WithNoDisplayTheGameSaysSoAndStopsUnlessAskedToRunUnseen) {
    testing_support::TemporaryFolder data;
    testing_support::ProgramSurroundings nowhere = StrangersConsole();
    nowhere.unsetVariables.insert(nowhere.unsetVariables.end(), {"DISPLAY", "WAYLAND_DISPLAY"});
    auto result = RunProgram({WENDLE_GAME, "--data-dir", data.Path()}, nowhere);
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_NE(result.err.find("no display"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << result.err;
    // Only the game speaks: nothing of what the sound and window libraries print while they look around.
    for (const std::string& line : Lines(result.err)) EXPECT_TRUE(line.starts_with("wendle: ")) << line;
}

TEST(GameConsole, QuietButForWarningsAndErrorsUnlessVerbose) {
    const struct {
        bool verbose;
        bool infoShown;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& [verbose, infoShown] : cases) {
        testing_support::TemporaryFolder data;
        testing_support::ProgramSurroundings unseen = StrangersConsole();
        unseen.setVariables = {{"SDL_VIDEODRIVER", "offscreen"}};
        // Long enough for the launch scene to start the analytics and ask the age; then asked to quit.
        unseen.secondsBeforeTerminating = 8.0;
        std::vector<std::string> command{WENDLE_GAME, "--data-dir", data.Path()};
        if (verbose) command.push_back("--verbose");
        auto result = RunProgram(command, unseen);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err.find("Enabling data collection.") != std::string::npos, infoShown) << result.err;
        EXPECT_EQ(result.err.find("asking the player's age") != std::string::npos, infoShown) << result.err;
        if (!verbose) {
            for (const std::string& line : Lines(result.err)) EXPECT_TRUE(line.starts_with("warning: ")) << line;
        }
    }
}
