// The publisher's community and loyalty services are switched by the settings file: on, their buttons wait at the
// end of a run and at the world select; off, the same walk shows none of them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_program.h"

namespace {

using testing_support::ProgramResult;
using testing_support::RunProgram;
using testing_support::TemporaryFolder;

// The script asks for the state twice, first at the end of the run and then at the world select.
// WalkToTheMenus relies on exactly these two lines of output, in this order.
constexpr const char* kWalkToTheMenus =
    "until ready true\nwait 1\nwalk 9\nstumble\nuntil deathType Crack\nuntil buttons Continue\nwait 2\nstate\n"
    "tap WorldSelect\nuntil menuState WorldSelect\nwait 2\nstate\n";

// Compares whole names, so "Loyalty" does not match "LoyaltyEndgame". The state must have a
// "buttons" entry.
bool Offers(const nlohmann::json& state, const std::string& button) {
    for (const auto& b : state["buttons"])
        if (b == button) return true;
    return false;
}

struct Menus {
    nlohmann::json endOfRun, worldSelect;
};

Menus WalkToTheMenus(const std::vector<std::string>& settings) {
    // Each walk starts from its own empty folder, so the walk with the services on leaves nothing
    // behind for the one without.
    TemporaryFolder save;
    std::vector<std::string> args = {WENDLE_PLAYTEST,
                                     "--data-dir",
                                     save.Path(),
                                     "--set",
                                     "Games=8",
                                     "--set",
                                     "AchievementUnlocked_WorldUnlockedLava=1",
                                     "--set",
                                     "hasSeenUnlockUnlockLava=1"};
    // Extra settings go in after the common arguments and before the script, which comes last.
    args.insert(args.end(), settings.begin(), settings.end());
    args.push_back(save.Write("walk.play", kWalkToTheMenus));
    ProgramResult r = RunProgram(args);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<nlohmann::json> states;
    std::istringstream in(r.out);
    // Every line of the output has to be JSON, because parse throws on anything else.
    for (std::string line; std::getline(in, line);) states.push_back(nlohmann::json::parse(line));
    if (states.size() != 2u) {
        // The ASSERT macros work only in functions that return void, so the failure is added by
        // hand and empty menus are returned.
        ADD_FAILURE() << r.out;
        return {};
    }
    return {states[0], states[1]};
}

}  // namespace

TEST(ServicesSwitch, OnTheirButtonsWaitAtTheMenusAndOffNoneShows) {
    const Menus on = WalkToTheMenus({"--settings", WENDLE_TEST_DATA "/../scenarios/services_on.json"});
    EXPECT_TRUE(Offers(on.endOfRun, "LoyaltyEndgame")) << on.endOfRun["buttons"];
    EXPECT_TRUE(Offers(on.worldSelect, "Loyalty")) << on.worldSelect["buttons"];
    EXPECT_TRUE(Offers(on.worldSelect, "Community")) << on.worldSelect["buttons"];

    const Menus off = WalkToTheMenus({});
    // The absence of buttons proves something only if the menu was reached, and "Continue" shows
    // that it was.
    EXPECT_TRUE(Offers(off.endOfRun, "Continue")) << "the same menu, reached the same way";
    for (const char* button : {"LoyaltyEndgame", "Loyalty", "Community"}) {
        EXPECT_FALSE(Offers(off.endOfRun, button)) << button;
        EXPECT_FALSE(Offers(off.worldSelect, button)) << button;
    }
}
