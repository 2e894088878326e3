// The platform's game services on the desktop: what the settings file says of them, and answers that always come
// in a later frame.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/native_bridge.h"
#include "engine/platform/platform_test_support.h"
#include "standins/stand_ins.h"

namespace {

using platform_testing::CapturedWarnings;
using platform_testing::TempFolder;
using standins::StandInSettings;

constexpr const char* kServices = "platform.GameServices";

// The stream is a temporary, closed at the end of its statement, so the text is written out before
// Load opens the file.
StandInSettings Load(const std::string& text) {
    TempFolder folder;
    std::filesystem::path file = folder / "settings.json";
    std::ofstream(file) << text;
    return StandInSettings::Load(file);
}

TEST(GameServicesSettings, ThereAreNoGameServicesUnlessTheFileDescribesThem) {
    EXPECT_FALSE(Load("{}").gameServices);
    EXPECT_FALSE(Load(R"({"standIns": {}})").gameServices);
    // The presence of the key turns the services on, not what it holds: an empty object is enough,
    // while an empty "standIns" is not.
    EXPECT_TRUE(Load(R"({"standIns": {"gameServices": {}}})").gameServices);
}

TEST(GameServicesSettings, ReadsThePlayersOfEachBoardAndSkipsThoseThatAreNone) {
    // Made before Load, so that it is in place while the file is read.
    CapturedWarnings warnings;
    StandInSettings settings = Load(R"({"standIns": {"gameServices": {
        "signIn": "refuse", "playerName": "Me",
        "leaderboards": {
            "leaderboard.city.score": [
                {"name": "Ada", "score": 812, "avatar": "https://example.com/ada.png", "friend": true,
                 "legs": 3, "body": 4, "head": 5, "female": true},
                {"id": "b-1", "name": "Bo", "score": 40},
                {"name": "No score"},
                {"score": 10},
                {"name": "Bad look", "score": 1, "legs": 300},
                {"name": "Fractional", "score": 1.5},
                "not a player"
            ],
            "leaderboard.lava.score": "nobody"
        },
        "colour": "blue"
    }}})");
    // An assertion that stops the test, because the next line dereferences the value.
    ASSERT_TRUE(settings.gameServices);
    const standins::GameServicesSettings& s = *settings.gameServices;
    EXPECT_FALSE(s.signInAccepted);
    EXPECT_EQ(s.playerName, "Me");
    ASSERT_EQ(s.leaderboards.count("leaderboard.city.score"), 1u);
    const auto& city = s.leaderboards.at("leaderboard.city.score");
    // Seven entries go in and two stay. The ones without a score or a name, with legs of 300, with
    // a score of 1.5, and the plain string are each dropped alone, without taking their neighbours
    // with them. The two that stay keep the order of the file.
    ASSERT_EQ(city.size(), 2u);
    EXPECT_EQ(city[0].id, "Ada") << "a player without an id goes by their name";
    EXPECT_EQ(city[0].avatar, "https://example.com/ada.png");
    EXPECT_TRUE(city[0].isFriend);
    EXPECT_EQ(city[0].head, 5);
    EXPECT_EQ(city[1].id, "b-1");
    EXPECT_EQ(city[1].score, 40);
    // A board whose value is not a list is left out of the map altogether, not kept as an empty
    // board.
    EXPECT_EQ(s.leaderboards.count("leaderboard.lava.score"), 0u);
    EXPECT_EQ(warnings.lines.size(), 7u) << "five players, a board and an entry";
}

TEST(GameServicesSettings, RemoteSettingsAreKeptAsTheyAreWritten) {
    StandInSettings settings =
        Load(R"({"standIns": {"remoteSettings": {"gameplayTimeScale": 1.25, "word": "fast", "on": true}}})");
    // Values are held as text whatever their JSON type: the number 1.25 becomes "1.25", a string
    // loses its quotes and the boolean becomes "true".
    EXPECT_EQ(settings.remoteSettings.at("gameplayTimeScale"), "1.25");
    EXPECT_EQ(settings.remoteSettings.at("word"), "fast") << "the game decides what it can use";
    EXPECT_EQ(settings.remoteSettings.at("on"), "true");
}

TEST(GameServicesStandIn, AnswersEveryCallInALaterFrameAndTakesScoresOnlyFromASignedInPlayer) {
    engine::NativeBridge bridge;
    standins::GameServicesSettings settings;
    standins::InstallGameServicesStandIn(bridge, settings);
    // Sent before any sign-in, and still owed an answer: this call is one of the six messages
    // counted at the end.
    bridge.CallStatic(kServices, "reportScore", {"board.a", "120", "Receiver", "OnScore"});
    EXPECT_FALSE(bridge.CallStatic(kServices, "isAuthenticated").AsBool(true));
    bridge.CallStatic(kServices, "authenticate", {"Receiver", "OnSignIn"});
    // The signed-in state changes within the authenticate call itself; only the message that tells
    // the receiver of it waits.
    EXPECT_TRUE(bridge.CallStatic(kServices, "isAuthenticated").AsBool());
    bridge.CallStatic(kServices, "reportScore", {"board.a", "300", "Receiver", "OnScore"});
    bridge.CallStatic(kServices, "reportScore", {"board.a", "200", "Receiver", "OnScore"});
    // A score that is not a number is answered like the others, so a caller is not left waiting.
    bridge.CallStatic(kServices, "reportScore", {"board.a", "lots", "Receiver", "OnScore"});
    bridge.CallStatic(kServices, "loadScores", {"board.a", 2, 0, 1, 10, 7, "Receiver", "OnScores"});
    // Four reported scores, one sign-in and one load of scores make six. A call that answered at
    // once, or not at all, would leave fewer in the queue.
    EXPECT_EQ(bridge.PendingMessages(), 6u) << "nothing is answered inside a call";
}

TEST(GameServicesStandIn, ARefusedSignInLeavesThePlayerSignedOut) {
    engine::NativeBridge bridge;
    standins::GameServicesSettings settings;
    settings.signInAccepted = false;
    standins::InstallGameServicesStandIn(bridge, settings);
    bridge.CallStatic(kServices, "authenticate", {"Receiver", "OnSignIn"});
    EXPECT_FALSE(bridge.CallStatic(kServices, "isAuthenticated").AsBool(true));
}

}  // namespace
