// Leaderboard players by the street: how each list is fetched and refetched, whom a chunk gets, and the figure
// with its name tag that stands for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "foundation/inventory.h"
#include "foundation/save_test_support.h"
#include "game/game.h"
#include "game/game_test_support.h"
#include "game/world/world.h"
#include "gameplay/figure.h"
#include "gameplay/other_players.h"
#include "ui/text/font_renderer.h"

namespace {

using gameplay::OtherPlayers;
using Scores = OtherPlayers::DownloadedScores;

// Packs a player's look and best distance into one number: legs in bits 0 to 7, body in 8 to 15,
// head in 16 to 23, the female flag in bit 24 and the best from bit 25 up. Look(22, 1, 2, 3, true)
// is 1 + 2 * 256 + 3 * 65536 + 2^24 + 22 * 2^25. The parts are widened before shifting so that no
// bits are lost.
uint64_t Look(int32_t best, uint8_t legs = 0, uint8_t body = 0, uint8_t head = 0, bool female = false) {
    return uint64_t{legs} | uint64_t{body} << 8 | uint64_t{head} << 16 | uint64_t{female} << 24 |
           static_cast<uint64_t>(best) << 25;
}

OtherPlayers::PlayerScore Player(std::string name, int32_t score, bool isFriend, int32_t best = 50) {
    OtherPlayers::PlayerScore p;
    // Hashed before the name is moved away below. The same name gives the same hash, so a test
    // must use distinct names for distinct players.
    p.playerHash = static_cast<uint32_t>(std::hash<std::string>{}(name));
    p.displayName = std::move(name);
    p.score = score;
    p.isFriend = isFriend ? 1 : 0;
    p.context = Look(best);
    return p;
}

/// A game service that answers at once: the rank first, then the page; its lists are set by each test.
struct FakeService {
    struct Asked {
        int32_t board, first, count;
        OtherPlayers::PlayerScope players;
    };
    bool signedIn = true;
    int32_t localRank = 3;
    std::vector<OtherPlayers::PlayerScore> everyone, friends;
    std::vector<Asked> asked;

    // The callbacks capture this object, so it must stay in place until its destructor takes them
    // out again.
    void Install() {
        OtherPlayers::SetScoreSource({[this] { return signedIn; },
                                      [this](int32_t board, OtherPlayers::TimeScope, OtherPlayers::PlayerScope players,
                                             int32_t first, int32_t count, const OtherPlayers::AnswerCallback& answer) {
                                          // Noted before answering, so asked keeps the order of
                                          // requests, the rank request included.
                                          asked.push_back({board, first, count, players});
                                          const auto& list =
                                              players == OtherPlayers::PlayerScope::Friends ? friends : everyone;
                                          OtherPlayers::ScoresAnswer a;
                                          a.maxRange = count;
                                          a.localPlayerScore.rank = localRank;
                                          // Serves the list from its start whatever first was
                                          // asked for, cut to count. Tests check the requested
                                          // window through asked, not through the scores returned.
                                          for (int32_t i = 0; i < count && i < static_cast<int32_t>(list.size()); ++i)
                                              a.scores.push_back(list[static_cast<size_t>(i)]);
                                          a.numScores = static_cast<int32_t>(a.scores.size());
                                          // Answers inside the request itself, so a list has taken
                                          // in the result by the time its Update returns.
                                          answer(a);
                                      }});
    }
    ~FakeService() {
        // The source goes first, so nothing can call into this object any more; then the shared
        // lists are reset, so no scores carry over to the next test.
        OtherPlayers::SetScoreSource({});
        OtherPlayers::ResetLeaderboards();
    }
};

}  // namespace

TEST(LeaderboardList, AsksForTheRankThenAPageAroundItAndBacksOffAfterEmptyAnswers) {
    FakeService service;
    service.Install();
    service.localRank = 50;
    service.everyone = {Player("Ada", 90, false), Player("Bo", 80, false)};
    Scores list(3, OtherPlayers::PlayerScope::Global, OtherPlayers::TimeScope::Today);

    service.signedIn = false;
    // Signed out, the list sends no request and leaves its timer at zero, so the next update tries
    // again.
    list.Update(2.0f);
    EXPECT_TRUE(service.asked.empty());
    EXPECT_EQ(list.downloadInTime, 0.0f) << "tries again next frame";

    service.signedIn = true;
    // The first request takes a single entry from rank 1, because its only use is the local
    // player's rank in the answer. The page follows half a second later.
    list.Update(0.1f);
    ASSERT_EQ(service.asked.size(), 1u);
    EXPECT_EQ(service.asked[0].board, 3);
    EXPECT_EQ(service.asked[0].first, 1);
    EXPECT_EQ(service.asked[0].count, 1);
    EXPECT_EQ(list.localPlayerRank, 50);
    EXPECT_FLOAT_EQ(list.downloadInTime, 0.5f);
    EXPECT_EQ(list.numScores(), 0) << "the rank alone is not a page";

    // The 0.6 seconds outlast the wait of 0.5. With rank 50 the page starts at 50 - 40 = 10 and
    // its 50 entries reach rank 59.
    list.Update(0.6f);
    ASSERT_EQ(service.asked.size(), 2u);
    EXPECT_EQ(service.asked[1].first, 10) << "forty ranks above the player's";
    EXPECT_EQ(service.asked[1].count, 50);
    EXPECT_EQ(list.numScores(), 2);
    EXPECT_EQ(list[1].displayName, "Bo");
    EXPECT_EQ(list[2].score, 0) << "past the end is all zero";
    EXPECT_FLOAT_EQ(list.downloadInTime, 60.0f);

    service.everyone.clear();
    // Empty answers lengthen the wait by 5 seconds at a time up to 25, where it stays. Passing
    // slightly more than the time left makes each update send one request.
    for (float wait : {5.0f, 10.0f, 15.0f, 20.0f, 25.0f, 25.0f}) {
        list.Update(list.downloadInTime + 0.01f);
        EXPECT_FLOAT_EQ(list.downloadInTime, wait);
    }
    EXPECT_EQ(list.numScores(), 2) << "an empty answer keeps the last page";
}

TEST(LeaderboardList, ChoosesFriendsAheadAndStrangersNearTheChunk) {
    FakeService service;
    service.Install();
    Scores everyone(1, OtherPlayers::PlayerScope::Global, OtherPlayers::TimeScope::Today);
    Scores friends(1, OtherPlayers::PlayerScope::Friends, OtherPlayers::TimeScope::AllTime);
    // Hands a page straight to the list without the service. A later fill replaces the scores but
    // not the record of players already used.
    auto fill = [&](Scores& list, std::vector<OtherPlayers::PlayerScore> players) {
        OtherPlayers::ScoresAnswer a;
        a.maxRange = 50;
        a.scores = std::move(players);
        a.numScores = static_cast<int32_t>(a.scores.size());
        list.OnAnswer(a);
    };

    fill(friends, {Player("Far", 90, true), Player("Near", 38, true), Player("Stranger", 30, false),
                   Player("Behind", 12, true)});
    // The page runs from high to low and is searched from its end, so the first friend above the
    // given score is the nearest. From 12 the search passes the stranger at 30 and finds Near at
    // 38. The score must be strictly higher, so 90 finds nobody and gives the all-zero player.
    EXPECT_EQ(friends.GetFriendPlayerWithSuperiorScore(5).displayName, "Behind") << "the nearest above, last first";
    EXPECT_EQ(friends.GetFriendPlayerWithSuperiorScore(12).displayName, "Near");
    EXPECT_EQ(friends.GetFriendPlayerWithSuperiorScore(90).score, 0);

    // Scores close together all qualify whatever the range; one who never got past 10 never does.
    fill(everyone, {Player("C", 130, false), Player("B", 120, false), Player("A", 100, false, 10)});
    // No score lies between 0 and 10, yet B qualifies because the page only spans 100 to 130. A
    // comes later in the list but is passed over for a best of 10. Once B is marked as used, the
    // same question gives C.
    EXPECT_EQ(everyone.GetNextUnusedUnfriendlyPlayerWithScoreInRange(0, 10).displayName, "B");
    everyone.PlayerUsed(everyone.GetNextUnusedUnfriendlyPlayerWithScoreInRange(0, 10).playerHash);
    EXPECT_EQ(everyone.GetNextUnusedUnfriendlyPlayerWithScoreInRange(0, 10).displayName, "C");

    // Spread out, the range decides.
    fill(everyone, {Player("Top", 400, false), Player("Mid", 95, false), Player("Low", 20, false)});
    // This page spans 20 to 400, so the score must lie in the range: of the three only Mid, at 95,
    // is between 80 and 120.
    EXPECT_EQ(everyone.GetNextUnusedUnfriendlyPlayerWithScoreInRange(80, 120).displayName, "Mid");
    EXPECT_EQ(everyone.GetNextUnusedUnfriendlyPlayerWithScoreInRange(120, 400).score, 0) << "the top is excluded";

    Scores used(1, OtherPlayers::PlayerScope::Global, OtherPlayers::TimeScope::Today);
    // The oldest entry is dropped only when more than 100 are held before adding, so the list
    // settles at 101. The 102nd and 103rd players push out 1 and 2, which leaves 3 at the front.
    for (uint32_t h = 1; h <= 103; ++h) used.PlayerUsed(h);
    EXPECT_EQ(used.recentlyUsedPlayers.size(), 101u);
    EXPECT_EQ(used.recentlyUsedPlayers.front(), 3u);
    used.PlayerUsed(50);  // Known already: the oldest still goes, and nothing comes in.
    EXPECT_EQ(used.recentlyUsedPlayers.size(), 100u);
    EXPECT_EQ(used.recentlyUsedPlayers.front(), 4u);
}

namespace {
class LeaderboardStreet : public ::testing::Test {
protected:
    // The town's street, its chunks of 15, and a best of 5: the chunk ahead is the second (15 to 30).
    void SetUp() override {
        // The worlds are loaded after the save member exists, so their items belong to this test's
        // inventory, and DistanceReached can then be set. A best of 5 lies in chunk 0, which makes
        // chunk 1 the one ahead.
        testing_support::LoadShippedWorlds();
        World::GetWorldForType(WorldType::City)->DistanceReached->SetValue(5);
        engine::LoadSceneInto(engine.CurrentScene(), "Scenes/Game");
        // Read only after the scene is loaded, as the game object comes with it.
        game = Game::Instance();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame({1.0f / 60.0f, false});
    }
    // Dereferences without a check, so a test must first see that otherPlayers is set.
    OtherPlayers& others() { return *game->otherPlayers.Get(); }

    // Members are destroyed in reverse order: the service withdraws its callbacks first, then the
    // engine goes, and the save lasts longest.
    testing_support::FreshSave save;
    engine::Engine engine;
    Game* game = nullptr;
    FakeService service;
};
}  // namespace

// The friend just ahead of the player's best stands in the chunk ahead as the one to beat, with their name as
// they wrote it; a friend further on waits for a later chunk; and the figures go when the world no longer allows
// them.
TEST_F(LeaderboardStreet, TheFriendJustAheadStandsInTheChunkAheadAsTheOneToBeat) {
    // Ada's 22 falls in the chunk from 15 to 30 and Far's 40 in the next one. The braces and
    // percent sign in her name would show up if the tag treated it as a format.
    service.friends = {Player("Far", 40, true), Player("Ada {0}%s", 22, true)};
    service.friends[1].context = Look(22, 1, 2, 3, true);
    service.Install();
    // Waits at most 900 frames, 15 seconds of game time, so a start that never reaches gameplay
    // fails instead of hanging.
    for (int i = 0; i < 900 && !game->IsInGameplay(); ++i) Frames(1);
    ASSERT_TRUE(game->otherPlayers.Get());
    ASSERT_EQ(Game::LengthPerChunk(), 15);
    // Two seconds of frames cover the half-second wait between the rank and the page.
    Frames(120);  // The rank, then the page.

    ASSERT_GE(service.asked.size(), 2u);
    ASSERT_EQ(OtherPlayers::leaderboardsForCurrentWorld()->friendsAlltimeDistances.numScores(), 2);
    others().CheckShouldSpawnNextDancer();
    ASSERT_EQ(OtherPlayers::leaderboardsForCurrentWorld()->lastDancerPlayerSpawnedInChunk, 1);
    ASSERT_EQ(others().shown().size(), 1u);
    const OtherPlayers::OtherPlayer& ada = others().shown()[0];
    EXPECT_TRUE(ada.isOneToBeat);
    // She stands at 24, two past her score of 22, and still inside the chunk from 15 to 30.
    EXPECT_EQ(ada.spawnedAtDistance, 24);
    EXPECT_EQ(ada.tagText, "Ada {0}%s\nBest: 22 m");
    // Copied out because ada refers into the shown list and is invalid once her entry is removed.
    // The copied reference can still be asked afterwards whether the tag exists.
    const engine::Ref<FontRenderer> tagRef = ada.nameTag;
    const FontRenderer* tag = tagRef.Get();
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->text, "{0}") << "the name goes in whole, never read as a format";
    // The name travels as the inserted string while the format stays a bare placeholder, so its
    // own braces are not expanded.
    EXPECT_EQ(tag->stringToInsert, ada.tagText);
    ASSERT_TRUE(ada.figure);
    EXPECT_TRUE(ada.figure->isFemale());
    EXPECT_LT(ada.pos.x, -0.65f) << "across the strip from the camera";

    // Chunk 1 is already recorded as served, so a second check adds nobody.
    others().CheckShouldSpawnNextDancer();
    EXPECT_EQ(others().shown().size(), 1u) << "one figure a chunk";

    Frames(30);
    ASSERT_EQ(others().shown().size(), 1u);
    World::Instance()->checkpointLength = 0;  // No stretches: nothing to divide by, and the figure stays.
    Frames(5);
    EXPECT_EQ(others().shown().size(), 1u);
    // Withdrawing permission removes figures already standing, not just future ones; the frames
    // give the game time to notice.
    World::Instance()->allowOtherPlayers = false;
    Frames(2);
    EXPECT_TRUE(others().shown().empty());
    EXPECT_FALSE(tagRef.Get()) << "its tag goes with it";
}
