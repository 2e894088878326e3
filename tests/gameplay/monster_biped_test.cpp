// The Halloween monster in the real game scene: it is built only in the Halloween world and only from a list that
// names a character, its pace blends from the chase's start to full speed, a player who stands still is caught,
// the banner says so, and the activity's clock still hears one physics step per step of play.
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/random.h"
#include "engine/scene/scene.h"
#include "foundation/inventory.h"
#include "foundation/outcomes.h"
#include "game/game_test_support.h"
#include "gameplay/biped.h"
#include "gameplay/monster_biped.h"
#include "gameplay/step_outcomes.h"
#include "ui/text/font_renderer.h"

namespace {

using gameplay::BiPed;
using gameplay::MonsterBiped;

/// The game scene with the Halloween world chosen.
struct MonsterScene {
    MonsterScene()
        : scene(10, 30, [](testing_support::TestWorlds&) {
              Inventory::Instance().SelectedWorldType->SetValue(static_cast<int32_t>(WorldType::Halloween));
          }) {
        engine::Random::Seed(11);
        std::vector<MonsterBiped*> found;
        scene.engine.CurrentScene().FindComponents(found, true);
        monster = found.empty() ? nullptr : found[0];
    }
    testing_support::GameScene scene;
    MonsterBiped* monster = nullptr;
};

}  // namespace

TEST(MonsterBiped, IsBuiltInTheHalloweenWorldFromAListThatNamesACharacter) {
    MonsterScene s;
    ASSERT_NE(s.monster, nullptr) << "the scene has one";
    s.scene.Frames(5);
    ASSERT_NE(s.monster->legs(), nullptr);
    EXPECT_TRUE(s.monster->legs()->isChaser());
    EXPECT_LT(s.monster->legs()->averageFootPos().z, BiPed::Instance()->averageFootPos().z) << "behind the player";

    // A list with nothing in it, or a name the catalogue lacks, builds no monster; nothing breaks.
    for (std::vector<std::string> list : {std::vector<std::string>{}, std::vector<std::string>{"NoSuchMonster"}}) {
        s.monster->DestroyCharacter();
        s.monster->monstersToCreate = list;
        s.scene.Frames(3);
        EXPECT_EQ(s.monster->legs(), nullptr);
    }
}

TEST(MonsterBiped, ItsPaceBlendsFromTheChaseStartToFullSpeed) {
    MonsterScene s;
    MonsterBiped& m = *s.monster;
    m.waitCurveStart = engine::Curve({{0.0f, 1.0f, 0.0f, 0.0f}, {10.0f, 1.0f, 0.0f, 0.0f}});
    m.waitCurve = engine::Curve({{0.0f, 0.2f, 0.0f, 0.0f}, {10.0f, 0.2f, 0.0f, 0.0f}});
    m.distToStartChasing = 0;
    m.distToFullSpeed = 40.0f;
    float start = std::max(s.scene.game->GetWorldFromDistance(0), 0.0f);
    const struct {
        float past, blend, wait;
    } cases[] = {
        {-5.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}, {20.0f, 0.5f, 0.6f}, {40.0f, 1.0f, 0.2f}, {90.0f, 1.0f, 0.2f}};
    for (const auto& c : cases) {
        float blend = m.SpeedBlend(start + c.past);
        EXPECT_NEAR(blend, c.blend, 1e-4f) << c.past;
        EXPECT_NEAR(m.Wait(3.0f, blend), c.wait, 1e-4f) << c.past;
    }
    // No distance to come up to speed in: full speed at once, and no division by nothing.
    for (float none : {0.0f, -1.0f}) {
        m.distToFullSpeed = none;
        EXPECT_EQ(m.SpeedBlend(start + 1.0f), 1.0f);
        EXPECT_EQ(m.SpeedBlend(start - 1.0f), 1.0f);
    }
}

// A player who takes a few steps and then stands still is caught: both fall with the catch.
TEST(MonsterBiped, CatchesAPlayerWhoStandsStillAndTheClockStepsOnceForThePlayer) {
    MonsterScene s;
    s.scene.UntilInGameplay();
    int announced = 0;
    s.scene.game->outcomes().Listen<gameplay::PhysicsStepBegan>([&](const gameplay::PhysicsStepBegan& b) {
        ++announced;
        EXPECT_EQ(&b.figure, BiPed::Instance()) << "only the player's step is announced";
    });
    for (int step = 0; step < 6; ++step) {
        s.scene.HoldButton(true);
        s.scene.Seconds(0.35f);
        s.scene.HoldButton(false);
        s.scene.Seconds(0.25f);
    }
    ASSERT_TRUE(s.scene.game->HasPlayerStartedStepping());
    ASSERT_NE(s.monster->legs(), nullptr);
    announced = 0;
    s.scene.Frames(60);
    EXPECT_LE(announced, 62) << "a second figure does not add steps to the clock";
    EXPECT_GE(announced, 58);
    for (int i = 0; i < 60 * 30 && !BiPed::Instance()->hasFallenOver(); ++i) s.scene.Frames(1);
    EXPECT_EQ(BiPed::Instance()->deathType(), BiPed::DeathType::CaughtPlayer);
    ASSERT_NE(s.monster->legs(), nullptr);
    EXPECT_EQ(s.monster->legs()->deathType(), BiPed::DeathType::CaughtPlayer);
    engine::SceneObject* banner = s.scene.engine.CurrentScene().Find("Banners/YouDied");
    ASSERT_NE(banner, nullptr);
    for (int i = 0; i < 60 && !banner->ActiveInHierarchy(); ++i) s.scene.Frames(1);
    ASSERT_TRUE(banner->ActiveInHierarchy());
    FontRenderer* text = banner->GetComponentInChildren<FontRenderer>(true);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->translationKey.Key(), "CaughtByMonster") << "the banner names the catch, not a crack";
}
