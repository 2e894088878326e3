// A save edited by hand, damaged by an old version or carried over from another device can hold anything. Whatever
// it holds, the real game starts, walks, falls on a joint and begins a second run without a logged error.
#include <gtest/gtest.h>

#include <climits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/run_program.h"
#include "engine/platform/store.h"

using testing_support::ProgramResult;
using testing_support::RunProgram;
using testing_support::TemporaryFolder;

namespace {

struct AbsurdSave {
    const char* name;
    const char* preset;             ///< As playtest's --set takes it: 3 an integer, 3.0 a float, other text.
    std::optional<int> coinsAfter;  ///< What the wallet must read after the walks, where that is known.
};

const AbsurdSave kAbsurdSaves[] = {
    {"NegativeCoins", "Coins=-5", std::nullopt},
    {"CoinsAtTheLimit", "Coins=2147483647", INT_MAX},
    {"CoinsAsText", "Coins=plenty", std::nullopt},
    {"NegativeDistance", "DistanceReached=-100", std::nullopt},
    {"HugeDistance", "DistanceReached=2000000000", std::nullopt},
    {"DistanceAsFloat", "DistanceReached=12.5", std::nullopt},
    {"NegativeBestScore", "BestScore=-1", std::nullopt},
    {"BestScoreAtTheLimit", "BestScore=2147483647", std::nullopt},
    {"UnknownWorld", "SelectedWorldType=42", std::nullopt},
    {"NegativeWorld", "SelectedWorldType=-6", std::nullopt},
    {"WorldAsText", "SelectedWorldType=Lava", std::nullopt},
    {"UnknownCharacter", "SelectedCharacter=999", std::nullopt},
    {"NegativeCharacter", "SelectedCharacter=-1", std::nullopt},
    {"CharacterAsFloat", "SelectedCharacter=1.5", std::nullopt},
    {"UnknownLegs", "SelectedLegs=-7", std::nullopt},
    {"UnknownHead", "SelectedHead=2147483647", std::nullopt},
    {"UnknownLanguage", "CurrentLanguage=77", std::nullopt},
    {"LanguageAsText", "CurrentLanguage=Klingon", std::nullopt},
    {"NegativeVolume", "MusicVolume=-3.0", std::nullopt},
    {"HugeVolume", "SFXVolume=1000000000.0", std::nullopt},
    {"FutureVersion", "Version=99", std::nullopt},
    {"NegativeGames", "Games=-1", std::nullopt},
    {"NegativeCheckpoints", "CheckpointsInCurrentWorld=-4", std::nullopt},
    {"StartDateAsNonsense", "StartedPlayingAtTime=yesterday", std::nullopt},
};

class AbsurdSaves : public testing::TestWithParam<AbsurdSave> {};

}  // namespace

TEST_P(AbsurdSaves, StartAPlayableGame) {
    const AbsurdSave& save = GetParam();
    ProgramResult r =
        RunProgram({WENDLE_PLAYTEST, "--set", save.preset, "-"}, "walk 12\nstumble\nrestart\nwalk 5\nstate\n");
    ASSERT_EQ(r.status, 0) << save.preset << "\n" << r.err;
    nlohmann::json state = nlohmann::json::parse(r.out);
    EXPECT_EQ(state["steps"], 5) << save.preset;
    EXPECT_EQ(state["deathType"], "NotDead") << save.preset;
    EXPECT_GE(state["distance"].get<int>(), 0) << save.preset << ": the street has nothing before its start";
    if (save.coinsAfter) {
        EXPECT_EQ(state["coins"], *save.coinsAfter) << save.preset;
    }
}

INSTANTIATE_TEST_SUITE_P(Saves, AbsurdSaves, testing::ValuesIn(kAbsurdSaves),
                         [](const testing::TestParamInfo<AbsurdSave>& info) { return std::string(info.param.name); });

// A count already at the top of its number stays there rather than turning over to the bottom.
TEST(AbsurdSaves, CountersAtTheirLimitStayThere) {
    const char* counters[] = {"Games", "DeathCount_Crack", "ReviveOptionShowCount"};
    TemporaryFolder data;
    std::vector<std::string> command = {WENDLE_PLAYTEST, "--data-dir", data.Path(), "--set", "Coins=1000000"};
    for (const char* counter : counters) command.insert(command.end(), {"--set", std::string(counter) + "=2147483647"});
    command.push_back("-");
    // A fall with coins enough for a revive: a game, a death and an offer are counted.
    ProgramResult r = RunProgram(command, "walk 12\nstumble\nrestart\nwalk 5\nstate\n");
    ASSERT_EQ(r.status, 0) << r.err;
    engine::KeyValueStore store(std::filesystem::path(data.Path()) / "saves.db");
    for (const char* counter : counters) EXPECT_EQ(store.GetInt(counter, 0), INT_MAX) << counter;
}
