// The end-of-run menu in the real game scene: its elements pop in and out by rule, its buttons press, toggle and
// refuse, and a fall past the first stretch ends the game and continues into a new run.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "foundation/inventory.h"
#include "game/game_test_support.h"
#include "game/world/global_references.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/score.h"
#include "level/careful_walker.h"
#include "presentation/camera/main_camera.h"
#include "presentation/lighting_settings.h"
#include "ui/main_buttons.h"
#include "ui/mesh_button.h"
#include "ui/named_ui_element.h"
#include "ui/record_gameplay.h"
#include "ui/text/font_renderer.h"
#include "ui/text/numeric_counter.h"
#include "ui/text/pcf_font.h"

using testing_support::GameScene;
using testing_support::KeepDraws;

namespace {

const MainButtons::ButtonState* StateOf(MainButtons& menu, const std::string& name) {
    for (const MainButtons::ButtonState& s : menu.buttonTransforms())
        if (s.namedUIElement && s.namedUIElement->uiName() == name) return &s;
    return nullptr;
}

MeshButton* ButtonAt(GameScene& scene, const char* path) {
    engine::SceneObject* o = scene.engine.CurrentScene().Root().Find(path);
    return o ? o->GetComponent<MeshButton>() : nullptr;
}

/// A shipped world's cameras (and the way it counts its score), so that the views are the ones a player sees.
void ShippedCameras(testing_support::TestWorlds& worlds, WorldType world) {
    const std::string name = engine::EnumName(world);
    const World* shipped = engine::Resources::Load<World>("Environments/" + name + "/" + name);
    ASSERT_NE(shipped, nullptr);
    World& w = worlds[world];
    w.gameplayCameraPositions = shipped->gameplayCameraPositions;
    w.gameplayCameraOffsets = shipped->gameplayCameraOffsets;
    w.cameraDistanceScale = shipped->cameraDistanceScale;
    w.scoreType = shipped->scoreType;
}

void ShippedCityCameras(testing_support::TestWorlds& worlds) { ShippedCameras(worlds, WorldType::City); }

/// Gives the scene a screen of that shape, as a window resized to it would.
void ShapeScreen(GameScene& scene, int width, int height) {
    engine::Graphics::SetScreenSize(width, height);
    scene.engine.GetInput().Feed({engine::InputEvent::Kind::Resize, engine::Key::None, 0, static_cast<float>(width),
                                  static_cast<float>(height)});
}

}  // namespace

TEST(EndOfRunMenu, AnElementPopsInInFiveTenthsAndOutInTwo) {
    GameScene scene;
    scene.UntilInGameplay();
    MainButtons& menu = *scene.game->mainButtons;
    const MainButtons::ButtonState* unpause = StateOf(menu, "Unpause");
    ASSERT_NE(unpause, nullptr);
    EXPECT_EQ(unpause->visibility, 0.0f);
    scene.game->SetIsPaused(true);
    ASSERT_TRUE(scene.game->IsPaused());
    // Appearing at 2 a second and leaving at 5: tenths of a second give five steps in and two out.
    const float in[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (float expected : in) {
        menu.UpdateButtonStates(0.1f);
        EXPECT_NEAR(unpause->visibility, expected, 1e-5f);
    }
    EXPECT_TRUE(unpause->namedUIElement->Owner().ActiveSelf());
    scene.game->SetIsPaused(false);
    menu.UpdateButtonStates(0.1f);
    EXPECT_NEAR(unpause->visibility, 0.5f, 1e-5f);
    menu.UpdateButtonStates(0.1f);
    EXPECT_EQ(unpause->visibility, 0.0f);
    EXPECT_FALSE(unpause->namedUIElement->Owner().ActiveSelf());
}

// A player who stands still is shown how to walk, and a run not yet begun offers another world; the first step
// sends both away.
TEST(EndOfRunMenu, TheHintAndTheWorldSwitchWaitForTheFirstStep) {
    GameScene scene;
    scene.UntilInGameplay();
    MainButtons& menu = *scene.game->mainButtons;
    const MainButtons::ButtonState* hint = StateOf(menu, "TutorialAnimation");
    const MainButtons::ButtonState* worlds = StateOf(menu, "WorldSwitch");
    ASSERT_NE(hint, nullptr) << "the scene has the hint";
    ASSERT_NE(worlds, nullptr) << "the scene has the world switch";
    while (scene.game->unscaledTimeSinceReset() < 2.3f) scene.Frames(1);
    EXPECT_EQ(hint->visibility, 0.0f) << "not before two and a half seconds of standing";
    EXPECT_EQ(worlds->visibility, 1.0f);
    scene.Seconds(1.0f);
    EXPECT_EQ(hint->visibility, 1.0f);
    EXPECT_TRUE(hint->namedUIElement->Owner().ActiveInHierarchy());
    scene.engine.GetInput().Feed({engine::InputEvent::Kind::KeyDown, engine::Key::Space});
    scene.Seconds(0.5f);
    ASSERT_TRUE(scene.game->HasPlayerStartedStepping());
    for (const MainButtons::ButtonState* gone : {hint, worlds}) {
        EXPECT_EQ(gone->visibility, 0.0f) << gone->namedUIElement->uiName();
        EXPECT_FALSE(gone->namedUIElement->Owner().ActiveSelf()) << gone->namedUIElement->uiName();
    }
}

// On a street that teaches at its start, the hint stays while the figure crosses the first slabs and goes once it is
// past them.
TEST(EndOfRunMenu, TheTutorialHintStaysOverTheFirstSlabsWhereTheWorldTeaches) {
    GameScene scene(10, 30, [](testing_support::TestWorlds& worlds) {
        worlds[WorldType::City].forceTutorialAtStart = true;
        worlds[WorldType::City].scoreStartDistance = 6;
    });
    scene.UntilInGameplay();
    const World& world = *World::Instance();
    const MainButtons::ButtonState* hint = StateOf(*scene.game->mainButtons, "TutorialAnimation");
    ASSERT_NE(hint, nullptr);
    gameplay::BiPed& legs = *gameplay::BiPed::Instance();
    level::CarefulWalker walker(legs, *scene.game->mainPlayerGround());
    auto distance = [&] { return scene.game->GetDistanceForWorldPosition(legs.averageFootPos().z); };
    const float pastTheLesson = world.scoreStartDistance + 3.0f;
    bool seenOnTheWay = false;
    for (int frame = 0; frame < 60 * 60 && distance() < pastTheLesson && !legs.hasFallenOver(); ++frame) {
        scene.HoldButton(walker.Decide());
        scene.Frames(1);
        if (legs.HasStartedStepping() && distance() < world.scoreStartDistance) seenOnTheWay |= hint->visibility > 0.0f;
    }
    ASSERT_GE(distance(), pastTheLesson) << "the walk got past the first slabs";
    EXPECT_TRUE(seenOnTheWay) << "shown while the figure is still learning";
    scene.Seconds(0.5f);
    EXPECT_EQ(hint->visibility, 0.0f) << "gone once the figure is past them";
}

// Before the first step the world switch opens the carousel, with the figure on show rather than fallen.
TEST(EndOfRunMenu, TheWorldSwitchOpensTheCarouselBeforeARun) {
    GameScene scene;
    scene.UntilInGameplay();
    scene.Seconds(1.0f);
    MeshButton* button = ButtonAt(scene, "MainCamera/HUD/CanvasSafeArea/WorldSwitch");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->Owner().ActiveInHierarchy());
    button->OnPressed();
    scene.Seconds(1.0f);
    EXPECT_TRUE(scene.game->IsInWorldSelect());
    EXPECT_FALSE(scene.game->HasPlayerDied());
}

// A finger on a button pushes its face in with a click, and letting go springs it back with a second one.
TEST(EndOfRunMenu, AButtonPushesInWithAClickAndSpringsBackWithAnother) {
    GameScene scene;
    scene.UntilInGameplay();
    scene.game->SetIsInSettings(true);
    scene.Seconds(1.5f);
    MeshButton* button = ButtonAt(scene, "Settings/Main/Canvas/CanvasSafeArea/Music");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->Owner().ActiveInHierarchy());
    engine::AudioSource& clicks = *MainCamera::Singleton()->GetSourceForType(AudioMixerType::UI);
    clicks.Stop();
    const float resting = button->drawnDepth();
    const engine::Color restingBody = button->drawnBodyColor();
    // The clicks are short: listen frame by frame.
    auto clickWithin = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            scene.Frames(1);
            if (clicks.IsPlaying()) return true;
        }
        return false;
    };
    button->OnPointerEnter();
    button->OnPointerDown();
    EXPECT_TRUE(clickWithin(3)) << "the click down";
    scene.Frames(6);
    EXPECT_GT(button->drawnDepth(), resting + 0.1f) << "pushed in";
    EXPECT_NE(button->drawnBodyColor(), restingBody) << "its colours swap while it is held";
    scene.Seconds(1.0f);
    clicks.Stop();
    button->OnPointerUp();
    button->OnPointerExit();
    EXPECT_TRUE(clickWithin(20)) << "the click up";
    scene.Frames(20);
    EXPECT_NEAR(button->drawnDepth(), resting, 1e-4f) << "sprung back";
}

// A fall after beating the saved best shows the ribbon a second later; a run short of it never does.
TEST(EndOfRunMenu, ANewBestGetsItsRibbonASecondAfterTheFall) {
    for (bool beaten : {true, false}) {
        GameScene scene(10, 30);
        Inventory::Instance().GetItem("DistanceReached", 0)->SetValue(30);
        Inventory::Instance().GetItem("BestScore", 0)->SetValue(10);
        scene.UntilInGameplay();
        scene.Seconds(1.0f);
        scene.engine.GetInput().Feed({engine::InputEvent::Kind::KeyDown, engine::Key::Space});
        scene.Seconds(0.3f);
        ASSERT_TRUE(scene.game->HasPlayerStartedStepping());
        gameplay::Score::Instance()->SetScore(beaten ? 12 : 8);
        const MainButtons::ButtonState* ribbon = StateOf(*scene.game->mainButtons, "NewBest");
        ASSERT_NE(ribbon, nullptr) << "the scene has the ribbon";
        gameplay::BiPed::Instance()->FallOver(gameplay::BiPed::DeathType::Stretch, nullptr);
        scene.Seconds(0.8f);
        EXPECT_EQ(ribbon->visibility, 0.0f) << "not within the first second";
        scene.Seconds(1.0f);
        EXPECT_EQ(ribbon->visibility, beaten ? 1.0f : 0.0f) << (beaten ? "beaten" : "short of the best");
    }
}

// Beside the characters' button: the slices won over all of them, three for each character the select screen lists (the
// mayor waits for his stand, the events' eight for their events), and a slice won since the count was made is counted
// at once.
TEST(EndOfRunMenu, TheCharactersButtonCountsTheSlicesWon) {
    GameScene scene;
    scene.UntilInGameplay();
    // The menu's canvas gains its safe-area panel when it first shows, after a fall: its pieces are found by name.
    engine::SceneObject* o = scene.engine.CurrentScene()
                                 .Root()
                                 .Find("Menus/MainButtons/MenuView/Canvas")
                                 ->FindDeep("CharacterSlicesUnlockedCounter");
    ASSERT_NE(o, nullptr);
    const FontRenderer& counter = *o->GetComponent<FontRenderer>();
    EXPECT_EQ(counter.text, "{0}/63");
    EXPECT_EQ(counter.numberToInsert, 3) << "the first character's three";
    Inventory::Instance().GetItem("character.chef.Body", 0)->SetValue(1);
    scene.Frames(2);
    EXPECT_EQ(counter.numberToInsert, 4);
}

TEST(EndOfRunMenu, ATogglePressFlipsItsSavedSwitchAndAFrozenButtonRefuses) {
    GameScene scene;
    scene.UntilInGameplay();
    MeshButton* sound = ButtonAt(scene, "Settings/Main/Canvas/Sound");
    ASSERT_NE(sound, nullptr);
    InventoryItem* item = Inventory::Instance().SFXVolume;
    item->SetValue(100);
    const int32_t after[] = {0, 1, 0};
    for (int32_t expected : after) {
        sound->OnPressed();
        EXPECT_EQ(item->Value(), expected);
    }
    EXPECT_TRUE(sound->isDisabled());
    sound->SetInteractable(false);
    sound->OnPressed();
    EXPECT_EQ(item->Value(), 0);
    sound->SetInteractable(true);
}

// A switch that is off strikes out its icon, as well as greying its face; on, its icon stands plain.
TEST(EndOfRunMenu, ASwitchThatIsOffStrikesOutItsIcon) {
    GameScene scene;
    scene.UntilInGameplay();
    scene.game->SetIsInSettings(true);
    scene.Seconds(1.5f);
    MeshButton* sound = ButtonAt(scene, "Settings/Main/Canvas/CanvasSafeArea/Sound");
    ASSERT_NE(sound, nullptr);
    GlobalReferences& refs = *GlobalReferences::Instance();
    ASSERT_NE(refs.UIButtonToggleOffMark, nullptr);
    auto* keep = new KeepDraws();
    scene.engine.SetRenderer(std::unique_ptr<engine::Renderer>(keep));
    auto strokes = [&] {
        int n = 0;
        for (const engine::ImmediateDraw& d : keep->kept) n += d.mesh == refs.UIButtonToggleOffMark;
        return n;
    };
    const struct {
        int32_t value;
        bool off;
    } cases[] = {{1, false}, {0, true}, {1, false}};
    for (const auto& [value, off] : cases) {
        Inventory::Instance().SFXVolume->SetValue(value);
        scene.Frames(2);
        EXPECT_EQ(sound->isDisabled(), off) << value;
        // The shadows' switch starts off: it shows one stroke of its own.
        EXPECT_EQ(strokes(), 1 + (off ? 1 : 0)) << value;
        EXPECT_EQ(sound->drawnBodyColor() == refs.disabledButtonColour, off) << value;
    }
}

// The language page shows which language is in use: its entry is drawn inverted, and only that one.
TEST(EndOfRunMenu, TheLanguagePageMarksTheLanguageInUse) {
    GameScene scene;
    scene.UntilInGameplay();
    scene.game->SetIsInSettings(true);
    scene.Seconds(1.5f);
    for (const char* chosen : {"German", "Turkish"}) {
        scene.game->SetIsSelectingLanguage(true);
        scene.Seconds(1.5f);
        MeshButton* entry = ButtonAt(scene, (std::string("Settings/Language/Canvas/CanvasSafeArea/") + chosen).c_str());
        ASSERT_NE(entry, nullptr) << chosen;
        entry->OnPressed();
        scene.Seconds(0.5f);
        EXPECT_FALSE(scene.game->IsSelectingLanguage()) << "choosing closes the page";
        scene.game->SetIsSelectingLanguage(true);
        scene.Seconds(1.5f);
        std::vector<MeshButton*> entries;
        scene.engine.CurrentScene().Root().Find("Settings/Language/Canvas")->GetComponentsInChildren(entries);
        int marked = 0;
        for (const MeshButton* b : entries) {
            if (b->Owner().Name() == "Back") continue;
            const bool inUse = b->Owner().Name() == chosen;
            EXPECT_EQ(b->invertColours, inUse) << b->Owner().Name() << " with " << chosen << " in use";
            marked += b->invertColours;
        }
        EXPECT_EQ(marked, 1) << chosen;
        scene.game->SetIsSelectingLanguage(false);
        scene.Seconds(1.0f);
    }
    Inventory::Instance().CurrentLanguage->SetValue(0);
}

TEST(EndOfRunMenu, TheReviveCostsFortyCoinsAndTwentyMoreForEveryFiftyPastAHundred) {
    const struct {
        int32_t score, cost;
    } cases[] = {{0, 40}, {100, 40}, {149, 40}, {150, 60}, {199, 60}, {200, 80}, {-30, 40}};
    for (const auto& [score, cost] : cases) EXPECT_EQ(MainButtons::GetReviveCoinCostForScore(score), cost) << score;
}

TEST(EndOfRunMenu, AFallPastTheFirstStretchEndsTheGameAndContinueStartsANewRun) {
    GameScene scene(10, 30);
    Inventory::Instance().GetItem("DistanceReached", 0)->SetValue(30);
    scene.UntilInGameplay();
    scene.Frames(30);
    gameplay::BiPed* biPed = gameplay::BiPed::Instance();
    ASSERT_NE(biPed, nullptr);
    EXPECT_FALSE(scene.game->HasEndedGame());
    biPed->FallOver(gameplay::BiPed::DeathType::Stretch, nullptr);
    MainButtons& menu = *scene.game->mainButtons;
    MeshButton* continueButton = scene.engine.CurrentScene()
                                     .Root()
                                     .Find("Menus/MainButtons/MenuView/Canvas")
                                     ->FindDeep("Continue")
                                     ->GetComponent<MeshButton>();
    ASSERT_NE(continueButton, nullptr);
    // The camera flies to the menu; only then do the buttons come and continue work.
    auto ready = [&] {
        return scene.game->HasPlayerDied() && scene.game->timeSincePlayerLastDied() > 0.5f &&
               MainButtons::CanPressEndGameButton() && continueButton->Owner().ActiveInHierarchy() &&
               menu.specialButtonsInAmount > 0.5f && menu.bottomButtonsInAmount >= 1.0f;
    };
    // No offer for a run without coins: once the camera is there, the game is over.
    for (int i = 0; i < 900 && !scene.game->HasEndedGame(); ++i) scene.Frames(1);
    EXPECT_TRUE(scene.game->HasEndedGame());
    for (int i = 0; i < 900 && !ready(); ++i) scene.Frames(1);
    ASSERT_TRUE(continueButton->Owner().ActiveInHierarchy());
    continueButton->OnPressed();
    EXPECT_FALSE(scene.game->HasPlayerDied());
    scene.Seconds(1.0f);
    ASSERT_NE(gameplay::BiPed::Instance(), nullptr);
    EXPECT_FALSE(gameplay::BiPed::Instance()->hasFallenOver());
}

TEST(EndOfRunMenu, ACounterWithATenthReportsThreeDigitsAndItsPointAsItsWidth) {
    GameScene scene;
    engine::SceneObject& o = scene.engine.CurrentScene().CreateObject("Counter");
    NumericCounter& counter = o.AddComponent<NumericCounter>();
    counter.useDecimalPointAtIndex = 1;
    counter.SetDesiredValue(123.0f);
    scene.Frames(2);
    // 12.3: three digit cells of 8, the point's 3.3, less the shrunken tenth's share.
    EXPECT_NEAR(counter.lastSetTotalWidth(), 8.0f * 3.0f + 3.3f - 0.34f * 0.66f, 1e-4f);
    counter.SetDesiredValue(-5.0f);
    counter.Reset();
    EXPECT_EQ(counter.currentValue, 0.0f);  // Never below zero, or the digits would be garbage.
}

TEST(EndOfRunMenu, TheWorldDimsBehindAnOfferAndBrightensWhenItGoes) {
    GameScene scene(10, 30);
    Inventory::Instance().GetItem("DistanceReached", 0)->SetValue(30);
    scene.UntilInGameplay();
    // Recording switched off: a run being recorded keeps the world lit (the recorder's own test).
    RecordGameplay::Instance()->SetCanRecord(false);
    scene.Frames(30);
    MainButtons& menu = *scene.game->mainButtons;
    LightingSettings* lighting = LightingSettings::Instance();
    ASSERT_NE(lighting, nullptr);
    EXPECT_FALSE(menu.shouldDarkenWorld()) << "nothing in front of the world during play";
    gameplay::BiPed::Instance()->FallOver(gameplay::BiPed::DeathType::Stretch, nullptr);
    menu.SetShouldShowReviveMenu(true);
    scene.Seconds(1.0f);
    const MainButtons::ButtonState* revive = StateOf(menu, "ReviveMenu");
    ASSERT_NE(revive, nullptr);
    ASSERT_GT(revive->visibility, 0.0f);
    EXPECT_TRUE(menu.shouldDarkenWorld());
    EXPECT_FLOAT_EQ(lighting->darkenWorldAmount(), 1.0f) << "a quarter of a second takes it all the way";
    menu.SetShouldShowReviveMenu(false);
    scene.Seconds(1.5f);
    EXPECT_EQ(revive->visibility, 0.0f);
    EXPECT_FALSE(menu.shouldDarkenWorld());
    EXPECT_FLOAT_EQ(lighting->darkenWorldAmount(), 0.0f);
}

// The camera flies from the fall to the menu with a view nearer and narrower than the menu's own, so on the way the
// menu stands larger than the screen. The row of small buttons comes up from below once the camera is there: a
// button resting in its place is wholly on the screen or wholly off it, never cut by an edge, in either shape.
TEST(EndOfRunMenu, TheSmallButtonsArriveWithoutShowingCutByTheScreensEdge) {
    const struct { int width, height; } shapes[] = {{540, 960}, {960, 540}};
    for (const auto& shape : shapes) {
        // Plain copies: a lambda below reads them, and clang lets no lambda capture a structured binding.
        const int width = shape.width, height = shape.height;
        // The shipped street's cameras, so that the flight is the one a player sees.
        GameScene scene(10, 30, ShippedCityCameras);
        ShapeScreen(scene, width, height);
        Inventory::Instance().GetItem("DistanceReached", 0)->SetValue(30);
        scene.UntilInGameplay();
        scene.Frames(30);
        engine::SceneObject* row =
            scene.engine.CurrentScene().Root().Find("Menus/MainButtons/MenuView/Canvas")->FindDeep("BottomButtons");
        ASSERT_NE(row, nullptr);
        std::vector<const MeshButton*> buttons;
        for (size_t i = 0; i < row->ChildCount(); ++i)
            if (const MeshButton* b = row->Child(i).GetComponent<MeshButton>()) buttons.push_back(b);
        ASSERT_EQ(buttons.size(), 3u);
        const engine::Camera* camera = MainCamera::Instance();
        ASSERT_NE(camera, nullptr);
        // How many corners of the button are on the screen.
        auto cornersShown = [&](const MeshButton& b) {
            int shown = 0;
            for (float x : {-0.5f, 0.5f})
                for (float y : {-0.5f, 0.5f}) {
                    engine::Vec3 corner = b.Owner().TransformPoint({x * b.size.x, y * b.size.y, 0.0f});
                    engine::Vec3 p = camera->WorldToScreenPoint(corner);
                    if (p.z > 0.0f && p.x >= 0.0f && p.x <= width && p.y >= 0.0f && p.y <= height) ++shown;
                }
            return shown;
        };
        gameplay::BiPed::Instance()->FallOver(gameplay::BiPed::DeathType::Crack, nullptr);
        int restingShown = 0;
        for (int frame = 0; frame < 60 * 6; ++frame) {
            scene.Frames(1);
            for (const MeshButton* b : buttons) {
                if (!b->Owner().ActiveInHierarchy() || b->Owner().LocalPosition().y != 0.0f) continue;
                int shown = cornersShown(*b);
                EXPECT_TRUE(shown == 0 || shown == 4) << width << "x" << height << " " << b->Owner().Name() << " "
                                                      << shown << " corners on the screen, frame " << frame;
                if (shown == 4) ++restingShown;
            }
        }
        EXPECT_GT(restingShown, 0) << width << "x" << height << ": the row arrived";
    }
}

// On a tall and on a wide screen: the opening view shows none of the menu, which stands where the menu's own view
// will look; the score stays whole on the screen while the camera closes in on a fall; and the menu that follows
// leaves the fallen figure in view.
TEST(EndOfRunMenu, TheOpeningShowsNoMenuTheFallKeepsTheScoreWholeAndTheMenuLeavesTheFigureInView) {
    const struct { int width, height; } shapes[] = {{540, 960}, {960, 540}};
    for (const auto& shape : shapes) {
        const int width = shape.width, height = shape.height;
        const std::string where = std::to_string(width) + "x" + std::to_string(height);
        GameScene scene(10, 30, ShippedCityCameras);
        ShapeScreen(scene, width, height);
        Inventory::Instance().GetItem("DistanceReached", 0)->SetValue(30);
        const engine::Camera* camera = MainCamera::Instance();
        ASSERT_NE(camera, nullptr);
        auto onScreen = [&](const engine::Vec3& world) {
            engine::Vec3 p = camera->WorldToScreenPoint(world);
            return p.z > 0.0f && p.x >= 0.0f && p.x <= width && p.y >= 0.0f && p.y <= height;
        };
        std::vector<MeshButton*> menu;
        scene.engine.CurrentScene()
            .Root()
            .Find("Menus/MainButtons/MenuView/Canvas")
            ->GetComponentsInChildren(menu, true);
        std::erase_if(menu, [](const MeshButton* b) { return b->dontDraw; });
        ASSERT_FALSE(menu.empty());
        for (int frame = 0; frame < 600 && !scene.game->IsInGameplay(); ++frame) {
            scene.Frames(1);
            for (const MeshButton* b : menu) {
                if (!b->Owner().ActiveInHierarchy()) continue;
                for (float x : {-0.5f, 0.5f})
                    for (float y : {-0.5f, 0.5f})
                        EXPECT_FALSE(onScreen(b->Owner().TransformPoint({x * b->size.x, y * b->size.y, 0.0f})))
                            << where << ": " << b->Owner().Name() << " shows in the opening, frame " << frame;
            }
        }
        scene.Frames(30);
        gameplay::Score& score = *gameplay::Score::Instance();
        score.SetScore(12);
        score.ResetScoreCounter();
        const NumericCounter* counter = score.Owner().Find("Counter")->GetComponent<NumericCounter>();
        ASSERT_NE(counter, nullptr);
        const float digitHeight =
            NumericCounter::GetDigitMesh(0)->GetBounds().Size().y / static_cast<float>(PCFFont::Instance().size());
        gameplay::BiPed& legs = *gameplay::BiPed::Instance();
        ASSERT_TRUE(legs.FallOver(gameplay::BiPed::DeathType::Crack, legs.currentFoot()));
        // Through the close-up on the foot, until the camera leaves for the menu, the score is whole on the screen
        // or, as the view closes in on a tall screen, wholly above it: it may pass the edge while the view zooms, but
        // never stays cut by it.
        int cutFrames = 0;
        for (int frame = 0; frame < 140; ++frame) {
            scene.Frames(1);
            const float width = counter->LastDrawnWidth(), left = -counter->alignment * width;
            const float half = 0.5f * digitHeight * counter->fontSize;
            int shown = 0;
            for (float x : {left, left + width})
                for (float y : {-half, half}) shown += onScreen(counter->Owner().TransformPoint({x, y, 0.0f}));
            cutFrames += shown != 0 && shown != 4;
        }
        EXPECT_LE(cutFrames, 6) << where << ": frames of the fall with the score cut by the screen's edge";
        scene.Seconds(6.0f);
        ASSERT_TRUE(scene.game->HasEndedGame()) << where;
        // Where the figure lies along the pavement, from its feet to its head, is under no button of the menu. (The
        // test street has no ground to stop the body, so the place is the pavement's where the menu's view looks.)
        const float along = scene.game->mainMenuCameraLookat().z;  // The menu's view follows the body along.
        for (float dz : {-0.7f, 0.0f, 0.7f}) {
            const engine::Vec3 p = camera->WorldToScreenPoint({0.0f, 0.25f, along + dz});
            EXPECT_TRUE(p.z > 0.0f && p.x >= 0.0f && p.x <= width && p.y >= 0.0f && p.y <= height)
                << where << ": the fallen figure is out of the menu's view";
            for (const MeshButton* b : menu) {
                if (!b->Owner().ActiveInHierarchy()) continue;
                engine::Vec2 lo{1e9f}, hi{-1e9f};
                for (float x : {-0.5f, 0.5f})
                    for (float y : {-0.5f, 0.5f}) {
                        engine::Vec3 c =
                            camera->WorldToScreenPoint(b->Owner().TransformPoint({x * b->size.x, y * b->size.y, 0.0f}));
                        lo = glm::min(lo, engine::Vec2(c));
                        hi = glm::max(hi, engine::Vec2(c));
                    }
                EXPECT_FALSE(p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y)
                    << where << ": " << b->Owner().Name() << " covers the fallen figure";
            }
        }
    }
}

// The word of a fall stands beside the figure the camera has closed in on, on a tall and on a wide screen, and a
// combo's word floats on the camera's side of the body, so that the body never cuts it.
TEST(EndOfRunMenu, TheWordsOfAFallAndOfAComboLeaveTheFigureInView) {
    const struct { int width, height; } shapes[] = {{540, 960}, {960, 540}};
    for (const auto& shape : shapes) {
        const int width = shape.width, height = shape.height;
        const std::string where = std::to_string(width) + "x" + std::to_string(height);
        GameScene scene(10, 30, ShippedCityCameras);
        ShapeScreen(scene, width, height);
        Inventory::Instance().GetItem("DistanceReached", 0)->SetValue(30);
        scene.UntilInGameplay();
        scene.Frames(30);
        gameplay::BiPed& legs = *gameplay::BiPed::Instance();
        const engine::Camera* camera = MainCamera::Instance();
        ASSERT_NE(camera, nullptr);
        // A combo's word, against the body it floats by.
        gameplay::Score::Instance()->GiveCombo(10, 3, legs.averageFootPos().z);
        ASSERT_FALSE(gameplay::Score::Instance()->comboTexts().empty());
        const FontRenderer* combo = gameplay::Score::Instance()->comboTexts().back().Get();
        ASSERT_NE(combo, nullptr);
        // Nearer the camera than any part of the body that shows about it on the screen (depth is the distance in
        // front of the camera that draws them).
        const engine::Vec3 floating = camera->WorldToScreenPoint(combo->Owner().Position());
        int behind = 0, near = 0;
        legs.ForAllBodies([&](const gameplay::CharacterRigidbody& body) {
            const engine::Vec3 p = camera->WorldToScreenPoint(body.Position());
            if (glm::distance(engine::Vec2(p), engine::Vec2(floating)) > 0.08f * static_cast<float>(height)) return;
            ++near;
            behind += floating.z > p.z - 0.2f;
        });
        EXPECT_GT(near, 0) << where << ": the word floats by the body";
        EXPECT_EQ(behind, 0) << where << ": the combo's word is behind the body";
        // The figure where the fall begins: from the feet to the head, as the camera closes in.
        const engine::Vec3 feet = legs.averageFootPos(), head = legs.headCenter();
        ASSERT_TRUE(legs.FallOver(gameplay::BiPed::DeathType::Crack, legs.currentFoot()));
        scene.Seconds(1.2f);
        engine::SceneObject* banner = scene.engine.CurrentScene().Root().Find("Banners/YouDied");
        ASSERT_TRUE(banner && banner->ActiveInHierarchy()) << where;
        const FontRenderer& word = *banner->GetComponentInChildren<FontRenderer>();
        engine::Vec2 lo, hi;
        ASSERT_TRUE(word.ShownInkRect(lo, hi)) << where;
        engine::Vec2 shownLo{1e9f}, shownHi{-1e9f};
        for (float x : {lo.x, hi.x})
            for (float y : {lo.y, hi.y}) {
                engine::Vec3 p = camera->WorldToScreenPoint(word.Owner().TransformPoint({x, y, 0.0f}));
                shownLo = glm::min(shownLo, engine::Vec2(p));
                shownHi = glm::max(shownHi, engine::Vec2(p));
            }
        EXPECT_TRUE(shownLo.x >= 0.0f && shownHi.x <= width && shownLo.y >= 0.0f && shownHi.y <= height)
            << where << ": the word of the fall is cut by the screen's edge";
        for (float t = 0.0f; t <= 1.0f; t += 0.125f) {
            const engine::Vec3 p = camera->WorldToScreenPoint(glm::mix(feet, head, t));
            EXPECT_FALSE(p.x > shownLo.x && p.x < shownHi.x && p.y > shownLo.y && p.y < shownHi.y)
                << where << ": the word of the fall covers the figure " << t << " of the way up";
        }
    }
}

// Every kind of end has its word beside the figure, never over it, on a tall and on a wide screen, in the world
// where it happens, seen through that world's own cameras: a skipped slab where every slab must be stepped on, and
// the race's finish, whose word is a gold headline rather than the white of a fall. (A stumble on the race track
// shows no word: the figure stands up again and the race goes on.)
TEST(EndOfRunMenu, TheWordOfEveryKindOfEndLeavesTheFigureInView) {
    using Death = gameplay::BiPed::DeathType;
    const struct {
        WorldType world;
        Death death;
        bool finish;
    } ends[] = {
        {WorldType::CheckpointChallenge, Death::SkippedSlab, false},
        {WorldType::RaceTrack, Death::ReachedCheckpoint, true},
    };
    const struct { int width, height; } shapes[] = {{540, 960}, {960, 540}};
    for (const auto& end : ends)
        for (const auto& shape : shapes) {
            const int width = shape.width, height = shape.height;
            const std::string where = engine::EnumName(end.world) + " " + gameplay::BiPed::DeathTypeName(end.death) +
                                      " " + std::to_string(width) + "x" + std::to_string(height);
            // The same street and fall every time: the word's place is judged against one pose.
            engine::Random::Seed(1);
            GameScene scene(10, 30, [&end](testing_support::TestWorlds& worlds) {
                ShippedCameras(worlds, end.world);
                worlds[end.world].DistanceReached->SetValue(30);
                Inventory::Instance().SelectedWorldType->SetValue(static_cast<int32_t>(end.world));
            });
            ShapeScreen(scene, width, height);
            scene.UntilInGameplay();
            ASSERT_EQ(scene.game->currentWorldType(), end.world) << where;
            scene.Frames(30);
            gameplay::BiPed& legs = *gameplay::BiPed::Instance();
            const engine::Camera* camera = MainCamera::Instance();
            ASSERT_NE(camera, nullptr);
            const engine::Vec3 feet = legs.averageFootPos(), head = legs.headCenter();
            ASSERT_TRUE(legs.FallOver(end.death, legs.currentFoot(), true)) << where;
            scene.Seconds(1.2f);
            engine::SceneObject* banner = scene.engine.CurrentScene().Root().Find("Banners/YouDied");
            ASSERT_TRUE(banner && banner->ActiveInHierarchy()) << where;
            const FontRenderer& word = *banner->GetComponentInChildren<FontRenderer>();
            const bool gold = word.color.r > 0.9f && word.color.g > 0.7f && word.color.b < 0.5f;
            EXPECT_EQ(gold, end.finish) << where << ": only a finish is golden";
            engine::Vec2 lo, hi;
            ASSERT_TRUE(word.ShownInkRect(lo, hi)) << where;
            engine::Vec2 shownLo{1e9f}, shownHi{-1e9f};
            for (float x : {lo.x, hi.x})
                for (float y : {lo.y, hi.y}) {
                    engine::Vec3 p = camera->WorldToScreenPoint(word.Owner().TransformPoint({x, y, 0.0f}));
                    shownLo = glm::min(shownLo, engine::Vec2(p));
                    shownHi = glm::max(shownHi, engine::Vec2(p));
                }
            EXPECT_TRUE(shownLo.x >= 0.0f && shownHi.x <= width && shownLo.y >= 0.0f && shownHi.y <= height)
                << where << ": the word is cut by the screen's edge, from " << shownLo.x << ", " << shownLo.y << " to "
                << shownHi.x << ", " << shownHi.y;
            for (float t = 0.0f; t <= 1.0f; t += 0.125f) {
                const engine::Vec3 p = camera->WorldToScreenPoint(glm::mix(feet, head, t));
                EXPECT_FALSE(p.x > shownLo.x && p.x < shownHi.x && p.y > shownLo.y && p.y < shownHi.y)
                    << where << ": the word covers the figure " << t << " of the way up";
            }
        }
}

// A button can carry a picture that slides along its bar: over both caps and the stretched middle, continuing
// from the middle into the right cap. Frozen, the picture stands still and only the bar is drawn; a plain frozen
// button sits pushed in with its border faded. A button with a picture for its inverted look shows that picture
// rather than swapping its colours.
TEST(EndOfRunMenu, AButtonsPictureRunsAlongItsBarAndStandsStillWhenFrozen) {
    GameScene scene;
    scene.UntilInGameplay();
    scene.game->SetIsInSettings(true);
    scene.Seconds(1.5f);
    MeshButton* button = ButtonAt(scene, "Settings/Main/Canvas/CanvasSafeArea/Music");
    ASSERT_NE(button, nullptr);
    GlobalReferences& refs = *GlobalReferences::Instance();
    auto stripes = engine::MakeAsset<engine::Texture>(engine::Image(2, 1));
    auto inverse = engine::MakeAsset<engine::Texture>(engine::Image(2, 1));
    const engine::Color face{0.1f, 0.2f, 0.3f, 1.0f}, rim{0.7f, 0.6f, 0.5f, 1.0f};
    button->mainColor = face;
    button->borderColor = rim;
    button->toggleInventoryItem.clear();  // Its look would follow the music's switch.
    auto* keep = new KeepDraws();
    scene.engine.SetRenderer(std::unique_ptr<engine::Renderer>(keep));
    const MeshAsset* bar[] = {refs.UIButtonLeft, refs.UIButtonMiddle, refs.UIButtonRight};
    const MeshAsset* rimPieces[] = {refs.UIButtonBorderMiddle, refs.UIButtonBorderLeft, refs.UIButtonBorderRight};
    const engine::Color faded = engine::Color::Lerp(rim, face, 0.5f);
    const struct {
        const char* what;
        bool interactable, pictured, invertedPicture, invert;
        const engine::Texture* shown;
        bool rimDrawn, moving, pushedIn;
        engine::Color barColor, rimColor;
    } cases[] = {
        {"a pictured button", true, true, false, false, stripes.get(), true, true, false, face, rim},
        {"a frozen pictured button", false, true, false, false, stripes.get(), false, false, false, face, rim},
        {"a frozen plain button", false, false, false, false, refs.blankTexture, true, true, true, face, faded},
        {"inverted, with a picture for it", true, true, true, true, inverse.get(), true, true, false, face, rim},
        {"inverted, without one", true, true, false, true, stripes.get(), true, true, false, rim, face},
    };
    auto among = [](const auto& meshes, const engine::Mesh* mesh) {
        return std::find(std::begin(meshes), std::end(meshes), mesh) != std::end(meshes);
    };
    for (const auto& c : cases) {
        button->SetInteractable(c.interactable);
        button->scrollingTexture = c.pictured ? stripes.get() : nullptr;
        button->scrollingTextureInverted = c.invertedPicture ? inverse.get() : nullptr;
        button->invertColours = c.invert;
        scene.Frames(30);
        std::vector<const engine::ImmediateDraw*> body, border;
        for (const engine::ImmediateDraw& d : keep->kept) {
            const engine::Vec4* color = d.block.FindVector("_Color");
            if (color && *color == c.barColor.ToVec4() && among(bar, d.mesh)) body.push_back(&d);
            if (color && *color == c.rimColor.ToVec4() && among(rimPieces, d.mesh)) border.push_back(&d);
        }
        ASSERT_EQ(body.size(), 3u) << c.what;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(body[i]->mesh, bar[i]) << c.what << ": left, middle, right";
        EXPECT_EQ(!border.empty(), c.rimDrawn) << c.what;
        EXPECT_EQ(body[0]->block.FindTexture("_MainTex"), c.shown) << c.what;
        EXPECT_EQ(body[0]->material->IsKeywordEnabled("_SCROLLING_TEXTURE"), c.pictured) << c.what;
        const engine::Vec4 r = button->Rect();
        const float u = (r.w - 2.0f * button->collisionBorder) / 2.5f;
        const float stretch = (r.z - 2.0f * button->collisionBorder - 1.5f * u) / u;
        const engine::Vec4 left = *body[0]->block.FindVector("_MainTex_ST");
        const engine::Vec4 middle = *body[1]->block.FindVector("_MainTex_ST");
        const engine::Vec4 right = *body[2]->block.FindVector("_MainTex_ST");
        EXPECT_NEAR(left.x, 0.6f, 1e-5f) << c.what;
        EXPECT_NEAR(middle.x, 0.6f * stretch, 1e-4f) << c.what;
        EXPECT_NEAR(right.z - left.z, 0.3f * stretch, 1e-4f) << c.what << ": the right cap runs on from the middle";
        EXPECT_NEAR(middle.z, left.z, 1e-6f) << c.what;
        // Scrolled by a quarter of the game clock along and half that across.
        const float t = c.moving ? 0.25f * engine::Time::time : 0.0f;
        EXPECT_NEAR(left.w, t, 1e-4f) << c.what;
        EXPECT_NEAR(left.z, t * 0.5f, 1e-4f) << c.what;
        EXPECT_NEAR(button->drawnDepth(), c.pushedIn ? 0.25f * button->zScale : 0.0f, 1e-4f) << c.what;
    }
    button->SetInteractable(true);
}
