/*
 * Runs the playtest program as a user would, with a script and options, and judges it by its exit
 * status, its error text and the JSON lines that state and profile print. Status 2 stands for a
 * script or option that cannot be understood, and status 1 for a command that was understood but
 * failed while running. The early tests cover the script language and its clock, the later ones
 * what the figure does in the game. Each run is a new process, so no game state passes between
 * them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/run_program.h"

using testing_support::ProgramResult;
using testing_support::RunProgram;
using testing_support::TemporaryFolder;

namespace {

/// Runs playtest on a script file with these options.
ProgramResult Playtest(const std::string& script, std::vector<std::string> options = {}) {
    // A local of this function, so the folder outlasts the run that reads the script from it.
    TemporaryFolder folder;
    // The program goes first and the script last, with the options between: {"--seed", "7"}
    // becomes playtest --seed 7 test.play.
    options.insert(options.begin(), WENDLE_PLAYTEST);
    options.push_back(folder.Write("test.play", script));
    return RunProgram(options);
}

// The ordered kind of JSON keeps keys as they were printed, which the test of the state fields
// depends on. A line that is not JSON throws and fails the test.
std::vector<nlohmann::ordered_json> JsonLines(const std::string& out) {
    std::vector<nlohmann::ordered_json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
}

}  // namespace

TEST(Playtest, ABadScriptLineEndsWithStatusTwoNamingItsLineBeforeAnythingRuns) {
    const struct {
        const char* script;
        int line;
        const char* says;
    } cases[] = {
        {"state\njump\n", 2, "jump"},
        {"# a comment\n\n   \nwait\n", 4, "wait SECONDS"},
        {"wait 1 # a second\nwait -1\n", 2, "SECONDS"},
        {"wait abc\n", 1, "abc"},
        {"wait nan\n", 1, "nan"},
        {"click 1.5 0\n", 1, "X"},
        {"click 0.5\n", 1, "click X Y"},
        {"drag 0 0 1 1\n", 1, "drag X1 Y1 X2 Y2 SECONDS"},
        {"key Spacebar\n", 1, "Spacebar"},
        {"until nothing 1\n", 1, "nothing"},
        {"until scene\n", 1, "until FIELD VALUE"},
        {"resize 540\n", 1, "540"},
        {"walk 0\n", 1, "STEPS"},
        {"walk 2.5\n", 1, "STEPS"},
        {"tap\n", 1, "tap NAME"},
        {"press\nrelease now\n", 2, "release"},
        {"state\nprofile\nshot\n", 3, "shot FILE"},
    };
    for (const auto& [script, line, says] : cases) {
        ProgramResult r = Playtest(script);
        EXPECT_EQ(r.status, 2) << script << r.err;
        EXPECT_NE(r.err.find("line " + std::to_string(line) + ":"), std::string::npos) << script << r.err;
        EXPECT_NE(r.err.find(says), std::string::npos) << script << r.err;
        // Several scripts open with a good state line, which would have printed JSON had it been
        // run before the check was finished.
        EXPECT_EQ(r.out, "") << "a checked file runs nothing before its bad line: " << script;
    }
}

TEST(Playtest, StandardInputRunsEachLineAsItComesUntilABadOne) {
    ProgramResult r = RunProgram({WENDLE_PLAYTEST, "-"}, "state\nwait 0.1\nbogus 3\nstate\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 3:"), std::string::npos) << r.err;
    EXPECT_EQ(JsonLines(r.out).size(), 1u);
}

TEST(Playtest, ABadOptionEndsWithStatusTwoNamingIt) {
    TemporaryFolder folder;
    std::string script = folder.Write("ok.play", "state\n");
    const struct {
        // The complete arguments after the program's name. The Playtest helper would not do here,
        // since it always adds a script and the last two cases are about one that is not given or
        // does not exist.
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--size", "5", script}, "--size"},
        {{"--set", "coins", script}, "--set"},
        {{"--set", "a=1", "b=2", script}, "not expected"},
        {{"--date", "2031-02-30T00:00:00", script}, "--date"},
        {{"--seed", "x", script}, "--seed"},
        {{"--frobnicate", script}, "--frobnicate"},
        {{"--scene", "Nowhere", script}, "Nowhere"},
        {{"--scene", "Scenes/Game", script}, "--scene"},
        {{}, "SCRIPT"},
        {{folder.Path() + "/missing.play"}, "missing.play"},
    };
    for (const auto& [args, says] : cases) {
        std::vector<std::string> command{WENDLE_PLAYTEST};
        command.insert(command.end(), args.begin(), args.end());
        ProgramResult r = RunProgram(command);
        EXPECT_EQ(r.status, 2) << says << r.err;
        EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
    }
}

TEST(Playtest, StateAndProfileAreOneLineOfJsonEachWithTheirFields) {
    ProgramResult r = Playtest("state\nprofile\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 2u);
    std::vector<std::string> stateFields;
    for (const auto& [key, value] : lines[0].items()) stateFields.push_back(key);
    // The whole list is compared, so a field that is added, removed or moved in the state line has
    // to be changed here too. The profile line is only checked for the fields named, and may hold
    // others.
    EXPECT_EQ(stateFields,
              (std::vector<std::string>{
                  "scene",     "ready",    "menuState",      "world",       "deathType",  "language",   "steps",
                  "score",     "distance", "coins",          "buttons",     "hash",       "layout",     "jointGap",
                  "torsoTilt", "link",     "sfxVolume",      "musicVolume", "soundMuted", "adsWatched", "timeScale",
                  "banner",    "badge",    "listenerVolume", "focus",       "capture",    "sticker"}));
    EXPECT_TRUE(lines[0]["buttons"].is_array());
    for (const char* field :
         {"frames", "cpuMsMean", "cpuMsP99", "cpuMsMax", "threadMsMax", "physicsMsMean", "bulletMsMean", "drawsMax",
          "trianglesMax", "allocationsMedian", "allocationsMax", "rssMb", "objects", "sceneScans", "loads", "pools"})
        EXPECT_TRUE(lines[1].contains(field)) << field;
    for (const char* pool : {"boxes", "boxesInUse", "cracks", "cracksInUse", "pooledCopies"})
        EXPECT_TRUE(lines[1]["pools"].contains(pool)) << pool;
    EXPECT_GT(lines[1]["rssMb"].get<double>(), 0.0);
    EXPECT_EQ(lines[1]["frames"], 1) << "only the frame in which the first scene arrives";
    EXPECT_GT(lines[1]["allocationsMedian"].get<int>(), 0) << "building a scene allocates";
}

TEST(Playtest, CommandsTakeTheirTimeOnASixtyFrameClock) {
    // The first profile also counts the frame in which the first scene arrives.
    const struct {
        const char* commands;
        // At sixty frames a second, waits of 0.5 and 0.25 take 30 + 15 = 45 frames. A press and a
        // release take one each, and so a drag of half a second takes 30 + 2 = 32.
        int frames;
    } cases[] = {
        {"wait 1", 60},
        {"wait 0.5\nwait 0.25", 45},
        {"wait 0", 0},
        {"press\nrelease", 2},
        {"key Escape", 2},
        {"click 0.5 0.5", 2},
        {"drag 0.1 0.1 0.9 0.9 0.5", 32},
        {"resize 960x540", 1},
        {"monkey 3", 180},
    };
    for (const auto& [commands, frames] : cases) {
        // A profile covers the frames since the one before it, so the first closes off the start
        // and the second counts the commands alone.
        ProgramResult r = Playtest(std::string("profile\n") + commands + "\nprofile\n");
        ASSERT_EQ(r.status, 0) << commands << r.err;
        auto lines = JsonLines(r.out);
        ASSERT_EQ(lines.size(), 2u) << commands;
        EXPECT_EQ(lines[0]["frames"], 1) << commands;
        EXPECT_EQ(lines[1]["frames"], frames) << commands;
    }
}

TEST(Playtest, TheSameSeedAndScriptGiveTheSameHash) {
    const char* script = "wait 0.5\npress\nwait 1\nrelease\ndrag 0.2 0.5 0.8 0.5 0.5\nmonkey 20\nstate\n";
    auto hash = [&](const char* seed) {
        // The lambda returns a value, and the ASSERT macros work only in functions that return
        // nothing. Hence the EXPECT here, and the check for empty output before back() is called.
        ProgramResult r = Playtest(script, {"--seed", seed});
        EXPECT_EQ(r.status, 0) << r.err;
        auto lines = JsonLines(r.out);
        return lines.empty() ? std::string() : lines.back()["hash"].get<std::string>();
    };
    std::string first = hash("7");
    // The length also rules out the empty string that stands for a run without output; two of
    // those would compare equal and prove nothing.
    EXPECT_EQ(first.size(), 16u);
    EXPECT_EQ(hash("7"), first);
    EXPECT_NE(hash("8"), first) << "another seed plays the monkey differently";
}

TEST(Playtest, UntilWaitsForAValueAndFailsAfterThirtySeconds) {
    ProgramResult start = Playtest("state\n");
    ASSERT_EQ(start.status, 0) << start.err;
    // The name is taken from the program's own output, so the wait that follows is for a value
    // known to occur.
    std::string scene = JsonLines(start.out).at(0)["scene"];

    ProgramResult found = Playtest("until scene " + scene + "\nprofile\n");
    EXPECT_EQ(found.status, 0) << found.err;

    ProgramResult timedOut = RunProgram({WENDLE_PLAYTEST, "-"}, "until scene nowhere\n");
    // The line is well formed, so running out of time gives status 1 and not 2, though the message
    // still names the line.
    EXPECT_EQ(timedOut.status, 1);
    EXPECT_NE(timedOut.err.find("line 1:"), std::string::npos) << timedOut.err;
    EXPECT_NE(timedOut.err.find("30 s"), std::string::npos) << timedOut.err;
}

TEST(Playtest, AFailedCommandStopsTheScriptWithStatusOne) {
    ProgramResult r = Playtest("state\nuntil hash 0000000000000000\nstate\n");
    EXPECT_EQ(r.status, 1) << r.err;
    // One line of output shows that the first state ran and that the one after the failure did
    // not.
    EXPECT_EQ(JsonLines(r.out).size(), 1u);
}

TEST(Playtest, StartsInTheGameWithTheFigureStandingReady) {
    ProgramResult r = Playtest("until ready true\nstate\n");
    // Stops here on failure, because a run that printed nothing would leave no first line to read.
    ASSERT_EQ(r.status, 0) << r.err;
    auto state = JsonLines(r.out).at(0);
    EXPECT_EQ(state["scene"], "game");
    EXPECT_EQ(state["menuState"], "Gameplay");
    EXPECT_EQ(state["world"], "City");
    EXPECT_EQ(state["deathType"], "NotDead");
    EXPECT_EQ(state["steps"], 0);
    EXPECT_EQ(state["score"], 0);
}

TEST(Playtest, WalkTakesItsStepsWithTheBodyWholeAndUpright) {
    // There is no wait for readiness before the first walk, so the command has to cope with a game
    // that has only just started.
    ProgramResult r = Playtest("walk 30\nstate\nwalk 5\nstate\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["steps"], 30);
    EXPECT_EQ(lines[1]["steps"], 35) << "a second walk goes on from where the first stopped";
    for (const auto& state : lines) {
        EXPECT_EQ(state["deathType"], "NotDead");
        // A gap that was never measured would read as zero and slip under the upper limit on the
        // next line.
        EXPECT_GT(state["jointGap"].get<double>(), 0.0) << "the worst gap is measured while walking";
        EXPECT_LE(state["jointGap"].get<double>(), 0.05);
        EXPECT_LE(state["torsoTilt"].get<double>(), 45.0);
    }
}

TEST(Playtest, AStumbleEndsInACrackAndARestartStandsAFreshFigureAtTheStart) {
    ProgramResult r =
        Playtest("until ready true\nstate\nstumble\nuntil deathType Crack\nstate\nrestart\nstate\nwalk 3\nstate\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = JsonLines(r.out);
    // The four states are, in order, the figure ready at the start, fallen, standing again after
    // the restart, and three steps into the new run.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_GE(lines[1]["steps"].get<int>(), 2) << "it walks on before it stumbles";
    EXPECT_FALSE(lines[1]["ready"].get<bool>()) << "a press after the fall walks nothing";
    EXPECT_EQ(lines[2]["deathType"], "NotDead");
    // The script puts no wait between restart and this state, so the command itself has to last
    // until the figure can walk.
    EXPECT_TRUE(lines[2]["ready"].get<bool>());
    EXPECT_EQ(lines[2]["steps"], 0);
    EXPECT_EQ(lines[2]["layout"], lines[0]["layout"]) << "the new run stands in the chunk where the first began";
    // The count starts again from zero, so the steps taken before the fall are not in it.
    EXPECT_EQ(lines[3]["steps"], 3);
}

// However the game was left, a new run is reached: from a pause, from the middle of a walk, from a fall.
TEST(Playtest, NewRunGetsFromAnywhereToAFreshRun) {
    const struct {
        const char* name;
        // Each script ends by waiting for or walking into the state it is named after, so that
        // newrun does not begin too early.
        const char* before;
    } cases[] = {
        {"paused", "until ready true\nkey Escape\nuntil menuState Paused\n"},
        {"walking", "walk 3\n"},
        {"fallen", "stumble\nuntil deathType Crack\n"},
    };
    for (const auto& [name, before] : cases) {
        // The state comes straight after newrun, so the command may not end before the figure is
        // ready.
        ProgramResult r = Playtest(std::string(before) + "newrun\nstate\n");
        ASSERT_EQ(r.status, 0) << name << ": " << r.err;
        auto lines = JsonLines(r.out);
        ASSERT_EQ(lines.size(), 1u) << name;
        EXPECT_TRUE(lines[0]["ready"].get<bool>()) << name;
        EXPECT_EQ(lines[0]["deathType"], "NotDead") << name;
        EXPECT_EQ(lines[0]["steps"], 0) << name;
    }
}

TEST(Playtest, RestartNeedsADeath) {
    ProgramResult r = Playtest("restart\n");
    // The script is valid, so this is a failure at run time: restart works only from a death,
    // where newrun also works from a pause or a walk.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no death"), std::string::npos) << r.err;
}

// Covers the walk alone, without the random input of the monkey. It asks only that one seed
// repeats itself, and says nothing of whether another seed walks differently.
TEST(Playtest, TheSameSeedAndScriptWalkTheSameWay) {
    const char* script = "walk 40\nstate\n";
    auto hash = [&](const char* seed) {
        ProgramResult r = Playtest(script, {"--seed", seed});
        EXPECT_EQ(r.status, 0) << r.err;
        auto lines = JsonLines(r.out);
        return lines.empty() ? std::string() : lines.back()["hash"].get<std::string>();
    };
    std::string first = hash("3");
    // As above, a full-length hash shows that a state was really printed before the two runs are
    // compared.
    EXPECT_EQ(first.size(), 16u);
    EXPECT_EQ(hash("3"), first);
}
