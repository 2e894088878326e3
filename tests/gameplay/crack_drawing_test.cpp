// How a slab's combo outline opens and closes, and how the killing joint blinks.
#include "gameplay/crack_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/assets/resources.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "engine/scene/type.h"
#include "game/game_test_support.h"
#include "game/world/global_references.h"
#include "gameplay/biped.h"
#include "gameplay/crack.h"
#include "gameplay/ground.h"

using gameplay::Crack;
using gameplay::CrackDrawing;

namespace {

// Slabs 1 to 3 of one chain, each landed on a second after the one before: slab 3 has combo number 1.
struct Chain {
    std::unique_ptr<gameplay::Ground> lane = gameplay::Ground::MakeLane(0.0f, std::vector<float>(5, 1.0f), 0.1f);
    Crack& slab(size_t i) { return lane->CrackAt(i); }
    Chain() {
        for (size_t i = 1; i <= 3; ++i) {
            slab(i).stepCount = 1;
            slab(i).comboCountOnStep = static_cast<int32_t>(i);
            slab(i).comboIndexOnStep = 7;
            slab(i).firstSteppedOnAtTime = static_cast<float>(i);
        }
    }
};

TEST(CrackDrawing, TheOutlineGrowsInBehindALandingAndBreaksWhenTheComboIsLost) {
    Chain chain;
    Crack& third = chain.slab(3);
    const struct {
        float now, lostAt, amount;
    } cases[] = {
        {3.0f, 0.0f, -1.0f},   // just landed: nothing yet
        {3.05f, 0.0f, -0.5f},  // growing in along the slab
        {3.2f, 0.0f, 0.0f},    // fully shown
        {3.2f, 3.15f, 1.0f},   // lost 0.05 s ago... gone after 0.1 s
        {3.2f, 3.15f + 0.05f, 0.0f},
    };
    for (const auto& [now, lostAt, amount] : cases) {
        third.loseComboAtTime = lostAt;
        float expected = amount;
        if (lostAt > 0.0f) expected = std::clamp((now - lostAt) / 0.1f, 0.0f, 1.0f);
        EXPECT_NEAR(CrackDrawing::ShutterDoorTransitionAmount(third, now), expected, 1e-4f) << now << " " << lostAt;
    }
    EXPECT_EQ(CrackDrawing::ShutterDoorTransitionAmount(chain.slab(1), 3.2f), 1.0f) << "number 0 draws nothing";
}

TEST(CrackDrawing, APaidGroupClosesThenBlinksThreeTimesASecondAndIsGone) {
    Chain chain;
    Crack& third = chain.slab(3);
    third.cashInAtTime = 10.0f;
    const struct {
        float now, amount;
    } cases[] = {
        {10.05f, 0.0f},                 // closing over the group
        {10.2f, 0.0f},                  // shown
        {10.3f, 1.0f},                  // blinking: hidden while 3 x age has a fraction past a half
        {10.45f, 0.0f},                 // 3 x 0.45 = 1.35: shown
        {10.6f, 1.0f},  {11.1f, 1.0f},  // and gone after a second
    };
    for (const auto& [now, amount] : cases)
        EXPECT_NEAR(CrackDrawing::ShutterDoorTransitionAmount(third, now), amount, 1e-4f) << now;
}

TEST(CrackDrawing, TheKillingJointBlinksForThreeQuartersOfASecond) {
    const struct {
        float t;
        bool on;
    } cases[] = {{0.0f, true},  {0.1f, true},  {0.13f, false}, {0.26f, true},
                 {0.4f, false}, {0.55f, true}, {0.8f, false},  {-1.0f, false}};
    for (const auto& [t, on] : cases) EXPECT_EQ(CrackDrawing::FailFlashOn(t), on) << t;
}

// With a coffee every second chunk of ten, the run's first coffee waits two chunks past the start line.
TEST(CrackDrawing, ACoffeeIsOfferedOnlyOnTheEveryFewChunksGridFromTheStartLine) {
    const struct {
        int32_t every;
        float line;
        bool offered;
    } cases[] = {
        {2, 0.0f, false}, {2, 10.0f, false}, {2, 20.0f, true},  {2, 25.0f, true},  {2, 30.0f, false},
        {2, 40.0f, true}, {3, 30.0f, true},  {3, 40.0f, false}, {0, 20.0f, false},  // no coffee in a world without a
                                                                                    // grid
    };
    testing_support::GameScene scene(10, 30);
    World& city = scene.worlds[WorldType::City];
    auto lane = gameplay::Ground::MakeLane(0.0f, std::vector<float>(10, 5.0f), 0.0f);
    for (const auto& [every, line, offered] : cases) {
        city.chunksPerSpeedupTile = every;
        const Crack* slab = nullptr;
        for (size_t i = 0; i < lane->CrackCount(); ++i)
            if (lane->CrackAt(i).maxPos() == line) slab = &lane->CrackAt(i);
        ASSERT_NE(slab, nullptr) << line;
        EXPECT_EQ(CrackDrawing::OffersCoffee(*slab), offered) << every << " " << line;
    }
}

}  // namespace

namespace {

TEST(CrackDrawing, APresentsOutlineGrowsInWhenTakenAndGoesWhenItsStretchFails) {
    testing_support::GameScene scene;
    scene.worlds[WorldType::City].scoreType = World::ScoreType::COLLECTED;
    auto lane = gameplay::Ground::MakeLane(0.0f, std::vector<float>(4, 1.0f), 0.1f);
    Crack& present = lane->CrackAt(1);
    present.presentType = Crack::HalfPaverType::LEFT;
    present.presentCollectedAtTime = 5.0f;
    present.collectedComboState = Crack::CollectComboState::FIRST;
    const struct {
        float now;
        bool failed;
        float amount;
    } cases[] = {
        {5.0f, false, -1.0f},   // just taken
        {5.05f, false, -0.5f},  // growing in
        {5.5f, false, 0.0f},    // shown while the stretch goes on
        {5.5f, true, 1.0f},     // a missed present closes it
    };
    for (const auto& [now, failed, amount] : cases) {
        present.collectedComboFailed = failed;
        EXPECT_NEAR(CrackDrawing::CollectedComboTransitionAmount(present, now), amount, 1e-4f) << now << failed;
    }
    gameplay::ComboDrawInfo info = CrackDrawing::GetComboDrawInfo(present, 5.5f);
    EXPECT_EQ(info.number, 1) << "the present world's outline shows where the present stands in its stretch";
    EXPECT_TRUE(info.isFirstPartOfCombo && info.isLastPartOfCombo) << "each present is framed on its own";
    EXPECT_EQ(CrackDrawing::CollectedComboTransitionAmount(lane->CrackAt(2), 5.5f), 1.0f) << "no present, no frame";
}

TEST(CrackDrawing, AJointIsColouredOnlyWhereItMatters) {
    testing_support::GameScene scene(10, 30);
    scene.UntilInGameplay();
    auto lane = gameplay::Ground::MakeLane(0.0f, std::vector<float>(4, 1.0f), 0.1f);
    const engine::Color red{1.0f, 0.0f, 0.0f, 1.0f}, grey{0.9f, 0.9f, 0.9f, 1.0f};
    const struct {
        Crack::CrackType type;
        bool blown, touched;
        std::optional<engine::Color> colour;
    } cases[] = {
        {Crack::CrackType::NORMAL, false, false, std::nullopt},
        {Crack::CrackType::FILLED, false, false, grey},
        {Crack::CrackType::EXPLOSIVE, false, false, red},
        {Crack::CrackType::EXPLOSIVE, true, true, std::nullopt},  // once blown the hole speaks for itself
        {Crack::CrackType::NORMAL, false, true, red},             // where the figure fell, while the blink is on
    };
    gameplay::BiPed& legs = *gameplay::BiPed::Instance();
    ASSERT_TRUE(legs.FallOver(gameplay::BiPed::DeathType::Crack, legs.currentFoot()));
    Crack& c = lane->CrackAt(2);
    for (const auto& [type, blown, touched, colour] : cases) {
        c.crackType = type;
        c.hasSpawnedExplosionParticle = blown;
        c.steppedBetweenMeAndPrevious = touched;
        EXPECT_EQ(CrackDrawing::JointColour(c), colour) << static_cast<int>(type) << blown << touched;
    }
    scene.Seconds(1.0f);
    EXPECT_EQ(CrackDrawing::JointColour(c), std::nullopt) << "the blink is over";
}

TEST(CrackDrawing, AnEndedTimedRunBlinksItsFinishingLinePaleAndYellow) {
    testing_support::GameScene scene(
        10, 30, [](testing_support::TestWorlds& w) { w[WorldType::City].scoreType = World::ScoreType::TIMED; });
    scene.UntilInGameplay();
    auto lane = gameplay::Ground::MakeLane(0.0f, std::vector<float>(4, 1.0f), 0.1f);
    Crack& last = *lane->Last();
    EXPECT_EQ(CrackDrawing::JointColour(last), std::nullopt) << "alive";
    gameplay::BiPed& legs = *gameplay::BiPed::Instance();
    ASSERT_TRUE(legs.FallOver(gameplay::BiPed::DeathType::Crack, legs.currentFoot()));
    const engine::Color pale{0.9f, 0.9f, 0.9f, 1.0f}, yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    EXPECT_EQ(CrackDrawing::JointColour(last), pale) << "blink on at the death";
    EXPECT_EQ(CrackDrawing::JointColour(lane->CrackAt(1)), std::nullopt) << "only the line";
    scene.Seconds(0.15f);
    EXPECT_EQ(CrackDrawing::JointColour(last), yellow);
}

TEST(CrackDrawing, AGrowingWorldsSlabFillsInAFifthOfASecondAfterTheOneBefore) {
    testing_support::GameScene scene;
    auto lane = gameplay::Ground::MakeLane(20.0f, std::vector<float>(4, 1.0f), 0.1f);
    Crack &before = lane->CrackAt(1), &slab = lane->CrackAt(2);
    before.stepCount = 1;
    before.firstSteppedOnAtTime = 10.0f;
    const struct { float now, fill; } cases[] = {{10.0f, 0.0f}, {10.1f, 0.5f}, {10.2f, 1.0f}, {12.0f, 1.0f}};
    for (const auto& [now, fill] : cases) EXPECT_NEAR(CrackDrawing::GrowingFillAmount(slab, now), fill, 1e-4f) << now;
    before.explosionStartedAtTime = 9.0f;
    EXPECT_EQ(CrackDrawing::GrowingFillAmount(slab, 12.0f), 0.0f) << "a blown slab passes nothing on";
    slab.crackType = Crack::CrackType::FILLED;
    EXPECT_EQ(CrackDrawing::GrowingFillAmount(slab, 0.0f), 1.0f);
    auto behind = gameplay::Ground::MakeLane(-10.0f, std::vector<float>(2, 1.0f), 0.1f);
    behind->CrackAt(0).stepCount = 1;
    behind->CrackAt(0).firstSteppedOnAtTime = 10.0f;
    EXPECT_EQ(CrackDrawing::GrowingFillAmount(behind->CrackAt(1), 12.0f), 0.0f) << "behind the start slabs stay bare";
}

// With a second to the collapse and pieces that drop two units a second: the first group's pieces leave one after
// another from the landing on, the other groups all at the collapse.
TEST(CrackDrawing, ACollapsingSlabsFirstPiecesCrumbleFromTheLandingAndTheRestDropAtTheCollapse) {
    testing_support::GameScene scene;
    GlobalReferences& refs = *GlobalReferences::Instance();
    const float keepTime = refs.timedPaverTimeToCollapse, keepSpeed = refs.timedPaverFallSpeed;
    refs.timedPaverTimeToCollapse = 1.0f;
    refs.timedPaverFallSpeed = 2.0f;
    auto lane = gameplay::Ground::MakeLane(0.0f, std::vector<float>(2, 1.5f), 0.1f);
    Crack& slab = lane->CrackAt(1);
    slab.timedPaverIndex = 0;
    EXPECT_EQ(CrackDrawing::TimedPieceDrop(slab, 0, 0, 4, 5.0f), 0.0f) << "standing";
    slab.collapsePaverAtTime = 10.0f;  // trodden on at 9
    const struct {
        int32_t group, j;
        float now, drop;
    } cases[] = {
        {0, 0, 9.0f, 0.0f}, {0, 0, 9.5f, 1.0f},  // the first piece goes at the landing
        {0, 2, 9.5f, 0.2f},                      // the third of four waits 0.4 s
        {0, 3, 9.5f, 0.0f}, {0, 3, 9.7f, 0.2f},  // the last waits 0.6 s
        {1, 0, 9.9f, 0.0f}, {1, 3, 10.5f, 1.0f},
    };
    for (const auto& [group, j, now, drop] : cases)
        EXPECT_NEAR(CrackDrawing::TimedPieceDrop(slab, group, j, 4, now), drop, 1e-4f) << group << j << now;
    refs.timedPaverTimeToCollapse = keepTime;
    refs.timedPaverFallSpeed = keepSpeed;
}

}  // namespace

namespace {

// What one frame draws of `mesh`: how many, and the lowest.
struct Drawn {
    int count = 0;
    float lowest = 1e9f;
};

// Meshes are told apart by resource path: a test that empties the resource cache earlier in the process leaves the
// shared table holding meshes that a new load would not hand back.
Drawn DrawnOf(CrackDrawing& drawing, gameplay::Ground& lane, const std::string& meshPath, float now) {
    engine::Graphics::ClearQueuedDraws();
    drawing.DrawLane(lane, now);
    Drawn d;
    for (const engine::ImmediateDraw& q : engine::Graphics::QueuedDraws()) {
        if (!q.mesh || q.mesh->Path() != meshPath) continue;
        ++d.count;
        d.lowest = std::min(d.lowest, q.matrix[3].y);
    }
    return d;
}

TEST(CrackDrawing, ACollapsingSlabIsDrawnFromItsTemplatesPiecesWhichDropAwayAfterTheCollapse) {
    testing_support::GameScene scene;
    auto lane = gameplay::Ground::MakeLane(0.0f, std::vector<float>(3, 1.2f), 0.1f);
    Crack& slab = lane->CrackAt(1);
    slab.timedPaverIndex = 0;  // the short collapsing slab: four tiles over a glowing bed
    auto& drawing = scene.engine.CurrentScene().CreateObject("Drawing").AddComponent<CrackDrawing>();
    const std::string tile = "Models/Paving/Lava/TimedTile";
    Drawn standing = DrawnOf(drawing, *lane, tile, 5.0f);
    EXPECT_EQ(standing.count, 4);
    EXPECT_NEAR(standing.lowest, 0.0625f, 1e-4f) << "the tiles' tops are the slab's";
    slab.collapsePaverAtTime = 5.0f;
    Drawn fallen = DrawnOf(drawing, *lane, tile, 6.0f);
    EXPECT_EQ(fallen.count, 4);
    EXPECT_LT(fallen.lowest, -0.5f) << "a second after the collapse they have dropped away";
    engine::Graphics::ClearQueuedDraws();
}

// The fill that shows which slabs a growing world's walk has reached, and the one to step on next, lies on the slab's
// top where it can be seen, and under the footstep marks.
TEST(CrackDrawing, AGrowingWorldsFillLiesOnTheSlabUnderTheFootstepMarks) {
    testing_support::GameScene scene(
        10, 30, [](testing_support::TestWorlds& w) { w[WorldType::City].everIncreasingCheckpointSize = true; });
    scene.UntilInGameplay();
    constexpr float kSlabTop = 0.0625f, kMarkHeight = 129.0f / 2048.0f, kLength = 1.2f;
    auto lane = gameplay::Ground::MakeLane(20.0f, std::vector<float>(3, kLength), 0.1f);
    lane->CrackAt(0).stepCount = 1;
    lane->CrackAt(0).firstSteppedOnAtTime = 1.0f;
    auto& drawing = scene.engine.CurrentScene().CreateObject("Drawing").AddComponent<CrackDrawing>();
    ASSERT_EQ(CrackDrawing::GrowingFillAmount(lane->CrackAt(1), 5.0f), 1.0f);
    engine::Graphics::ClearQueuedDraws();
    drawing.DrawLane(*lane, 5.0f);
    int fills = 0;
    for (const engine::ImmediateDraw& q : engine::Graphics::QueuedDraws()) {
        if (!q.mesh || q.mesh->Path() != "Models/Paving/Slab" || std::abs(q.matrix[2].z - kLength) > 1e-4f) continue;
        ++fills;
        float top = q.matrix[3].y;  // The slab's mesh has its top at its origin.
        EXPECT_GT(top, kSlabTop) << "not hidden in the slab";
        EXPECT_LT(top, kMarkHeight) << "under the marks";
    }
    EXPECT_EQ(fills, 1) << "the slab after the one stepped on";
    engine::Graphics::ClearQueuedDraws();
}

}  // namespace
