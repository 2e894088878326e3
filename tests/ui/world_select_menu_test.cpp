// The world carousel: where a release, a fling or a tap sends it, how it settles, what it does at its ends, what
// playing a world does, and the light it gives the screen.
#include <gtest/gtest.h>

#include <cmath>

#include "collection/character_turn_table.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_renderer.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/game_test_support.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/figure.h"
#include "presentation/lighting_settings.h"
#include "ui/mesh_button.h"
#include "ui/screen_fit.h"
#include "ui/text/font_renderer.h"
#include "ui/world_select_menu.h"

using testing_support::GameScene;

namespace {

constexpr float kPortrait = 0.5625f, kLandscape = 16.0f / 9.0f;

/// The game scene with the carousel open, fully in.
struct Carousel {
    explicit Carousel(const std::function<void(testing_support::TestWorlds&)>& before = {}) : scene(10, 30, before) {
        scene.UntilInGameplay();
        scene.game->SetIsInWorldSelect(true);
        scene.Seconds(1.0f);
    }
    WorldSelectMenu& menu() { return *scene.game->worldSelectMenu; }
    void Settle() { scene.Seconds(2.0f); }

    GameScene scene;
};

}  // namespace

TEST(WorldCarousel, AReleaseGoesWhereTheRuleSends) {
    const float k = WorldSelectMenu::frictionLog;
    const struct {
        const char* what;
        float listPosition, velocity;
        bool drag;
        float screenX, aspect;
        int target;
    } cases[] = {
        {"a slow drag of 0.3 glides back", 0.3f, 0.0f, true, 0.5f, kPortrait, 0},
        {"a flick from 0.3 goes on to the next", 0.3f, 0.06f, true, 0.5f, kPortrait, 1},
        {"and the other way to the one before", -0.3f, -0.06f, true, 0.5f, kPortrait, -1},
        {"a drag that would stop two along keeps going", 0.4f, -1.7f * k, true, 0.5f, kPortrait, 2},
        // Where the stop rounds back to this world, only a fling faster than the threshold leaves it.
        {"a fast fling against a long pull leaves", -1.9f, 0.21f, true, 0.5f, kPortrait, 1},
        {"a slower one does not", -1.5f, 0.15f, true, 0.5f, kPortrait, 0},
        {"landscape lowers the threshold by its aspect", -1.5f, 0.15f, true, 0.5f, kLandscape, 1},
        {"a tap in the right quarter", 0.0f, 0.0f, false, 0.8f, kPortrait, 1},
        {"a tap in the left quarter", 0.0f, 0.0f, false, 0.2f, kPortrait, -1},
        {"a tap in the middle", 0.0f, 0.0f, false, 0.5f, kPortrait, 0},
        {"a tap on a carousel still gliding on adds one to where it stops", 0.2f, 0.05f, false, 0.9f, kPortrait, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorldSelectMenu::ReleaseTarget(c.listPosition, c.velocity, c.drag, c.screenX, c.aspect, 0.2f),
                  c.target)
            << c.what;
}

TEST(WorldCarousel, ACoastFromTheSpeedToReachATargetEndsOnIt) {
    const struct { float from, target; } cases[] = {{0.3f, 1.0f}, {0.3f, 0.0f}, {-0.45f, -2.0f}, {0.0f, 3.0f}};
    // Uneven frames, as a real screen gives them, in 1/120 s.
    const float frames[] = {2.0f, 2.0f, 1.0f, 3.0f, 2.0f, 0.0f, 2.5f};
    for (const auto& [from, target] : cases) {
        float p = from, v = WorldSelectMenu::VelocityToReach(from, target);
        for (int i = 0; i < 600; ++i) WorldSelectMenu::Coast(p, v, frames[i % 7]);
        EXPECT_NEAR(p, target, 1e-3f) << from << " to " << target;
        EXPECT_NEAR(WorldSelectMenu::StopPosition(from, WorldSelectMenu::VelocityToReach(from, target)), target, 1e-5f);
    }
}

TEST(WorldCarousel, ScrollingStepsOneWorldAndTheEndsHoldAndSlowIt) {
    Carousel c;
    WorldSelectMenu& menu = c.menu();
    ASSERT_EQ(menu.currentSelectedWorld, 0);
    menu.ScrollInDirection(-1);
    c.Settle();
    EXPECT_EQ(menu.currentSelectedWorld, 0) << "nothing left of the first world";
    EXPECT_NEAR(menu.listPosition, 0.0f, 0.01f) << "pulled past the end, it comes back";
    for (int i = 1; i <= 7; ++i) {
        menu.ScrollInDirection(1);
        c.Settle();
        EXPECT_EQ(menu.currentSelectedWorld, std::min(i, World::worldsLength - 1)) << "after " << i;
        EXPECT_NEAR(menu.listPosition, 0.0f, 0.01f);
    }
    // At the last world a push halves the speed at the step it cannot take.
    menu.listPosition = 0.45f;
    menu.velocity = 0.2f;
    c.scene.Frames(1);
    EXPECT_EQ(menu.currentSelectedWorld, World::worldsLength - 1);
    EXPECT_LT(menu.velocity, 0.1f);
    EXPECT_LE(menu.listPosition, 0.5f);
}

TEST(WorldCarousel, AFrameOfNoTimeInADragLeavesTheCarouselWhereItWas) {
    Carousel c;
    constexpr int kWidth = 540, kHeight = 960;
    engine::Graphics::SetScreenSize(kWidth, kHeight);
    engine::Input& input = c.scene.engine.GetInput();
    input.Feed({engine::InputEvent::Kind::Resize, engine::Key::None, 0, kWidth, kHeight});
    auto send = [&](engine::InputEvent::Kind kind, float x, float dt) {
        input.Feed({kind, engine::Key::None, 0, x, 0.6f * kHeight});
        c.scene.engine.RunFrame({dt, false});
    };
    send(engine::InputEvent::Kind::PointerMove, 300.0f, GameScene::kFrame);
    send(engine::InputEvent::Kind::PointerDown, 300.0f, GameScene::kFrame);
    for (float x = 290.0f; x > 200.0f; x -= 10.0f) send(engine::InputEvent::Kind::PointerMove, x, GameScene::kFrame);
    ASSERT_TRUE(c.menu().inputTaken) << "the hold became a drag";
    send(engine::InputEvent::Kind::PointerMove, 190.0f, 0.0f);
    EXPECT_TRUE(std::isfinite(c.menu().velocity));
    EXPECT_TRUE(std::isfinite(c.menu().listPosition));
    send(engine::InputEvent::Kind::PointerUp, 190.0f, GameScene::kFrame);
    c.Settle();
    EXPECT_TRUE(std::isfinite(c.menu().listPosition));
    EXPECT_NEAR(c.menu().listPosition, 0.0f, 0.01f) << "it settles on a world";
}

// Entering play once the new street stands is for the whole game to show (the menus scenario does).
TEST(WorldCarousel, PlayingAWorldSavesItAndStartsARunThere) {
    Carousel c;
    WorldSelectMenu& menu = c.menu();
    menu.ScrollInDirection(1);
    c.Settle();
    ASSERT_EQ(menu.currentSelectedWorld, 1);
    menu.AcceptWorld();
    EXPECT_EQ(Inventory::Instance().SelectedWorldType->Value(), 1);
    EXPECT_EQ(c.scene.game->currentWorldType(), WorldType::Lava);
    EXPECT_TRUE(menu.enterGameWhenWorldIsLoaded);
}

// A save may hold any number as the chosen world. Start-up takes it round the table of worlds, and the carousel
// opens on that same world, so the screen shows what the run plays, and a huge number costs no more than a small.
TEST(WorldCarousel, AnySavedChoiceOpensOnTheWorldTheRunPlays) {
    const struct {
        int32_t saved;
        WorldType played;
    } cases[] = {
        {7, WorldType::City},                                        // seven worlds in the table: round to the first
        {9998, WorldType::Halloween},                                // 9998 = 7 x 1428 + 2
        {9999, WorldType::Holiday},   {INT32_MAX, WorldType::Lava},  // 2^31 - 1 = 7 x 306783378 + 1
        {-1, WorldType::City},                                       // the activity world, which a run never starts in
        {-2, WorldType::RaceTrack},
    };
    for (const auto& [saved, played] : cases) {
        Carousel c([saved](testing_support::TestWorlds&) { Inventory::Instance().SelectedWorldType->SetValue(saved); });
        EXPECT_EQ(c.scene.game->currentWorldType(), played) << saved;
        World* shown = WorldSelectMenu::WorldAt(c.menu().currentSelectedWorld);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->worldType, played) << saved;
        EXPECT_EQ(World::Instance(), shown) << saved;
        EXPECT_LT(c.menu().currentSelectedWorld, c.menu().WorldCount()) << saved;
    }
}

TEST(WorldCarousel, TheScreenIsLitByTheSelectedWorldsMiddayWithTheSelectScreensSun) {
    const struct {
        const char* what;
        std::vector<std::string> selected, next;
        float listPosition;
        const char* expected;
    } cases[] = {
        {"its own first weather",
         {"Weathers/Smoky", "Weathers/Sunny"},
         {"Weathers/Snowy"},
         0.0f,
         "Lighting/Smoky/Midday"},
        {"half-way, the neighbour's", {"Weathers/Smoky"}, {"Weathers/Snowy"}, 0.5f, nullptr},
        {"a world without weather shows its neighbour's", {}, {"Weathers/Snowy"}, 0.0f, "Lighting/Snowy/Midday"},
    };
    for (const auto& k : cases) {
        Carousel c([&](testing_support::TestWorlds& w) {
            w[WorldType::City].weathers = k.selected;
            w[WorldType::Lava].weathers = k.next;
        });
        c.menu().listPosition = k.listPosition;
        LightingState look;
        ASSERT_TRUE(c.menu().lightingState(look)) << k.what;
        EXPECT_EQ(look.fogColor.a, 0.0f) << k.what << ": no fog over the models";
        EXPECT_EQ(look.nightLightAmount, 0.0f) << k.what;
        if (k.expected) {
            LightingState midday = engine::Resources::Load<LightingStateFile>(k.expected)->settings();
            EXPECT_EQ(look.globalColoring.r, midday.globalColoring.r) << k.what;
            EXPECT_EQ(look.skyColor.g, midday.skyColor.g) << k.what;
        }
        // Fully in, the director shows that look with the select screens' own sun and shadow.
        c.menu().listPosition = 0.0f;
        c.scene.Frames(2);
        ASSERT_TRUE(c.menu().lightingState(look));
        LightingSettings* director = LightingSettings::Instance();
        ASSERT_NE(director, nullptr);
        const LightingState& shown = director->currentState();
        EXPECT_FLOAT_EQ(shown.skyColor.r, look.skyColor.r) << k.what;
        ASSERT_NE(director->shopCharacterSelectSettings, nullptr);
        EXPECT_FLOAT_EQ(shown.shadowStrength, director->shopCharacterSelectSettings->settings().shadowStrength);
    }
}

TEST(WorldCarousel, WithoutAnyWeatherTheScreenKeepsTheLightItHas) {
    Carousel c;
    LightingState look;
    EXPECT_FALSE(c.menu().lightingState(look)) << "the test worlds have no weathers";
    c.scene.Frames(5);
    EXPECT_TRUE(std::isfinite(LightingSettings::Instance()->currentState().skyColor.r));
}

TEST(WorldCarousel, WithoutASelectScreenLookTheWorldsOwnSunAndShadowAreShown) {
    Carousel c([](testing_support::TestWorlds& w) { w[WorldType::City].weathers = {"Weathers/Smoky"}; });
    LightingSettings* director = LightingSettings::Instance();
    ASSERT_NE(director, nullptr);
    director->shopCharacterSelectSettings = nullptr;
    c.scene.Frames(2);
    LightingState look;
    ASSERT_TRUE(c.menu().lightingState(look));
    EXPECT_FLOAT_EQ(director->currentState().shadowStrength, look.shadowStrength);
    EXPECT_FLOAT_EQ(director->currentState().roadHeightOffset, look.roadHeightOffset);
}

// The carousel takes up a wish to glide to a newly unlocked world when it first opens after a new street.
TEST(WorldCarousel, OpeningAfterAnUnlockGlidesToTheNewWorldOnceTheScreenIsIn) {
    GameScene scene(10, 30, [](testing_support::TestWorlds& w) {
        w[WorldType::Halloween].hasSeenItemName = "HasSeenWorldHalloween";
        w[WorldType::Holiday].hasSeenItemName = "HasSeenWorldHoliday";
    });
    scene.UntilInGameplay();
    WorldSelectMenu& menu = *scene.game->worldSelectMenu;
    menu.switchToWorld = static_cast<int32_t>(WorldType::Holiday);
    scene.game->SetIsInWorldSelect(true);
    scene.Frames(2);
    EXPECT_EQ(menu.switchToWorld, WorldSelectMenu::kNoWorld) << "taken up as the screen opens";
    EXPECT_EQ(menu.currentSelectedWorld, 0) << "and only glided once the screen is in";
    scene.Seconds(3.0f);
    EXPECT_EQ(menu.currentSelectedWorld, static_cast<int32_t>(WorldType::Holiday));
    EXPECT_NEAR(menu.listPosition, 0.0f, 0.01f);
}

// The shipped worlds, as the carousel shows them: each has its little model and a midday to light it by.
TEST(WorldCarousel, EveryShippedWorldHasAModelAndAMiddayLook) {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    const std::vector<World*>& worlds = World::worlds();
    ASSERT_EQ(worlds.size(), 7u);
    for (const World* w : worlds) {
        EXPECT_NE(engine::Resources::Load<MeshAsset>(w->minimapMesh), nullptr) << w->Name();
        ASSERT_FALSE(w->weathers.empty()) << w->Name();
        const auto* weather = engine::Resources::Load<LightingSettings::Weather>(w->weathers.front());
        ASSERT_NE(weather, nullptr) << w->Name();
        EXPECT_NE(weather->midday, nullptr) << w->Name();
    }
}

// What the screen silently needs of the scene: its panels, texts, button and arrow places, a spacing, and a camera
// that looks back along the street, as its arrows, taps and sliding info assume.
TEST(WorldCarousel, TheSceneGivesTheScreenEverythingItDrawsWith) {
    Carousel c;
    WorldSelectMenu& menu = c.menu();
    EXPECT_TRUE(menu.uiCanvas && menu.topOffset && menu.bottomOffset && menu.worldInfoContainer && menu.bottomInfo);
    EXPECT_TRUE(menu.worldTitleText && menu.worldCounterText && menu.worldInfoText && menu.worldToGoText);
    EXPECT_TRUE(menu.playButton && menu.leftArrowPos && menu.rightArrowPos);
    EXPECT_GT(menu.m_distanceBetweenWorlds, 0.0f);
    engine::Vec3 look = glm::normalize(menu.desiredCameraLookat() - menu.desiredCameraPosition());
    EXPECT_LT(look.z, -0.9f);
    EXPECT_GT(menu.leftArrowPos->Position().x, menu.rightArrowPos->Position().x) << "+x is the screen's left";
}

TEST(WorldCarousel, TheCameraFliesToTheScreensViewAndTheCanvasWaitsInFrontOfIt) {
    Carousel c;
    c.Settle();
    WorldSelectMenu& menu = c.menu();
    EXPECT_LT(glm::distance(MainCamera::InstancePos(), menu.desiredCameraPosition()), 0.05f);
    engine::Vec3 forward = glm::normalize(menu.desiredCameraLookat() - menu.desiredCameraPosition());
    engine::Vec3 canvas = menu.uiCanvas->Position();
    EXPECT_LT(glm::distance(canvas, menu.desiredCameraPosition() + forward * 1.5f), 0.01f);
}

// After a fall the street has flown away behind the screen, and the player's figure stands on the little model of
// the chosen world, in view, rather than on a street layer that is no longer drawn.
TEST(WorldCarousel, AfterAFallTheFigureStandsOnTheModelInView) {
    GameScene scene(10, 30);
    Inventory::Instance().GetItem("DistanceReached", 0)->SetValue(30);
    scene.UntilInGameplay();
    scene.Frames(30);
    ASSERT_NE(gameplay::BiPed::Instance(), nullptr);
    gameplay::BiPed::Instance()->FallOver(gameplay::BiPed::DeathType::Stretch, nullptr);
    for (int i = 0; i < 900 && !scene.game->HasEndedGame(); ++i) scene.Frames(1);
    ASSERT_TRUE(scene.game->HasEndedGame());
    scene.game->SetIsInWorldSelect(true);
    scene.Seconds(3.0f);
    gameplay::Figure* figure = scene.game->characterTurnTable->SelectedFigure();
    ASSERT_NE(figure, nullptr);
    ASSERT_NE(figure->legs().baseBody(), nullptr);
    const engine::SceneObject& pelvis = figure->legs().baseBody()->Owner();
    EXPECT_NE(MainCamera::Instance()->CullingMask() & (1u << pelvis.Layer()), 0u) << "layer " << pelvis.Layer();
    engine::Vec3 model = scene.game->worldSelectMenu->origin();
    EXPECT_NEAR(pelvis.Position().x, model.x, 0.3f);
    EXPECT_NEAR(pelvis.Position().z, model.z, 0.3f);
    EXPECT_GT(pelvis.Position().y, model.y + 0.5f) << "standing, not fallen through";
    // The fallen figure lies right where the screen stands: it is left undrawn while the screen is in.
    gameplay::Figure* corpse = scene.game->characterTurnTable->Corpse();
    ASSERT_NE(corpse, nullptr);
    std::vector<engine::MeshRenderer*> drawn;
    corpse->legs().gameObject()->GetComponentsInChildren(drawn);
    ASSERT_FALSE(drawn.empty());
    for (const engine::MeshRenderer* r : drawn) EXPECT_FALSE(r->Enabled()) << r->Owner().Name();
    scene.game->SetIsInWorldSelect(false);
    scene.Seconds(2.0f);
    for (const engine::MeshRenderer* r : drawn) EXPECT_TRUE(r->Enabled()) << "back in the street " << r->Owner().Name();
}

// Lava is locked by its shipped achievement on a save that has walked 120 in the town: the carousel shows its
// requirement with the distance still to go, a padlock on the play button, and a play that does nothing. Walking
// the rest in the town opens it.
TEST(WorldCarousel, ALockedWorldShowsItsRequirementAndWillNotPlayUntilItIsReached) {
    constexpr int32_t kWalked = 120;
    int32_t required = 0;
    Carousel c([&](testing_support::TestWorlds& worlds) {
        World& lava = worlds[WorldType::Lava];
        const World* shipped = engine::Resources::Load<World>("Environments/Lava/Lava");
        ASSERT_NE(shipped, nullptr);
        lava.title = "WorldLavaTitle";
        lava.info = "WorldLavaInfo";
        lava.unlockRequirement = "WorldLavaUnlock";
        lava.achievementId = shipped->achievementId;
        required = lava.unlockRequirementInsertNumber = shipped->unlockRequirementInsertNumber;
        worlds[WorldType::City].DistanceReached->SetValue(kWalked);
    });
    ASSERT_GT(required, kWalked) << "a town walk of " << kWalked << " must not open the volcano";
    WorldSelectMenu& menu = c.menu();
    GlobalReferences& refs = *GlobalReferences::Instance();
    menu.ScrollInDirection(1);
    c.Settle();
    ASSERT_EQ(menu.currentSelectedWorld, 1);
    EXPECT_EQ(menu.worldInfoText->translationKey.Key(), "WorldLavaUnlock");
    EXPECT_EQ(menu.worldInfoText->numberToInsert, required);
    EXPECT_TRUE(menu.worldToGoText->Owner().ActiveSelf());
    EXPECT_EQ(menu.worldToGoText->numberToInsert, required - kWalked);
    EXPECT_EQ(menu.playButton->icon, refs.UIButtonLockedIcon);
    EXPECT_FALSE(menu.playButton->interactable());
    menu.AcceptWorld();
    EXPECT_EQ(Inventory::Instance().SelectedWorldType->Value(), 0);
    EXPECT_FALSE(menu.enterGameWhenWorldIsLoaded);
    // Back on an open world everything is as it was.
    menu.ScrollInDirection(-1);
    c.Settle();
    ASSERT_EQ(menu.currentSelectedWorld, 0);
    EXPECT_FALSE(menu.worldToGoText->Owner().ActiveSelf());
    EXPECT_EQ(menu.playButton->icon, refs.UIButtonPlayIcon);
    EXPECT_TRUE(menu.playButton->interactable());
    // The town's best reaches the requirement: the volcano opens, for good.
    Inventory::Instance().GetItem("DistanceReached", 0)->SetValue(required);
    menu.ScrollInDirection(1);
    c.Settle();
    ASSERT_EQ(menu.currentSelectedWorld, 1);
    EXPECT_EQ(menu.worldInfoText->translationKey.Key(), "WorldLavaInfo");
    EXPECT_FALSE(menu.worldToGoText->Owner().ActiveSelf());
    EXPECT_EQ(menu.playButton->icon, refs.UIButtonPlayIcon);
    EXPECT_TRUE(menu.playButton->interactable());
    Inventory::Instance().GetItem("DistanceReached", 0)->SetValue(0);
    c.scene.Frames(1);
    EXPECT_TRUE(c.scene.worlds[WorldType::Lava].IsUnlocked()) << "nothing locks a world again";
}
