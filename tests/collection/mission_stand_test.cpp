// The mission stand: its board's buttons, and the whole game offering, counting and paying a mission at a stand.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_program.h"
#include "collection/character_turn_table.h"
#include "collection/mission.h"
#include "collection/mission_stand.h"
#include "engine/assets/template.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/game_test_support.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "ui/mesh_button.h"

namespace {

std::string SavedText(const std::string& key) { return Inventory::Instance().GetString(key, "")->Value(); }

class Stand : public ::testing::Test {
protected:
    void SetUp() override {
        scene.UntilInGameplay();
        engine::Template* prefab = GlobalReferences::Instance()->missionStandPrefab;
        ASSERT_NE(prefab, nullptr);
        engine::SceneObject& made = scene.game->GetScene()->Instantiate(prefab->Root());
        made.SetActive(true);
        stand = made.GetComponent<MissionStand>();
        ASSERT_NE(stand, nullptr);
        missions = Mission::Instance();
        stand->Offer(missions->FindNewMission());
        ASSERT_NE(stand->OfferedMission(), nullptr);
        // Level with the player, so that it is near.
        const float feet = CharacterTurnTable::Instance()->GetSelectedLegs()->averageFootPos().z;
        made.SetPosition({-1.55f, 0.0f, feet + 1.0f});
        scene.Frames(1);
    }

    // A stand placed here stands until the test ends: it would go a long way past its checkpoint.
    testing_support::GameScene scene{
        15, 60, [](testing_support::TestWorlds& worlds) { worlds[WorldType::City].charaterRemoveCPOffset = 100000; }};
    MissionStand* stand = nullptr;
    Mission* missions = nullptr;
};

}  // namespace

TEST_F(Stand, ASecondPressOfAcceptIsIgnoredAndSkipsNoTutorialMission) {
    const MissionInfo* first = missions->tutorialMissions.at(0);
    const MissionInfo* second = missions->tutorialMissions.at(1);
    EXPECT_EQ(stand->OfferedMission()->mission, first);
    stand->AcceptButton();
    stand->AcceptButton();
    EXPECT_EQ(SavedText("prevMission0"), first->AssetName());
    EXPECT_EQ(SavedText("prevMission1"), "") << "accepted once";
    ASSERT_TRUE(missions->HasActiveMission());
    missions->CancelActiveMission();
    EXPECT_EQ(missions->FindNewMission()->mission, second);
}

TEST_F(Stand, TheWayInHidesOnceAMissionIsTakenAndTheBoardClosesItself) {
    engine::SceneObject& button = stand->worldButton->Owner();
    scene.Seconds(1.0f);
    EXPECT_TRUE(button.ActiveSelf()) << "the player stands at the stand";
    stand->WorldButton();
    EXPECT_EQ(scene.game->inGameMenuState(), InGameMenuState::MissionStand);
    scene.Seconds(1.0f);
    ASSERT_TRUE(stand->zoomedInMenu->ActiveSelf());
    stand->AcceptButton();
    scene.Frames(2);
    EXPECT_EQ(scene.game->inGameMenuState(), InGameMenuState::None) << "accepting closes the board";
    EXPECT_FALSE(button.ActiveSelf());
    scene.Seconds(1.0f);
    EXPECT_FALSE(stand->zoomedInMenu->ActiveSelf());
}

namespace {

using testing_support::ProgramResult;
using testing_support::RunProgram;
using testing_support::TemporaryFolder;

std::vector<nlohmann::json> JsonLines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

}  // namespace

// The whole game: far enough into the town for a stand at the start, its board by the pointer, the first tutorial
// mission counted by walking and paid in coins, while the toast and the stand allocate nothing a frame.
TEST(StandInPlay, AStandOffersAMissionThatCountsStepsAndPaysWithoutAllocatingAFrame) {
    TemporaryFolder folder;
    const std::string script =
        "until ready true\n"
        "wait 2\n"
        "tap MissionStandButton\n"
        "wait 2\n"
        "tap MissionAcceptButton\n"
        "wait 1\n"
        "state\n"
        "tap Pause\n"
        "wait 0.5\n"
        "profile\n"
        "wait 2\n"
        "profile\n"
        "tap Unpause\n"
        "walk 20\n"
        "profile\n"
        "state\n"
        "walk 10\n"
        "wait 2\n"
        "state\n";
    // So far into the town the volcano has opened on the way: its stand was passed and seen, and the volcano visited.
    ProgramResult r =
        RunProgram({WENDLE_PLAYTEST, "--set", "DistanceReached=430", "--set", "UnlockLava=1", "--set",
                    "hasSeenUnlockUnlockLava=1", "--set", "HasSeenWorldLava=1", folder.Write("stand.play", script)});
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 6u) << r.out;
    const int coinsAtStart = lines[0]["coins"].get<int>();
    EXPECT_EQ(lines[2]["allocationsMedian"], 0) << "paused, with the toast up";
    EXPECT_EQ(lines[3]["allocationsMedian"], 0) << "walking with a mission counting";
    const int coinsBefore = lines[4]["coins"].get<int>();
    EXPECT_GE(lines[5]["coins"].get<int>(), coinsBefore + 10) << "the first mission pays ten";
    EXPECT_GE(coinsBefore, coinsAtStart);
    EXPECT_NE(r.err.find("MISSION COMPLETE!"), std::string::npos);
}

namespace {

// What the stand says when it will not stand, for each reason, in worlds with a checkpoint every 50.
class StandRefusals : public ::testing::Test {
protected:
    void SetUp() override {
        scene.UntilInGameplay();
        previous = engine::Log::SetListener([this](engine::LogLevel, std::string_view line) {
            if (line.find("Mission Stand Fail") != std::string_view::npos) said = std::string(line);
        });
    }
    void TearDown() override { engine::Log::SetListener(previous); }

    std::string Refusal(WorldType world, int32_t distanceReached) {
        scene.game->SetCurrentWorldType(world);
        World::Instance()->DistanceReached->SetValue(distanceReached);
        said.clear();
        MissionStand::ShowMissionStand(false);
        return said;
    }

    testing_support::GameScene scene{10, 50, [](testing_support::TestWorlds& worlds) {
                                         worlds[WorldType::City].missionMinTimeToWait = 5.0f;
                                         worlds[WorldType::Halloween].minUpsellDistance = 400;
                                     }};
    engine::Log::Listener previous;
    std::string said;
};

}  // namespace

TEST_F(StandRefusals, EachReasonForNoStandIsOneLine) {
    const std::string kPrefix = "Mission Stand Fail : ";
    const struct {
        const char* what;
        WorldType world;
        int32_t distance;
        std::string says;
    } cases[] = {
        {"the race track", WorldType::RaceTrack, 1000, "Something else is in the world."},
        {"the town at a checkpoint at 150", WorldType::City, 160, "Haven't travelled far enough in the world."},
        {"anywhere at 100", WorldType::Lava, 110, "Haven't travelled far enough in the world."},
        {"below the world's own distance", WorldType::Halloween, 310, "Haven't reached min distance for this world."},
    };
    for (const auto& c : cases) EXPECT_EQ(Refusal(c.world, c.distance), kPrefix + c.says) << c.what;
    // Elsewhere a checkpoint at 150 is far enough; here only the street, which the test has not built, stops it.
    EXPECT_EQ(Refusal(WorldType::Lava, 160), kPrefix + "Pavers are blocking midground characters.");

    Inventory::Instance().GetDate("missionStandLastViewed")->SetTimeSince(std::chrono::minutes(2));
    EXPECT_EQ(Refusal(WorldType::City, 1000),
              kPrefix + "Not enough time has passed. Want to wait 5 minutes, but it's only been 2:0");

    auto info = engine::MakeAsset<MissionInfo>();
    info->SetPath("Missions/TestActive");
    MissionController offer;
    offer.mission = info.get();
    Mission::Instance()->ActivateMission(offer);
    EXPECT_EQ(Refusal(WorldType::Lava, 1000), kPrefix + "Already have a mission.");
    Mission::Instance()->CancelActiveMission();
}
