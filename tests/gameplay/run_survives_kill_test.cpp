// The coins, best distance and best score are written as the walk earns them, so killing the game mid-walk loses
// nothing: the real playtest process is killed with SIGKILL and its save is read back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>

#include <fmt/format.h>
#include "app/run_program.h"
#include "engine/platform/store.h"

using testing_support::TemporaryFolder;

namespace {

// Starts playtest on a script read from standard input and returns the first line of JSON it prints, killing it
// with SIGKILL `delay` after that line has arrived, while it walks on.
nlohmann::json FirstStateThenKill(const std::string& dataDir, const std::string& script,
                                  std::chrono::microseconds delay = {}) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        close(toChild[1]);
        close(fromChild[0]);
        execl(WENDLE_PLAYTEST, WENDLE_PLAYTEST, "--data-dir", dataDir.c_str(), "-", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    if (write(toChild[1], script.data(), script.size()) < 0) return {};
    close(toChild[1]);
    std::string line;
    char c = 0;
    while (read(fromChild[0], &c, 1) == 1 && c != '\n') line += c;
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(fromChild[0]);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the walk was still going when it was killed";
    return line.empty() ? nlohmann::json{} : nlohmann::json::parse(line);
}

TEST(RunSurvivesKill, TheCoinsBestDistanceAndScoreOfAKilledWalkAreKept) {
    TemporaryFolder folder;
    nlohmann::json before = FirstStateThenKill(folder.Path(), "walk 40\nstate\nwalk 400\n");
    ASSERT_TRUE(before.contains("distance"));
    int distance = before["distance"].get<int>();
    int score = before["score"].get<int>();
    int coins = before["coins"].get<int>();
    EXPECT_GT(score, 40) << "forty clean steps in chains pay combos on top";

    engine::KeyValueStore store(std::filesystem::path(folder.Path()) / "saves.db");
    EXPECT_GE(store.GetInt("DistanceReached"), distance);
    EXPECT_GE(store.GetInt("BestScore"), score);
    EXPECT_GE(store.GetInt("Coins"), coins);
    EXPECT_GT(distance, 0);
    EXPECT_GT(coins, 0) << "the street's coins were picked up on the way";
}

// Kills land at random moments of walks of random length, each walk going on from the saves the last one left. CI
// runs a few; WENDLE_KILLS=100 runs the full hundred.
TEST(RunSurvivesKill, KillsAtRandomMomentsNeverLoseASavedCoinOrDistance) {
    constexpr int kKillsByDefault = 4;
    constexpr int kLongestWalkBeforeState = 30;
    constexpr int kLongestDelayMs = 400;
    const char* asked = std::getenv("WENDLE_KILLS");
    const int kills = asked ? std::atoi(asked) : kKillsByDefault;
    std::mt19937 random(2024);
    TemporaryFolder folder;
    const std::filesystem::path file = std::filesystem::path(folder.Path()) / "saves.db";
    int savedCoins = 0, savedDistance = 0;
    for (int kill = 0; kill < kills; ++kill) {
        int steps = std::uniform_int_distribution(1, kLongestWalkBeforeState)(random);
        auto delay = std::chrono::milliseconds(std::uniform_int_distribution(0, kLongestDelayMs)(random));
        nlohmann::json seen =
            FirstStateThenKill(folder.Path(), fmt::format("walk {}\nstate\nwalk 400\n", steps), delay);
        ASSERT_TRUE(seen.contains("coins")) << "kill " << kill;
        EXPECT_GE(seen["coins"].get<int>(), savedCoins) << "kill " << kill << ": the walk began without saved coins";
        EXPECT_GE(seen["distance"].get<int>(), savedDistance) << "kill " << kill;

        engine::KeyValueStore store(file);
        EXPECT_FALSE(store.InMemory()) << "kill " << kill;
        savedCoins = store.GetInt("Coins");
        savedDistance = store.GetInt("DistanceReached");
        EXPECT_GE(savedCoins, seen["coins"].get<int>()) << "kill " << kill << " after " << delay.count() << " ms";
        EXPECT_GE(savedDistance, seen["distance"].get<int>()) << "kill " << kill << " after " << delay.count() << " ms";
    }
}

}  // namespace
