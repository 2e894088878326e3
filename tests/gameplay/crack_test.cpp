// Cracks and lanes: the pool, the gap in front of each slab, the lane's order and numbering, and the questions feet,
// stands and the level ask of a lane.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/scene/time.h"
#include "game/game_test_support.h"
#include "gameplay/crack.h"
#include "gameplay/ground.h"

using gameplay::Crack;
using gameplay::Ground;
using Type = Crack::CrackType;

namespace {

// Slab lines are sums of float lengths and joints, so positions such as 2.1 come out slightly off
// and are compared within this tolerance.
constexpr float kEps = 1e-5f;

// The line and length are set before the insertion because the lane sorts by localStartPoint. The
// crack comes from the shared pool and goes back there with its lane, so the returned reference
// must not be used after the lane is gone.
Crack& AddCrack(Ground& lane, float line, float length = 1.0f) {
    Crack& c = *Crack::GetNewCrack();
    c.localStartPoint = line;
    c.length = length;
    lane.AddCrackToListInOrder(c);
    return c;
}

/// Slabs of one unit with joints of a tenth: lines at 0, 1.1, 2.2, ...
std::unique_ptr<Ground> EvenLane(int count) {
    std::vector<float> slabs(static_cast<size_t>(count), 1.0f);
    return Ground::MakeLane(0.0f, slabs, 0.1f);
}

}  // namespace

// Fields are first given values they would not have after a reset, so one that the pool forgets to
// clear shows up when the same object is handed out again.
TEST(Crack, TheFreeListHandsBackTheLastDestroyedCrackCleanedButWithItsLengths) {
    Crack* c = Crack::GetNewCrack();
    c->length = 2.5f;
    c->width = 0.7f;
    c->crackType = Type::WEB;
    c->hasCoin = c->isCoinBag = c->isSpeedupCrack = true;
    c->xPos = 3.0f;
    c->scale = {2.0f, 2.0f, 2.0f};
    c->crackIndex = 1030;
    c->timedPaverIndex = 2;
    c->presentType = Crack::HalfPaverType::LEFT;
    c->missionTag = "Timed";
    // Read while c is still in use. An unchanged count after the next GetNewCrack then proves that
    // the crack came from the free list.
    int32_t allocated = Crack::AllocatedCount();
    Crack::Destroy(c);
    // This comes after c is handed back on purpose: had null been put on the list as its newest
    // entry, the next crack handed out would not be c.
    Crack::Destroy(nullptr);
    Crack* again = Crack::GetNewCrack();
    EXPECT_EQ(again, c) << "last in, first out";
    EXPECT_EQ(Crack::AllocatedCount(), allocated) << "nothing new was allocated";
    EXPECT_EQ(again->crackType, Type::NORMAL);
    EXPECT_FALSE(again->hasCoin || again->isCoinBag || again->isSpeedupCrack);
    EXPECT_EQ(again->xPos, 0.0f);
    EXPECT_EQ(again->scale, engine::Vec3(1.0f));
    EXPECT_EQ(again->crackIndex, -1);
    EXPECT_EQ(again->timedPaverIndex, -1);
    EXPECT_EQ(again->presentType, Crack::HalfPaverType::NONE);
    EXPECT_EQ(again->missionTag, "") << "a recycled slab would count for a tagged mission";
    // Length and width survive recycling, so whoever takes a crack from the pool must set them and
    // cannot count on a default.
    EXPECT_EQ(again->length, 2.5f);
    EXPECT_EQ(again->width, 0.7f);
    EXPECT_EQ(again->nextLink(), nullptr);
    Crack::Destroy(again);
}

TEST(Crack, AnEmptyFreeListAllocatesAndALaneGivesItsCracksBackWhenItGoes) {
    while (Crack::FreeCount() > 0) Crack::GetNewCrack();  // Taken for good: the pool never frees them anyway.
    // The free list is empty at this point, so each of the four slabs below has to raise the count
    // by one.
    int32_t allocated = Crack::AllocatedCount();
    {
        auto lane = EvenLane(4);
        EXPECT_EQ(Crack::AllocatedCount(), allocated + 4);
    }
    // Exactly four, since the list was empty before the inner lane was built and its end returned
    // its four slabs. AllocatedCount does not drop when cracks are returned, which is why the
    // second lane leaves it at the same value.
    EXPECT_EQ(Crack::FreeCount(), 4);
    auto lane = EvenLane(4);
    EXPECT_EQ(Crack::AllocatedCount(), allocated + 4) << "the second lane reuses them";
}

// The gap of a crack ends at its own line and starts where the last standing slab before it ends.
// For the third crack that is 1.1 + 1.0 = 2.1 up to 2.2, with its middle at 2.15.
TEST(Crack, TheGapRunsFromTheLastStandingSlabToTheLine) {
    auto lane = EvenLane(4);
    Crack &first = lane->CrackAt(0), &second = lane->CrackAt(1), &third = lane->CrackAt(2);
    EXPECT_EQ(first.prevCrack(), nullptr);
    EXPECT_NEAR(first.minPos(), -Crack::DefaultCrackSize, kEps) << "a first crack's gap is a default joint";
    EXPECT_NEAR(third.minPos(), 2.1f, kEps);
    EXPECT_NEAR(third.centerOfCrackHole(), 2.15f, kEps);

    // The clock is set by hand, and a slab counts as fallen once its collapse time has passed: 9
    // is over at time 10, while 11 is still to come.
    engine::Time::time = 10.0f;
    second.collapsePaverAtTime = 9.0f;
    // With the second slab gone, the first one is the last still standing, and it ends at 1.0.
    EXPECT_NEAR(third.minPos(), 1.0f, kEps) << "the gap reaches back over a fallen slab";
    first.collapsePaverAtTime = 5.0f;
    EXPECT_NEAR(third.minPos(), -Crack::DefaultCrackSize, kEps) << "and over every fallen slab before it";
    second.collapsePaverAtTime = 11.0f;
    EXPECT_NEAR(third.minPos(), 2.1f, kEps) << "a slab due to fall later still stands";
    first.collapsePaverAtTime = second.collapsePaverAtTime = 0.0f;
    // The clock is global, so a value left at 10 would carry over into tests that run later.
    engine::Time::time = 0.0f;
}

// With a foot of length 1, a normal gap is touched while the middle lies within 0.5 of it, from
// 0.5 to 1.6. For a web the margin is 0.25, from 0.75 to 1.35. So 0.7 touches the normal joint but
// not the web.
TEST(Crack, AFootTouchesAGapByHalfItsLengthEitherSideOrAQuarterForAWeb) {
    // The gap of the second crack runs from 1.0 to 1.1; a foot of length 1.
    auto lane = EvenLane(3);
    Crack& joint = lane->CrackAt(1);
    const struct {
        float footMiddle;
        Type type;
        bool touches;
    } cases[] = {
        {0.45f, Type::NORMAL, false}, {0.55f, Type::NORMAL, true},  {1.05f, Type::NORMAL, true},
        {1.55f, Type::NORMAL, true},  {1.65f, Type::NORMAL, false}, {0.7f, Type::NORMAL, true},
        {0.7f, Type::WEB, false},     {0.8f, Type::WEB, true},      {1.4f, Type::WEB, false},
    };
    for (const auto& [middle, type, touches] : cases) {
        joint.crackType = type;
        EXPECT_EQ(joint.IsOverlapping(middle, 1.0f), touches) << middle << " type " << static_cast<int>(type);
    }
}

TEST(Crack, TheLastCrackCreditsTheFarEndOfItsOwnSlab) {
    auto lane = EvenLane(3);
    // No game: a distance is the whole units of z. The last slab ends at 3.2; + 0.0625 + 0.05 is 3.3125.
    EXPECT_EQ(lane->CrackAt(2).DistanceReachedForCrack(), 3);
    // Any other slab credits the next line, 2.2 + 0.05.
    EXPECT_EQ(lane->CrackAt(1).DistanceReachedForCrack(), 2);
}

TEST(Ground, CracksAreKeptInLineOrderAndNumberedFromTheFirstOnesDistance) {
    Ground lane;
    Crack& c5 = AddCrack(lane, 5.0f);
    Crack& c2 = AddCrack(lane, 2.0f);
    Crack& c9 = AddCrack(lane, 9.0f);
    Crack& c7 = AddCrack(lane, 7.0f);
    std::vector<std::pair<Crack*, int>> expected = {{&c2, 1026}, {&c5, 1027}, {&c7, 1028}, {&c9, 1029}};
    // A wrong count has to stop the test here, because the loop below indexes the lane up to the
    // expected size.
    ASSERT_EQ(lane.CrackCount(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(&lane.CrackAt(i), expected[i].first) << i;
        EXPECT_EQ(lane.CrackAt(i).crackIndex, expected[i].second) << i;
    }
    EXPECT_EQ(lane.FindCrackWithIndex(1028), &c7);
    EXPECT_EQ(lane.FindCrackWithIndex(1030), nullptr);
}

TEST(Ground, AMiddleInsertionRenumbersAndResetsOnlyWhatComesAfterIt) {
    Ground lane;
    Crack& a = AddCrack(lane, 1.0f);
    Crack& b = AddCrack(lane, 3.0f);
    Crack& c = AddCrack(lane, 5.0f);
    // The steps are set once the lane is built, so a zero found later can only come from the
    // insertion that follows.
    a.stepCount = b.stepCount = c.stepCount = 4;
    Crack& inserted = AddCrack(lane, 3.0f);  // On b's line: it goes before b.
    EXPECT_EQ(inserted.prevCrack(), &a);
    EXPECT_EQ(inserted.nextCrack(), &b);
    EXPECT_EQ(a.crackIndex, 1025);
    EXPECT_EQ(inserted.crackIndex, 1026);
    EXPECT_EQ(b.crackIndex, 1027);
    EXPECT_EQ(c.crackIndex, 1028);
    EXPECT_EQ(a.stepCount, 4) << "behind the insertion nothing changes";
    EXPECT_EQ(b.stepCount, 0);
    EXPECT_EQ(c.stepCount, 0);
}

// Line -2000 would give 1024 - 2000 = -976, which is raised to 0. Valid indices are thus never
// negative, and -1 stays free to mean a crack that is in no lane.
TEST(Ground, AFirstCrackBehindTheStartIsNeverNumberedBelowZero) {
    Ground lane;
    EXPECT_EQ(AddCrack(lane, -2000.0f).crackIndex, 0);
}

// A point exactly on a line belongs to the slab that starts there, as the row at 1.1 shows. The
// furthest crack before a point is found even past the last line, but the closest one before it is
// null unless another line follows.
TEST(Ground, PositionQueriesFindTheSlabUnderAPoint) {
    auto lane = EvenLane(3);  // Lines at 0, 1.1 and 2.2.
    Crack *c0 = &lane->CrackAt(0), *c1 = &lane->CrackAt(1), *c2 = &lane->CrackAt(2);
    const struct {
        float z;
        Crack *furthestBefore, *closestBefore, *closestAfter;
    } cases[] = {
        {-0.5f, nullptr, nullptr, c0},
        {0.5f, c0, c0, c1},
        {1.05f, c0, c0, c1},  // In the gap before the second line.
        {1.1f, c1, c1, c2},
        {2.5f, c2, nullptr, nullptr},  // Beyond the last line: no crack has its line further on.
    };
    for (const auto& [z, furthest, closest, after] : cases) {
        EXPECT_EQ(lane->FurthestCrackBeforePosition(z), furthest) << z;
        EXPECT_EQ(lane->ClosestCrackBeforePosition(z), closest) << z;
        EXPECT_EQ(lane->ClosestCrackAfterPosition(z), after) << z;
    }
    // A lane without cracks answers with null, or with a shift of zero, so callers need no check
    // for emptiness first.
    Ground empty;
    EXPECT_EQ(empty.FurthestCrackBeforePosition(0.0f), nullptr);
    EXPECT_EQ(empty.CrackOverlapping(0.0f, 1.0f), nullptr);
    EXPECT_EQ(empty.MovementNeededToAvoidAnyCracks(0.0f, 1.0f, -10.0f, 10.0f), 0.0f);
}

TEST(Ground, AFootOverTwoGapsMeetsTheFurthestOpenOne) {
    auto lane = EvenLane(4);  // Gaps 1.0-1.1 and 2.1-2.2.
    // The foot reaches 0.6 either side of 1.6, from 1.0 to 2.2, and so lies over both gaps. The
    // one further along the lane wins until it is filled.
    EXPECT_EQ(lane->CrackOverlapping(1.6f, 1.2f), &lane->CrackAt(2));
    lane->CrackAt(2).crackType = Type::FILLED;
    EXPECT_EQ(lane->CrackOverlapping(1.6f, 1.2f), &lane->CrackAt(1)) << "a filled joint is harmless";
}

TEST(Ground, AFootIsMovedOffAGapTowardsTheNearerSideUnlessThatIsForbidden) {
    auto lane = EvenLane(3);  // Gap of the second crack: 1.0 to 1.1, middle 1.05. Foot of length 0.4.
    const struct {
        float z, maxResult, shift;
    } cases[] = {
        {1.05f, 10.0f, 1.0f - (0.2f + 1.05f)},  // At the middle: back.
        {1.08f, 10.0f, 1.1f - (1.08f - 0.2f)},  // Past the middle: forward, so the heel clears the line.
        {1.08f, 0.1f, 1.0f - (0.2f + 1.08f)},   // Forward is too far: back instead.
        {0.5f, 10.0f, 0.0f},                    // Clear of every gap.
    };
    for (const auto& [z, maxResult, shift] : cases)
        EXPECT_NEAR(lane->MovementNeededToAvoidAnyCracks(z, 0.4f, -10.0f, maxResult), shift, kEps) << z;
}

TEST(Ground, AStandNeedsEverySlabItSpansToAllowIt) {
    auto lane = EvenLane(4);  // Slabs 0-1, 1.1-2.1, 2.2-3.2, 3.3-4.3.
    // The second argument is the full width: 1.5 around 1.5 spans 0.75 to 2.25, which touches the
    // first three slabs.
    EXPECT_TRUE(lane->CanSpawnMidgroundElementAtPos(1.5f, 1.5f));
    lane->CrackAt(2).allowMidgroundCharacters = false;
    EXPECT_FALSE(lane->CanSpawnMidgroundElementAtPos(1.5f, 1.5f)) << "it reaches onto the third slab";
    EXPECT_TRUE(lane->CanSpawnMidgroundElementAtPos(0.8f, 1.5f)) << "0.05 to 1.55 stays on the first two";
    EXPECT_FALSE(lane->CanSpawnMidgroundElementAtPos(-1.0f, 1.5f)) << "nothing lies before its near end";
    EXPECT_FALSE(lane->CanSpawnMidgroundElementAtPos(4.5f, 1.5f)) << "past the last line";
}

TEST(Crack, CheckpointStartsAndCoffeeFollowTheWorldsLengths) {
    testing_support::GameScene scene(15, 60,
                                     [](testing_support::TestWorlds& w) { w[WorldType::City].allowCoffee = true; });
    // The world is made current before any crack is added, because the checkpoint and coffee flags
    // are decided during the insertion, from that world's settings.
    scene.game->SetCurrentWorldType(WorldType::City);
    Ground lane;
    Crack& before = AddCrack(lane, 52.0f, 1.5f);
    Crack& start = AddCrack(lane, 60.0f, 1.2f);
    Crack& after = AddCrack(lane, 61.3f, 1.2f);
    // If position 0 were not at a multiple of 60, the line at 60 would not be one either and the
    // checks below would mean nothing.
    ASSERT_EQ(scene.game->GetDistanceForWorldPosition(0.0f) % 60, 0) << "the run starts on a checkpoint";
    EXPECT_TRUE(start.isFirstCrackOfCheckpoint) << "on a whole unit at a multiple of the checkpoint length";
    EXPECT_FALSE(before.isFirstCrackOfCheckpoint);
    EXPECT_FALSE(after.isFirstCrackOfCheckpoint) << "not on a whole unit";
    // 52 / 15 rounds to 3 and 60 / 15 to 4: the first slab to start nearest chunk 4 carries the coffee.
    EXPECT_FALSE(before.isSpeedupCrack) << "nothing before it to compare with";
    EXPECT_TRUE(start.isSpeedupCrack);
    // 61.3 / 15 also rounds to 4, the same chunk as the slab before it, so no second coffee is
    // given.
    EXPECT_FALSE(after.isSpeedupCrack);
    // Near means about a fifth of a unit either side of a multiple of 15: 0.2 off still counts and
    // 0.3 does not. Zero is a border too, and 7.5 is as far from one as a point can be.
    const struct {
        float z;
        bool close;
    } cases[] = {{14.8f, true}, {15.2f, true}, {14.7f, false}, {15.3f, false}, {0.1f, true}, {7.5f, false}};
    for (const auto& [z, close] : cases) EXPECT_EQ(Crack::IsCloseToChunkBorder(z), close) << z;
}

TEST(Crack, ARevivedRunKeepsItsPresentsOnlyWhereThePresentsAreTheScore) {
    testing_support::GameScene scene(15, 60);
    const struct {
        WorldType world;
        bool kept;
    } cases[] = {{WorldType::Holiday, true}, {WorldType::City, false}};
    for (const auto& [world, kept] : cases) {
        // The score type is set for each row, so the outcome does not depend on what the test
        // worlds start with.
        scene.worlds[world].scoreType =
            world == WorldType::Holiday ? World::ScoreType::COLLECTED : World::ScoreType::PAVER;
        scene.game->SetCurrentWorldType(world);
        Ground lane;
        Crack& c = AddCrack(lane, 3.0f);
        c.presentCollectedAtTime = 4.0f;
        c.collectedComboState = Crack::CollectComboState::LAST;
        c.stepCount = 2;
        // The argument marks a revive. Even then the collected present is wiped, to -1 and NONE,
        // unless the world scores by what was collected.
        c.ResetCrack(true);
        EXPECT_EQ(c.presentCollectedAtTime, kept ? 4.0f : -1.0f) << static_cast<int>(world);
        EXPECT_EQ(c.collectedComboState, kept ? Crack::CollectComboState::LAST : Crack::CollectComboState::NONE);
        EXPECT_EQ(c.stepCount, 0) << "the steps are always cleared";
    }
}
