// The leaderboards: the tag of a player's look, the boards of each world, the one automatic sign-in, and the whole
// game reporting its runs to the platform's game services and reading other players back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "collection/leaderboards.h"
#include "engine/platform/log.h"
#include "engine/platform/native_bridge.h"
#include "foundation/inventory.h"
#include "foundation/save_store.h"
#include "foundation/saved_items.h"
#include "game/game_test_support.h"
#include "game/world/world.h"
#include "standins/stand_ins.h"

namespace {

using Context = Leaderboards::PlayerContext;
using testing_support::GameScene;
using testing_support::TestWorlds;

// The look takes the low bits: legs 0 to 7, body 8 to 15, head 16 to 23, female bit 24. The best
// score has the 14 bits from 25 to 38, so 39 bits are used in all. The first case adds up to 5 +
// 1536 + 458752 + 16777216 + 33554432000 = 33571669509, and the case with each field at its
// largest fills all 39 bits.
TEST(PlayerContext, PacksTheLookAndBestScoreIntoTheirBitsAndBack) {
    const struct {
        uint8_t legs, body, head;
        bool female;
        int64_t best;
        uint64_t packed;
    } cases[] = {
        {5, 6, 7, true, 1000, 5 + 6 * (1ull << 8) + 7 * (1ull << 16) + (1ull << 24) + 1000 * (1ull << 25)},
        {0, 0, 0, false, 0, 0},
        {255, 255, 255, true, 16383, (1ull << 39) - 1},
        {1, 2, 3, false, 16383, 1 + 2 * (1ull << 8) + 3 * (1ull << 16) + 16383 * (1ull << 25)},
    };
    for (const auto& [legs, body, head, female, best, packed] : cases) {
        EXPECT_EQ(Context(legs, body, head, female, best).asLong(), packed) << best;
        // Unpacks the expected number rather than the one just packed, so an error made the same
        // way in both directions is still caught.
        Context back(packed);
        EXPECT_EQ(back.legs, legs);
        EXPECT_EQ(back.body, body);
        EXPECT_EQ(back.head, head);
        EXPECT_EQ(back.isFemale, female);
        EXPECT_EQ(back.bestScore, best);
    }
}

// The largest score that fits is 2^14 - 1 = 16383. The cases tell capping from cutting off bits:
// 16384 cut to 14 bits would read 0 and 1000000 would read 576, where both must give 16383. A
// negative score becomes 0, since its sign bits would otherwise fill everything above bit 25.
TEST(PlayerContext, ABestScoreThatDoesNotFitIsCappedAndNeverSpillsIntoTheBitsAbove) {
    const struct {
        int64_t best, kept;
    } cases[] = {{16383, 16383}, {16384, 16383}, {16385, 16383}, {65535, 16383}, {1'000'000, 16383}, {-4, 0}};
    for (const auto& [best, kept] : cases) {
        uint64_t packed = Context(9, 8, 7, true, best).asLong();
        // Bit 39 is the first above the score, the one that an uncapped 16384 would set.
        EXPECT_EQ(packed >> 39, 0u) << best;
        Context back(packed);
        EXPECT_EQ(back.bestScore, kept) << best;
        EXPECT_EQ(back.legs, 9) << best;
        EXPECT_TRUE(back.isFemale) << best;
    }
    Context raised(1, 1, 1, false, 100);
    // The field is public and can be changed after construction, so the cap has to be applied in
    // asLong and not only in the constructor.
    raised.bestScore = 20000;
    EXPECT_EQ(raised.asLong() >> 39, 0u) << "a score raised by hand is capped as it is packed";
    // Reading works the other way from writing: bits outside the score's 14 are dropped, not
    // capped. 16384 shifted by 25 lands on bit 39 and is ignored along with bit 45, which leaves
    // 5.
    EXPECT_EQ(Context((uint64_t{1} << 45) | (uint64_t{16384 + 5} << 25)).bestScore, 5) << "read from its 14 bits";
}

// A hash of 0 stands for no text, so the last check makes sure that a real name does not share it.
TEST(FixedString, RecognisesTheSameTextAndHashesNoTextToZero) {
    EXPECT_EQ(Leaderboards::FixedString("").hash, 0u);
    EXPECT_EQ(Leaderboards::FixedString("Ada").hash, Leaderboards::FixedString("Ada").hash);
    EXPECT_NE(Leaderboards::FixedString("Ada").hash, Leaderboards::FixedString("Bea").hash);
    EXPECT_NE(Leaderboards::FixedString("Ada").hash, 0u);
}

// Boards come in pairs in world order: the score board at twice the world's place, the distance
// board one above it. Lava is at place 1, so it has boards 2 and 3. A number outside the loaded
// worlds gives an empty id instead of reading past them.
TEST(Leaderboards, EachWorldHasABestScoreBoardAndADistanceBoard) {
    testing_support::LoadShippedWorlds();
    const struct {
        int32_t board;
        const char* id;
    } cases[] = {
        {0, "leaderboard.city.score"},
        {1, "leaderboard.city.distance"},
        {2, "leaderboard.lava.score"},
        {3, "leaderboard.lava.distance"},
        {-1, ""},
        {999, ""},
    };
    for (const auto& [board, id] : cases) EXPECT_EQ(Leaderboards::GetLeaderboardID(board), id) << board;
}

/// The game scene with the stand-in game services, or none, and a fresh leaderboard layer.
class Services : public ::testing::Test {
protected:
    // Leaderboards keeps its state in statics, which outlive a test, so it is cleared before each
    // test as well as after. Lines of every level are kept here, since the tests search for
    // ordinary messages too, and the earlier listener still hears them.
    void SetUp() override {
        Leaderboards::Reset();
        previous = engine::Log::SetListener([this](engine::LogLevel, std::string_view line) {
            log.emplace_back(line);
            if (previous) previous(engine::LogLevel::Info, line);
        });
    }
    // The listener points at this fixture and is removed first. The scene is a local of the test
    // body, so it is already gone by now, and with it the call observer that also points here.
    void TearDown() override {
        engine::Log::SetListener(previous);
        Leaderboards::Reset();
    }

    /// A scene whose City and Lava have boards, played past the tutorial.
    std::unique_ptr<GameScene> Scene() {
        auto scene = std::make_unique<GameScene>(10, 30, [](TestWorlds& w) {
            // The ids are built from the world's name, giving "City.score" and "City.distance"; a
            // test that fills a board ahead of time has to use the same string as its key.
            for (WorldType t : {WorldType::City, WorldType::Lava}) {
                std::string name(w[t].Name());
                w[t].androidLeaderboardID_BestScore = name + ".score";
                w[t].androidLeaderboardID_DistanceReached = name + ".distance";
            }
            // A recognisable distance: the run test expects exactly 40 on the distance board.
            w[WorldType::City].DistanceReached->SetValue(40);
        });
        scene->engine.Bridge().SetCallObserver(
            [this](std::string_view cls, std::string_view method, const engine::NativeArgs&) {
                if (cls == "platform.GameServices") calls.emplace_back(method);
            });
        return scene;
    }

    // Kept out of Scene so that a test can run with no service at all. The tests fill in services
    // before they call this, and call it before the scene reaches gameplay, where the automatic
    // sign-in happens.
    void Install(GameScene& scene) { standins::InstallGameServicesStandIn(scene.engine.Bridge(), services); }

    int Calls(const std::string& method) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), method));
    }
    // Matches any part of any line logged since SetUp, so a text has to be specific enough not to
    // be found in an earlier message.
    bool Logged(const std::string& text) const {
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != l.npos; });
    }

    /// The board as a download reads it, a frame later.
    std::vector<Leaderboards::PlayerScore> Download(GameScene& scene, int32_t board,
                                                    Leaderboards::PlayerScope scope = Leaderboards::PlayerScope::Global,
                                                    int32_t first = 1, int32_t count = 10,
                                                    Leaderboards::ScoresRequest* outRequest = nullptr) {
        std::vector<Leaderboards::PlayerScore> got;
        bool answered = false;
        // The callback writes to locals of this function by reference, which is why the frames
        // that deliver the answer are run here before it returns.
        Leaderboards::DownloadScores(board, Leaderboards::TimeScope::AllTime, scope, first, count,
                                     [&](const Leaderboards::ScoresRequest& r, const auto& scores) {
                                         answered = true;
                                         got = scores;
                                         if (outRequest) *outRequest = r;
                                     });
        // Callers may rely on DownloadScores returning before the callback runs, even if the
        // platform answers at once.
        EXPECT_FALSE(answered) << "never in the call";
        scene.Frames(2);
        EXPECT_TRUE(answered);
        return got;
    }

    standins::GameServicesSettings services;
    std::vector<std::string> calls;
    std::vector<std::string> log;
    engine::Log::Listener previous;
};

TEST_F(Services, TheOneAutomaticSignInIsAnsweredInALaterFrameAndSavedForGood) {
    auto scene = Scene();
    Install(*scene);
    scene->UntilInGameplay();
    scene->Frames(1);
    EXPECT_TRUE(Leaderboards::HasInitialised());
    ASSERT_EQ(Calls("authenticate"), 1) << "the standing player is asked once the start-up is over";
    // The saved flag is set as soon as the request has gone out; it is what keeps later launches
    // from asking again.
    EXPECT_EQ(Inventory::Instance().HasTriedSignIn->Value(), 1);
    // Long enough for the answer to arrive and for any repeated request to show itself.
    scene->Frames(120);
    EXPECT_EQ(Calls("authenticate"), 1) << "once per installation";
    EXPECT_TRUE(Leaderboards::IsAuthenticated());
    EXPECT_TRUE(Logged("Social Authenticate True msg:signed in as You"));
    Leaderboards::PermitLoginView();
    EXPECT_EQ(Calls("authenticate"), 1) << "an answered sign-in leaves no attempt";
}

TEST_F(Services, ASignInTriedUnderTheOlderKeyCountsAsTried) {
    auto scene = Scene();
    Install(*scene);
    // Written straight to the store, past the inventory item, as an older save would hold it. It
    // has to be there before gameplay begins, because that is when the flag decides on the
    // automatic sign-in.
    Inventory::Instance().Store().SetInt("hasTriedSignIn", 1);
    scene->UntilInGameplay();
    scene->Frames(30);
    EXPECT_EQ(Inventory::Instance().HasTriedSignIn->Value(), 1);
    EXPECT_EQ(Calls("authenticate"), 0);
}

TEST_F(Services, ASignInIsNotAuthenticatedUntilItsAnswerAndASecondOneWaitsForIt) {
    auto scene = Scene();
    Install(*scene);
    Inventory::Instance().HasTriedSignIn->SetValue(1);  // No automatic one: this test asks itself.
    scene->UntilInGameplay();
    ASSERT_EQ(Calls("authenticate"), 0);
    // Two requests in the same frame make one platform call: the second finds an attempt under way
    // and joins its wait.
    Leaderboards::AttemptLogin();
    Leaderboards::PermitLoginView();
    EXPECT_EQ(Calls("authenticate"), 1) << "one at a time";
    EXPECT_TRUE(Leaderboards::IsAttemptingLogin());
    EXPECT_TRUE(scene->engine.Bridge().CallStatic("platform.GameServices", "isAuthenticated").AsBool());
    EXPECT_FALSE(Leaderboards::IsAuthenticated()) << "the platform knows the player, but no answer came yet";
    scene->Frames(1);
    EXPECT_FALSE(Leaderboards::IsAttemptingLogin());
    EXPECT_TRUE(Leaderboards::IsAuthenticated());
}

TEST_F(Services, ARefusedSignInEndsTheAttemptsUntilThePlayerAsks) {
    // Changed before Install, so that the automatic sign-in already meets the refusal.
    services.signInAccepted = false;
    auto scene = Scene();
    Install(*scene);
    scene->UntilInGameplay();
    scene->Frames(2);
    EXPECT_FALSE(Leaderboards::IsAuthenticated());
    EXPECT_EQ(Leaderboards::loginAttemptsLeft, 0);
    // Not being signed in, the button starts a new sign-in instead of opening the boards, even
    // with no attempts left. That makes the second authenticate call and explains why
    // showLeaderboards stays at 0.
    Leaderboards::ShowUI();
    EXPECT_EQ(Calls("authenticate"), 2) << "the leaderboards button asks again";
    EXPECT_EQ(Calls("showLeaderboards"), 0);
}

// Install is left out on purpose. Each public entry point is then used once, and none may reach
// the platform or leave something pending.
TEST_F(Services, WithoutAGameServiceNothingIsAskedShownOrWaitedFor) {
    auto scene = Scene();
    scene->UntilInGameplay();
    scene->Frames(2);
    EXPECT_FALSE(Leaderboards::IsAttemptingLogin()) << "nothing waits";
    EXPECT_EQ(Leaderboards::loginAttemptsLeft, 0);
    EXPECT_FALSE(Leaderboards::IsAuthenticated());
    Leaderboards::ShowUI();
    Leaderboards::SubmitScore(0, 12);
    Leaderboards::UnlockAchievement("ach.city", "WorldUnlockedCity");
    bool called = false;
    Leaderboards::DownloadScores(0, Leaderboards::TimeScope::AllTime, Leaderboards::PlayerScope::Global, 1, 5,
                                 [&](const auto&, const auto&) { called = true; });
    scene->Frames(3);
    // googletest evaluates the streamed text only when the check fails, so front() is not called
    // on the empty list.
    EXPECT_TRUE(calls.empty()) << calls.front();
    // The request is dropped rather than queued. A queued one would wait for an answer that cannot
    // come, and its callback would keep pointing at this test's local.
    EXPECT_EQ(Leaderboards::PendingDownloads(), 0u);
    EXPECT_FALSE(called);
}

TEST_F(Services, ARunPastTheTutorialReachesBothBoardsOfItsWorld) {
    auto scene = Scene();
    Install(*scene);
    scene->UntilInGameplay();
    scene->Frames(2);
    // Scores are reported for a signed-in player, so a failed sign-in is told apart here from a
    // failure to report.
    ASSERT_TRUE(Leaderboards::IsAuthenticated());
    scene->game->GameStarted();
    scene->game->GameEnded(false);
    scene->Frames(1);
    // One call for the run's score and one for the saved distance of the world.
    EXPECT_EQ(Calls("reportScore"), 2);
    Leaderboards::ScoresRequest request;
    // Scores() and DistanceReached() give the boards of the world being played, here City. The
    // request handed to the callback carries the local player's own entry apart from the list.
    Download(*scene, Leaderboards::Scores(), Leaderboards::PlayerScope::Global, 1, 10, &request);
    EXPECT_EQ(request.localPlayerScore.rank, 1) << "the local player's run is on the score board";
    std::vector<Leaderboards::PlayerScore> distance = Download(*scene, Leaderboards::DistanceReached());
    ASSERT_EQ(distance.size(), 1u);
    EXPECT_EQ(distance[0].score, 40) << "the saved distance of the world";
    EXPECT_EQ(distance[0].displayName.asString, "You");
    // Board 2 is Lava's score board, which has an id of its own and so would show a score sent to
    // the wrong world.
    EXPECT_TRUE(Download(*scene, 2).empty()) << "nothing reached the lava world's board";
}

// An address is kept only if it is http or https, names a host and has no space or control
// character. The scheme is compared without regard to case, but the text is kept as it came. A
// refused address becomes empty, and the player stays in the list.
TEST_F(Services, OtherPlayersAreReadBackRankedWithTheirLookAndOnlyWebAddressesForPictures) {
    const struct {
        const char* avatar;
        const char* kept;
    } addresses[] = {
        {"https://pics.example.com/a.png", "https://pics.example.com/a.png"},
        {"http://pics.example.com/b.png", "http://pics.example.com/b.png"},
        {"HTTPS://pics.example.com/c.png", "HTTPS://pics.example.com/c.png"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"ftp://pics.example.com/d.png", ""},
        {"https://", ""},
        {"https:///no-host", ""},
        {"https://pics.example.com/a b.png", ""},
        {"https://pics.example.com/\x01.png", ""},
    };
    // The key is the id that Scene gives to City's score board, which is board 0.
    auto& board = services.leaderboards["City.score"];
    int score = 900;
    for (const auto& a : addresses) {
        standins::BoardPlayer p;
        // Scores fall from 900 by one for each address, so the ranking keeps the order of the
        // table and each id is different.
        p.name = p.id = "p" + std::to_string(score);
        p.avatar = a.avatar;
        p.score = score--;
        board.push_back(p);
    }
    standins::BoardPlayer bea;
    bea.id = "bea";
    bea.name = "Bea";
    // Above all the others, so Bea is first although she was added last: the order must come from
    // the scores.
    bea.score = 5000;
    bea.isFriend = bea.female = true;
    bea.legs = 5;
    bea.body = 6;
    bea.head = 7;
    board.push_back(bea);
    auto scene = Scene();
    Install(*scene);
    scene->UntilInGameplay();
    scene->Frames(2);

    std::vector<Leaderboards::PlayerScore> top = Download(*scene, 0, Leaderboards::PlayerScope::Global, 1, 20);
    ASSERT_EQ(top.size(), std::size(addresses) + 1);
    EXPECT_EQ(top[0].displayName.asString, "Bea");
    EXPECT_EQ(top[0].rank, 1);
    EXPECT_EQ(top[0].isFriend, 1);
    // The look travels as the packed number of PlayerContext and is unpacked here to show that it
    // survived the trip through the service.
    Context look(top[0].context);
    EXPECT_EQ(look.legs, 5);
    EXPECT_EQ(look.head, 7);
    EXPECT_TRUE(look.isFemale);
    EXPECT_EQ(look.bestScore, 5000);
    for (size_t i = 0; i < std::size(addresses); ++i) {
        // Bea holds rank 1, so the address at place 0 has rank 2.
        EXPECT_EQ(top[i + 1].rank, static_cast<int32_t>(i) + 2);
        EXPECT_EQ(top[i + 1].avatarUrl.asString, addresses[i].kept) << addresses[i].avatar;
    }

    // The first rank counts from 1: starting at 3 with a count of 2 asks for ranks 3 and 4, not
    // for the entries after the third.
    std::vector<Leaderboards::PlayerScore> page = Download(*scene, 0, Leaderboards::PlayerScope::Global, 3, 2);
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0].rank, 3);
    std::vector<Leaderboards::PlayerScore> friends = Download(*scene, 0, Leaderboards::PlayerScope::Friends);
    ASSERT_EQ(friends.size(), 1u);
    EXPECT_EQ(friends[0].playerId.asString, "bea");
}

// The refused sign-in makes the service turn the achievement down. The text searched for is
// spelled as the game logs it, so the two have to be changed together.
TEST_F(Services, AnAchievementIsLoggedAsUploadedOnlyWhenTheServiceTookIt) {
    services.signInAccepted = false;
    auto scene = Scene();
    Install(*scene);
    scene->UntilInGameplay();
    scene->Frames(2);
    Leaderboards::UnlockAchievement("ach.lava", "WorldUnlockedLava");
    scene->Frames(1);
    EXPECT_FALSE(Logged("Succesfully uploaded achievement")) << "not signed in: the service refused it";
    EXPECT_TRUE(Logged("achievement WorldUnlockedLava could not be uploaded"));
}

TEST_F(Services, AnAchievementTakenByTheServiceIsLoggedAsUploaded) {
    auto scene = Scene();
    Install(*scene);
    scene->UntilInGameplay();
    scene->Frames(2);
    Leaderboards::UnlockAchievement("ach.lava", "WorldUnlockedLava");
    // Checked before any frame has run, so a message logged on sending instead of on the answer
    // would fail here.
    EXPECT_FALSE(Logged("Succesfully uploaded")) << "the answer comes a frame later";
    scene->Frames(1);
    EXPECT_TRUE(Logged("Succesfully uploaded achievement WorldUnlockedLava"));
}

TEST_F(Services, AnswersThatCannotBeReadEndTheirWaitAndChangeNothingElse) {
    auto scene = Scene();
    Install(*scene);
    // Keeps the automatic sign-in from running, so that any sign-in seen below could only come
    // from the unreadable answers.
    Inventory::Instance().HasTriedSignIn->SetValue(1);
    scene->UntilInGameplay();
    const char* const garbage[] = {
        "",
        "not json",
        "[]",
        "null",
        R"({"success": "yes"})",
        R"({"request": "1", "scores": 5})",
        R"({"request": 1, "success": true, "scores": [7, null, {"score": "lots", "rank": 1e300}]})",
        R"({"request": 1, "success": true, "scores": [{"score": 99999999999999, "context": -5}]})",
    };
    // Each text goes to all four handlers while none of them is waiting for an answer. Two of the
    // texts say success is true, and that alone must not sign the player in.
    for (const char* text : garbage) {
        Leaderboards::OnSignInAnswered(text);
        Leaderboards::OnScoreReported(text);
        Leaderboards::OnAchievementReported(text);
        Leaderboards::OnScoresLoaded(text);
    }
    EXPECT_FALSE(Leaderboards::IsAttemptingLogin());
    EXPECT_FALSE(Leaderboards::IsAuthenticated()) << "an unreadable answer is no sign-in";

    std::vector<Leaderboards::PlayerScore> got;
    bool answered = false;
    // The first download since the reset has request number 1, the number the answer below has to
    // name. The earlier texts with that number came before the request and must not have used it
    // up.
    Leaderboards::DownloadScores(0, Leaderboards::TimeScope::Today, Leaderboards::PlayerScope::Global, 1, 2,
                                 [&](const auto&, const auto& scores) {
                                     answered = true;
                                     got = scores;
                                 });
    // The 7 is not an object and is skipped; three entries remain for the two asked for, so the
    // last is dropped. The first score is larger than 32 bits hold and stops at 2147483647, and
    // the negative context becomes 0. An empty object still counts as an entry.
    Leaderboards::OnScoresLoaded(
        R"({"request": 1, "success": true, "scores": [7, {"score": 99999999999999, "context": -5}, {}, {}]})");
    // The answer is only stored when it arrives; Update hands it to the callback, and is called
    // directly here so that no frame has to run.
    Leaderboards::Update();
    ASSERT_TRUE(answered);
    ASSERT_EQ(got.size(), 2u) << "what is no score is skipped, and no more are kept than were asked for";
    EXPECT_EQ(got[0].score, 2147483647);
    EXPECT_EQ(got[0].context, 0u);
}

}  // namespace
