// A recorded run replayed by an opponent: it presses where the run pressed and lifts its feet where the run lifted
// them, step for step.
#include <gtest/gtest.h>

#include <memory>

#include "figure_fixture.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/world/world.h"
#include "gameplay/byte_array_dictionary.h"
#include "gameplay/challenges.h"
#include "gameplay/input_recording.h"
#include "level/careful_walker.h"

using gameplay::BiPed;
using gameplay::InputRecording;
using gameplay_test::FigureFixture;

namespace {

class ChallengeReplay : public FigureFixture {
protected:
    const std::vector<float> slabs{kBehind, 1.2f, 1.25f, 1.3f, 1.2f, 1.4f, 1.25f, 1.3f, 1.2f, 1.35f, 1.15f, 1.3f};
    void SetUp() override { Build(slabs); }
};

TEST_F(ChallengeReplay, TheOpponentLiftsItsFeetWhereAndWhenTheRecordedRunDid) {
    level::CarefulWalker walker(legs(), *lane);
    for (int i = 0; i < 4000 && walker.StepsTaken() < 7 && !legs().hasFallenOver(); ++i) Step(walker.Decide());
    Run(false, 40);
    ASSERT_FALSE(legs().hasFallenOver());
    ASSERT_NE(legs().recordedInput(), nullptr);
    const InputRecording recorded = *legs().recordedInput();
    ASSERT_GE(recorded.footSteps.size(), 6u);

    // The same street again, walked by an opponent replaying the run.
    figureType = gameplay::CharacterType::ChallengeOpponent;
    Rebuild(slabs);
    legs().SetRecordedInputToReplay(std::make_unique<InputRecording>(recorded));
    struct Lift {
        int32_t frame;
        float z;
    };
    std::vector<Lift> lifts;
    int lastIndex = legs().currentFootIndex;
    bool wasLifted = legs().hasLiftedCurrentFoot;
    for (int i = 0; i < recorded.frameCount + 60 && !legs().hasFallenOver(); ++i) {
        Step(false);
        bool liftedNow = legs().hasLiftedCurrentFoot && (legs().currentFootIndex != lastIndex || !wasLifted);
        if (liftedNow && legs().playback()) {
            int32_t frame = legs().fixedFrameCount - legs().playback()->startedReadingFromFixedFrame;
            lifts.push_back({frame, legs().currentFoot()->solePos().z});
        }
        lastIndex = legs().currentFootIndex;
        wasLifted = legs().hasLiftedCurrentFoot;
    }
    // Every recorded lift, each at its step and place; the run's end lays the opponent down.
    ASSERT_EQ(lifts.size(), recorded.footSteps.size());
    for (size_t i = 0; i < recorded.footSteps.size(); ++i) {
        EXPECT_NEAR(lifts[i].frame, recorded.footSteps[i].frame, 1) << "lift " << i;
        EXPECT_NEAR(lifts[i].z, recorded.footSteps[i].value, 0.05f) << "lift " << i;
    }
    EXPECT_TRUE(legs().hasFallenOver());
    EXPECT_TRUE(legs().playback()->hasEnded);
}

TEST(Challenges, TheBestOpponentAndTheStartComeFromTheOpponents) {
    World timed;
    timed.scoreType = World::ScoreType::TIMED;
    World paver;
    struct Case {
        const World* world;
        std::vector<double> results;
        std::vector<int32_t> starts;
        int32_t best;
        int32_t start;
    };
    const Case cases[] = {
        {&timed, {20.5, 18.0}, {0, 0}, 1, 0},       // The shortest time wins a timed race.
        {&paver, {20.5, 18.0}, {0, -3}, 0, 0},      // Elsewhere the highest score.
        {&paver, {7, 9, 9}, {0, -3, 250}, 1, 250},  // The first of equals; the first known start.
    };
    for (const Case& c : cases) {
        gameplay::ChallengeInfo info;
        info.world = c.world;
        info.opponents.emplace();
        for (size_t i = 0; i < c.results.size(); ++i) {
            gameplay::ChallengeInfo::Opponent o;
            o.bestScoreValue = c.results[i];
            o.startingDistance = c.starts[i];
            info.opponents->push_back(o);
        }
        gameplay::WendleChallenges::StartChallengePlaySession(info);
        EXPECT_EQ(gameplay::WendleChallenges::currentChallengeInfo().bestOpponentIndex, c.best);
        EXPECT_EQ(gameplay::WendleChallenges::currentChallengeInfo().startingDistance, c.start);
    }
    gameplay::WendleChallenges::Reset();
}

TEST(Challenges, APayloadFillsAnOpponentAndBadBytesLeaveItAlone) {
    gameplay::ChallengeInfo::Opponent opponent;
    opponent.startingDistance = 7;
    gameplay::WendleChallenges::ApplyChallengeDataFromByteArray(opponent, {1, 2, 3});
    gameplay::WendleChallenges::ApplyChallengeDataFromByteArray(opponent, {});
    EXPECT_EQ(opponent.startingDistance, 7);
    EXPECT_FALSE(opponent.recordedInput);

    InputRecording run;
    for (int i = 0; i < 50; ++i) run.AddFrame(i, i % 20 < 10, i / 10);
    gameplay::ByteArrayDictionary payload;
    payload.SetInt("startingDistance", 250);
    payload.SetArray("character", {4, 5, 6, 0, 1});
    payload.SetArray("input", run.ToByteArray());
    gameplay::WendleChallenges::ApplyChallengeDataFromByteArray(opponent, payload.ToArray());
    EXPECT_EQ(opponent.startingDistance, 250);
    EXPECT_EQ(opponent.characterCustomization, (gameplay::CharacterCustomisation{4, 5, 6, 0, 1}));
    ASSERT_TRUE(opponent.recordedInput);
    EXPECT_EQ(opponent.recordedInput->inputData, run.inputData);
    EXPECT_EQ(opponent.recordedInput->scoreData, run.scoreData);

    // A look of fewer than five bytes is no look at all.
    gameplay::ByteArrayDictionary shortLook;
    shortLook.SetArray("character", {4, 5});
    gameplay::WendleChallenges::ApplyChallengeDataFromByteArray(opponent, shortLook.ToArray());
    EXPECT_EQ(opponent.characterCustomization, gameplay::CharacterCustomisation{});
    EXPECT_EQ(opponent.startingDistance, 250);
}

// A challenge lasts one game: the run it was started from does not count as that game, and once it has been played
// the world's own best distance comes back from under the challenge's start.
TEST(Challenges, AChallengeIsPlayedOnceAndGivesTheWorldItsBestBack) {
    using gameplay::WendleChallenges;
    World world;
    InventoryItem best(Inventory::Instance(), "DistanceReachedChallengeTest", 0);
    best.SetValue(321);
    world.DistanceReached = &best;
    gameplay::ChallengeInfo info;
    info.world = &world;
    info.opponents.emplace().emplace_back();
    WendleChallenges::StartChallengePlaySession(info);
    WendleChallenges::GameEnded(true);  // The run going when the challenge was started.
    EXPECT_FALSE(WendleChallenges::currentChallengeInfo().hasPerformedInChallenge);

    WendleChallenges::RememberDistanceReached(world);
    best.SetValue(5000);  // The reload starts the challenge from its own distance.
    WendleChallenges::ClearChallengeIfHasBeenPerformedIn();
    EXPECT_TRUE(WendleChallenges::currentChallengeInfo().IsValidChallenge()) << "not played yet";
    EXPECT_EQ(best.Value(), 5000);

    WendleChallenges::Reset();  // As if the reload had happened: the challenge is under way.
    WendleChallenges::SetCurrentChallengeInfo(info);
    WendleChallenges::RememberDistanceReached(world);
    best.SetValue(5000);
    best.SetMax(5012);  // The challenge's run walks on from its start.
    WendleChallenges::GameEnded(false);
    EXPECT_TRUE(WendleChallenges::currentChallengeInfo().hasPerformedInChallenge);
    WendleChallenges::ClearChallengeIfHasBeenPerformedIn();
    EXPECT_FALSE(WendleChallenges::currentChallengeInfo().IsValidChallenge());
    EXPECT_EQ(best.Value(), 321) << "the player's own best, not the challenge's";
    WendleChallenges::Reset();
}

}  // namespace
