// The activity course: out to the far line, about, and home to the start line for the win.
#include <gtest/gtest.h>

#include "events/vanto_activity_control.h"
#include "events/vanto_control.h"
#include "figure_fixture.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "gameplay/movement_properties.h"
#include "standins/analytics_stand_in.h"

using gameplay::BiPed;
using gameplay_test::FigureFixture;
using standins::AnalyticsStandIn;

namespace {

constexpr float kTurnZ = 32.0f;
const engine::Vec3 kReturnCameraOffset{0.0f, 0.0f, -3.31f};

// Presses for a fixed time, lets the foot land, rests a moment and goes again: steady strides on a lane without
// joints, in whichever direction the figure faces.
class SteadyPresser {
public:
    explicit SteadyPresser(const BiPed& b) : biPed(b) {}
    bool Decide() {
        constexpr int kHold = 13, kRest = 4;
        if (held > 0 && held < kHold) return ++held, true;
        if (held >= kHold) held = -1;
        if (biPed.isFootInTheAir()) return false;
        if (++rested < kRest) return false;
        rested = 0;
        held = 1;
        return true;
    }

private:
    const BiPed& biPed;
    int held = 0;
    int rested = 0;
};

class ActivityCourse : public FigureFixture {
protected:
    void SetUp() override {
        FigureFixture::SetUp();
        world = World::Instance();
        ASSERT_NE(world, nullptr);
        scoreType = world->scoreType;
        cameraOffsets = world->gameplayCameraOffsets;
        world->scoreType = World::ScoreType::COLLECTEDTIME;
        activity = VantoActivityControl{};
    }
    void TearDown() override {
        if (!world) return;
        world->scoreType = scoreType;
        world->gameplayCameraOffsets = cameraOffsets;
        activity = VantoActivityControl{};
    }

    World* world = nullptr;
    World::ScoreType scoreType{};
    std::vector<engine::Vec3> cameraOffsets;
    VantoActivityControl& activity = VantoActivityControl::Instance();
    InventoryItem& savedPresents = *Inventory::Instance().VantoActivityPresentCounts;
};

TEST_F(ActivityCourse, TheFigureTurnsAtTheFarLineAndWinsWhenItsFrontToeIsHome) {
    auto analytics = AnalyticsStandIn::Install(engine.Bridge(), {});
    savedPresents.SetValue(10);
    activity.presentCount = 3;
    // One long slab from behind the start line to beyond the far line: nothing to trip on either way.
    standZ = kTurnZ - 1.5f;
    Rebuild({kTurnZ + 4.0f, 2.0f}, -(kTurnZ + 0.0f));
    SteadyPresser presser(legs());

    for (int i = 0; i < 60 * 10 && !legs().flipDirection; ++i) Step(presser.Decide());
    ASSERT_TRUE(legs().flipDirection);
    EXPECT_TRUE(legs().inFrontFoot()->isAttachedToGround());
    EXPECT_GE(legs().inFrontFoot()->tippyToePos().z, kTurnZ);
    EXPECT_LT(legs().inFrontFoot()->tippyToePos().z, kTurnZ + 1.5f) << "the turn comes at the first landing past it";
    EXPECT_EQ(world->gameplayCameraOffsets.front(), kReturnCameraOffset);

    // Five degrees a physics step, and no step begins until the figure faces home.
    int turning = 0, liftsWhileTurning = 0;
    for (; legs().flipDirectioning && turning < 100; ++turning) {
        int liftedAt = legs().startedLiftingCurrentFootAtFixedFrame;
        Step(true);
        if (legs().startedLiftingCurrentFootAtFixedFrame != liftedAt &&
            legs().startedLiftingCurrentFootAtFixedFrame >= 0)
            ++liftsWhileTurning;
    }
    EXPECT_NEAR(turning, 180.0 / 5.0, 1.0) << "steps of 5 degrees for half a turn";
    EXPECT_EQ(liftsWhileTurning, 0);
    EXPECT_NEAR(legs().forwardDirection().z, -1.0f, 1e-4f);
    Step(false);

    float toeBefore = 0.0f;
    for (int i = 0; i < 60 * 40 && !legs().hasFallenOver(); ++i) {
        toeBefore = legs().inFrontFoot()->tippyToePos().z;
        Step(presser.Decide());
    }
    ASSERT_TRUE(legs().hasFallenOver()) << "walking home from z " << toeBefore;
    EXPECT_EQ(legs().deathType(), BiPed::DeathType::ReachedCheckpoint);
    EXPECT_GT(toeBefore, 0.0f) << "the run ends the moment the toe is home";
    EXPECT_TRUE(activity.isWon);
    EXPECT_TRUE(activity.isGameOver);
    EXPECT_EQ(savedPresents.Value(), 13) << "the run's presents go into the balance again at the win";
    EXPECT_EQ(
        analytics->EventsWithId("VantoMetrics_Moxbellow"),
        (std::vector<AnalyticsStandIn::Event>{{"trackEvent", "VantoMetrics_Moxbellow", R"({"PresentCount":"3"})"}}));
    EXPECT_EQ(world->gameplayCameraOffsets.front(), kReturnCameraOffset) << "the offset stays until changed again";
}

// A figure that cannot fall (the debug option) wins nothing while it stands past the line, and wins once when it can.
TEST_F(ActivityCourse, OnlyAFallPaysTheWinAndItPaysOnce) {
    savedPresents.SetValue(0);
    activity.presentCount = 2;
    standZ = 0.5f;
    Rebuild({4.0f, 2.0f}, -2.5f);
    legs().flipDirection = legs().flipDirectioning = true;
    Run(false, 40);
    ASSERT_FALSE(legs().flipDirectioning);
    ASSERT_GT(legs().inFrontFoot()->tippyToePos().z, 0.0f) << "turned about, the figure still stands short of home";
    SteadyPresser presser(legs());
    game->movementProperties->isInvincible = true;
    for (int i = 0; i < 60 * 3 && legs().inFrontFoot()->tippyToePos().z > -0.3f; ++i) Step(presser.Decide());
    ASSERT_LE(legs().inFrontFoot()->tippyToePos().z, 0.0f);
    Run(false, 10);
    EXPECT_FALSE(legs().hasFallenOver());
    EXPECT_FALSE(activity.isGameOver);
    EXPECT_FALSE(activity.isWon);
    EXPECT_EQ(savedPresents.Value(), 0);

    game->movementProperties->isInvincible = false;
    Run(false, 10);
    EXPECT_EQ(legs().deathType(), BiPed::DeathType::ReachedCheckpoint);
    EXPECT_TRUE(activity.isWon);
    EXPECT_EQ(savedPresents.Value(), 2);
}

// The count-down of a timed mission runs on the player's physics steps alone, and only while the player lives.
TEST_F(ActivityCourse, TheActivityClockCountsEachPhysicsStepOnceWhateverWalks) {
    gameplay::Figure& other = *[&] {
        auto f = std::make_unique<gameplay::Figure>(character, gameplay::CharacterType::Bystander);
        f->Create(engine.CurrentScene(), engine::Vec3(2.0f, gameplay::Foot::kGroundHeight, standZ));
        gameplay::Figure* raw = f.get();
        engine.CurrentScene().CreateObject("Bystander").AddComponent<gameplay::FigureDriver>().SetFigure(std::move(f));
        return raw;
    }();
    ASSERT_TRUE(other.legs().gameObject());
    // The clock runs while the activity's window is open and the mission has been accepted.
    ASSERT_NE(game->vantoControl, nullptr);
    game->vantoControl->isActiveActivity = true;
    activity.hasActivated = true;
    int before = activity.fixedFrameCount;
    Run(false, 30);
    EXPECT_EQ(activity.fixedFrameCount - before, 30);

    activity.playerDied = true;
    Run(false, 5);
    EXPECT_EQ(activity.fixedFrameCount - before, 30) << "a failed mission stops the clock";
    activity.playerDied = false;
    legs().FallOver(BiPed::DeathType::Crack, nullptr);
    Run(false, 5);
    EXPECT_EQ(activity.fixedFrameCount - before, 30) << "so does a fall";
    game->vantoControl->isActiveActivity = false;
}

}  // namespace
