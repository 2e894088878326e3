// The developer's options: their own rules, what each action of the panel does to the game, and that the panel is
// out of reach without --dev.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "collection/character_launcher_machine.h"
#include "collection/delivery_truck.h"
#include "collection/mission.h"
#include "engine/platform/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/flat_canvas.h"
#include "engine/ui/flat_widgets.h"
#include "foundation/debug_options.h"
#include "foundation/inventory.h"
#include "foundation/saved_items.h"
#include "game/game_test_support.h"
#include "gameplay/biped.h"
#include "ui/developer_panel.h"
#include "ui/main_buttons.h"
#include "ui/text/translations.h"

namespace {

using namespace std::chrono_literals;

// The switches are static: each test puts back what it changed.
struct RestoredOptions {
    // The initialisers take the snapshot when the object is made, so it must be declared before
    // the first change. Only these seven switches are covered; a test that changes other static
    // state has to put it back itself.
    bool enabled = DebugOptions::panelEnabled, visible = DebugOptions::panelVisible;
    bool slomo = DebugOptions::Slomo, superSlomo = DebugOptions::SuperSlomo, invincible = DebugOptions::Invincible;
    int deathText = DebugOptions::ForceDeathText, world = DebugOptions::WorldTypeForChallengeTest;
    // Being a destructor, this also runs when a failed ASSERT leaves the test early.
    ~RestoredOptions() {
        DebugOptions::panelEnabled = enabled;
        DebugOptions::panelVisible = visible;
        DebugOptions::Slomo = slomo;
        DebugOptions::SuperSlomo = superSlomo;
        DebugOptions::Invincible = invincible;
        DebugOptions::ForceDeathText = deathText;
        DebugOptions::WorldTypeForChallengeTest = world;
    }
};

TEST(DebugPanelOptions, TheTestChallengesWorldStaysWithinTheWorlds) {
    RestoredOptions restore;
    // Values outside 0 to 6 are pulled to the nearer end, so -3 is stored as 0 and 9 as 6, and
    // SetNumber still reports success.
    const struct { int set, stored; } cases[] = {{-3, 0}, {0, 0}, {4, 4}, {6, 6}, {9, 6}};
    for (const auto& [set, stored] : cases) {
        EXPECT_TRUE(DebugPanelOptions::Instance().SetNumber("WorldTypeForChallengeTest", set));
        EXPECT_EQ(DebugOptions::WorldTypeForChallengeTest, stored) << set;
    }
}

TEST(DebugPanelOptions, EveryPanelSwitchWritesItsFlagAndUnknownNamesAreRefused) {
    RestoredOptions restore;
    EXPECT_TRUE(DebugPanelOptions::Instance().SetFlag("Invincible", true));
    EXPECT_TRUE(DebugOptions::Invincible);
    EXPECT_FALSE(DebugPanelOptions::Instance().SetFlag("NoSuchFlag", true));
    EXPECT_FALSE(DebugPanelOptions::Instance().SetFlag("ForceDeathText", true)) << "a number is not a flag";
    // Pins the size of the property list: adding or removing a property means changing this number
    // too.
    EXPECT_EQ(DebugPanelOptions::Properties().size(), 17u);
}

class DevGame : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the scene is built, because the panel exists only if it was enabled by then;
        // the tests below rely on DeveloperPanel::Instance() not being null.
        DebugOptions::panelEnabled = true;
        DebugOptions::panelVisible = false;
        scene = std::make_unique<testing_support::GameScene>();
        // Past the first runs, whose falls start the next run at once.
        inventory().Games->SetValue(8);
        inventory().GetItem("DistanceReached", 0)->SetValue(30);
        scene->UntilInGameplay();
    }
    // The scene goes first, while the switches still hold the test's values; the fixture's
    // members, and with them the snapshot, are destroyed only after this.
    void TearDown() override { scene.reset(); }
    Inventory& inventory() { return Inventory::Instance(); }

    // Made together with the fixture, hence before SetUp switches the panel on, so it holds the
    // values from before the test.
    RestoredOptions restore;
    std::unique_ptr<testing_support::GameScene> scene;
};

TEST_F(DevGame, ForcingADeathTextNamesThatPhraseAndTellsThePanel) {
    EXPECT_EQ(DebugPanelOptions::CurrentForcedDeathText(), " - ");
    std::string told;
    // The options object outlives the test while the listener holds a reference to a local string,
    // so it has to be removed again before the string goes out of scope.
    DebugPanelOptions::Instance().PropertyChanged.push_back(
        [&told](DebugPanelOptions&, std::string_view name) { told = name; });
    DebugPanelOptions::Instance().SetNumber("ForceDeathText", 0);
    DebugPanelOptions::Instance().PropertyChanged.pop_back();
    EXPECT_EQ(told, "CurrentForcedDeathText");
    // Zero is a real phrase index and not the unset value, so it must name a phrase.
    EXPECT_NE(DebugPanelOptions::CurrentForcedDeathText(), " - ");
    EXPECT_FALSE(DebugPanelOptions::CurrentForcedDeathText().empty());
    // An index past the last phrase falls back to the same dash as no choice at all.
    DebugPanelOptions::Instance().SetNumber("ForceDeathText", 100000);
    EXPECT_EQ(DebugPanelOptions::CurrentForcedDeathText(), " - ") << "fewer phrases than that";
}

TEST_F(DevGame, SlowMotionHalvesTheClockAndSuperSlowMotionWins) {
    // The factors do not multiply: with both switches on the result is 0.1, not 0.5 * 0.1 = 0.05.
    const struct {
        bool slomo, super;
        float factor;
    } cases[] = {{false, false, 1.0f}, {true, false, 0.5f}, {false, true, 0.1f}, {true, true, 0.1f}};
    for (const auto& [slomo, super, factor] : cases) {
        DebugOptions::Slomo = slomo;
        DebugOptions::SuperSlomo = super;
        EXPECT_FLOAT_EQ(Game::debugTimeScale(), factor) << slomo << super;
    }
}

TEST_F(DevGame, AnInvincibleFigureShrugsOffEveryFallButAMenuSwap) {
    gameplay::BiPed* player = gameplay::BiPed::Instance();
    ASSERT_NE(player, nullptr);
    DebugOptions::Invincible = true;
    // A refused fall returns false and must also leave the figure's state untouched, which the
    // next check confirms.
    EXPECT_FALSE(player->FallOver(gameplay::BiPed::DeathType::Crack, nullptr));
    EXPECT_FALSE(player->hasFallenOver());
    // Comes last because this fall is accepted even with the switch on, and the earlier checks
    // need a standing figure.
    EXPECT_TRUE(player->FallOver(gameplay::BiPed::DeathType::MenuSwap, nullptr));
}

// Each action against the save, from a state that shows its effect.
TEST_F(DevGame, EachActionDoesWhatItsNameSays) {
    // All cases share one scene and one save, and what a case leaves behind carries over, so each
    // sets the value it depends on first. The starting values make the effect visible: 7 coins
    // become 107, and a distance of 50 less 100 stops at 0 instead of going negative.
    const struct {
        const char* action;
        std::function<void(Inventory&)> before;
        std::function<bool(Inventory&)> after;
    } cases[] = {
        {"Give100Coins", [](Inventory& i) { i.Coins->SetValue(7); },
         [](Inventory& i) { return i.Coins->Value() == 107; }},
        {"ResetGamesCount", [](Inventory& i) { i.Games->SetValue(12); },
         [](Inventory& i) { return i.Games->Value() == 0; }},
        {"MakeNextDeliveryAvailable", [](Inventory& i) { i.TimeOfNextFreeGift->SetTimeUntil(2h); },
         [](Inventory& i) { return i.TimeOfNextFreeGift->TimeUntil() <= TimeSpan(0); }},
        {"MakeNextDeliveryAvailableIn10Seconds", [](Inventory& i) { i.TimeOfNextFreeGift->SetTimeUntil(2h); },
         [](Inventory& i) { return i.TimeOfNextFreeGift->TimeUntil() == TimeSpan(10s); }},
        {"MakeNextAdAvailable", [](Inventory& i) { i.TimeOfLastAdWatch->SetToNow(); },
         [](Inventory& i) { return i.TimeOfLastAdWatch->TimeSince() == TimeSpan(1h); }},
        {"DistancePlus100", [](Inventory& i) { i.DistanceReached()->SetValue(50); },
         [](Inventory& i) { return i.DistanceReached()->Value() == 150; }},
        {"DistanceMinus100", [](Inventory& i) { i.DistanceReached()->SetValue(50); },
         [](Inventory& i) { return i.DistanceReached()->Value() == 0; }},
        {"ProgressAdventDay", [](Inventory& i) { i.TimeOfNextHolidayGift->SetTimeUntil(5h); },
         [](Inventory& i) { return i.TimeOfNextHolidayGift->TimeUntil() == TimeSpan(0); }},
        {"ResetAdventCalender", [](Inventory& i) { i.HolidayGiftsOpened->SetValue(5); },
         [](Inventory& i) {
             // Both parts matter: the count returns to zero and the waiting time is cleared as
             // well.
             return i.HolidayGiftsOpened->Value() == 0 && i.TimeOfNextHolidayGift->TimeUntil() == TimeSpan(0);
         }},
        {"ResetProgress",
         [](Inventory& i) {
             // Any values but zero would do here, since the check looks for zero.
             i.Coins->SetValue(321);
             i.Games->SetValue(9);
         },
         [](Inventory& i) { return i.Coins->Value() == 0 && i.Games->Value() == 0; }},
    };
    for (const auto& c : cases) {
        c.before(inventory());
        EXPECT_TRUE(DebugPanelOptions::Instance().Run(c.action)) << c.action;
        // Checked straight after the action, before more frames run, because some cases compare
        // times exactly, such as 10 seconds left or one hour since the last advert.
        EXPECT_TRUE(c.after(inventory())) << c.action << " failed";
        scene->Frames(2);
    }
    // Run answers false both for a name it does not know and for a known action that cannot act at
    // present.
    EXPECT_FALSE(DebugPanelOptions::Instance().Run("NoSuchAction"));
    EXPECT_FALSE(DebugPanelOptions::Instance().Run("TestRewardedVideoAd")) << "no advert to show yet";
}

TEST_F(DevGame, MakingTheNextDeliveryAvailableLeavesANewPlayersUnsetTimeAlone) {
    // The test means something only while the time is unset. An unset time already lets the gift
    // be opened, as the last check shows, and neither action may turn it into a set one.
    ASSERT_FALSE(inventory().TimeOfNextFreeGift->HasBeenSet());
    DebugPanelOptions::Instance().Run("MakeNextDeliveryAvailable");
    DebugPanelOptions::Instance().Run("MakeNextDeliveryAvailableIn10Seconds");
    EXPECT_FALSE(inventory().TimeOfNextFreeGift->HasBeenSet());
    EXPECT_TRUE(Inventory::CanOpenNextFreeGift());
}

TEST_F(DevGame, TheTestRewardDeliversTwoCoinsByTruck) {
    // Coins are compared with the amount at the start, whereas the gift count below is absolute
    // and relies on a save with no gift opened.
    const int32_t coins = inventory().Coins->Value();
    DebugPanelOptions::Instance().Run("TestReward");
    // The reward is not paid at once: the truck needs game time to deliver it.
    scene->Seconds(5.0f);
    EXPECT_EQ(inventory().Coins->Value(), coins + 2);
    EXPECT_EQ(inventory().GiftsOpened->Value(), 1);
}

TEST_F(DevGame, ThePanelOpensOverTheGameKeepsTheButtonFromWalkingAndEscapeClosesIt) {
    DeveloperPanel* panel = DeveloperPanel::Instance();
    ASSERT_NE(panel, nullptr);
    panel->Open();
    // Opening is followed by a frame before the state is read.
    scene->Frames(1);
    EXPECT_TRUE(DebugOptions::IsPanelShowing());
    scene->HoldButton(true);
    scene->Frames(2);
    // The button is physically down at this point, yet the game must not see it as held while the
    // panel is showing.
    EXPECT_FALSE(scene->game->IsInputHeld());
    // Released before Escape is sent, so that no held button carries over into the game once the
    // panel closes.
    scene->HoldButton(false);
    // Key down and key up are fed in separate frames, so the game sees a full press and release.
    scene->engine.GetInput().Feed({engine::InputEvent::Kind::KeyDown, engine::Key::Escape});
    scene->Frames(1);
    scene->engine.GetInput().Feed({engine::InputEvent::Kind::KeyUp, engine::Key::Escape});
    scene->Frames(1);
    EXPECT_FALSE(DebugOptions::IsPanelShowing());
    // The same key press must not pass on to the game and pause it after closing the panel.
    EXPECT_FALSE(scene->game->IsPaused()) << "that Escape was the panel's alone";
}

// A plain test and not one of the fixture's, whose SetUp would enable the panel. The switch is
// cleared before the scene is built, and the snapshot is declared ahead of the scene so that it is
// restored after the scene is gone.
TEST(DeveloperPanel, WithoutDevNothingOfItCanBeReached) {
    RestoredOptions restore;
    DebugOptions::panelEnabled = false;
    testing_support::GameScene scene;
    scene.UntilInGameplay();
    EXPECT_EQ(DeveloperPanel::Instance(), nullptr);
    // Asking for the panel directly is refused too, not just its creation along with the scene.
    EXPECT_EQ(DeveloperPanel::CreateIfEnabled(), nullptr);
    EXPECT_FALSE(DebugOptions::ShowPanel());
    EXPECT_FALSE(DebugOptions::IsPanelShowing());
}

}  // namespace

namespace {

// The panel's own buttons, pressed as a player would, through the pointer.
TEST_F(DevGame, PressingASwitchOnThePanelFlipsItsFlag) {
    DeveloperPanel* panel = DeveloperPanel::Instance();
    ASSERT_NE(panel, nullptr);
    panel->Open();
    scene->Frames(2);
    // The cell is found by its path in the hierarchy, so renaming or moving a node of the sheet
    // breaks this lookup.
    engine::SceneObject* cell = panel->Owner().Find("Sheet/Options/Invincible");
    ASSERT_NE(cell, nullptr);
    auto* button = cell->GetComponent<engine::FlatButton>();
    ASSERT_NE(button, nullptr);
    const engine::FlatRect r = button->Rect();
    // The middle of the rectangle: x 100 with width 40 gives 120.
    const engine::Vec2 middle{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    // If another widget lay over the button, the press would go there, and the test would fail
    // later as a flag that did not flip; this names the cause at once.
    ASSERT_EQ(engine::FlatCanvas::TopmostWidgetAt(middle), button);
    auto& input = scene->engine.GetInput();
    // Press and release take a frame each, at the same point, so that they arrive as a click on
    // one widget.
    input.Feed({engine::InputEvent::Kind::PointerDown, engine::Key::None, 0, middle.x, middle.y});
    scene->Frames(1);
    input.Feed({engine::InputEvent::Kind::PointerUp, engine::Key::None, 0, middle.x, middle.y});
    scene->Frames(1);
    EXPECT_TRUE(DebugOptions::Invincible);
    EXPECT_FALSE(scene->game->HasPlayerStartedStepping()) << "the press was the panel's, not a step";
}

}  // namespace

namespace {

// The actions that act on the running game rather than the save.
TEST_F(DevGame, TheGamesActionsActOnTheRunningGame) {
    gameplay::BiPed* player = gameplay::BiPed::Instance();
    ASSERT_NE(player, nullptr);
    DebugPanelOptions& options = DebugPanelOptions::Instance();

    // Run on a standing figure first, to show that the action does nothing without a fall.
    options.Run("ResurectPlayer");
    EXPECT_FALSE(player->isReversingDeath()) << "nobody to bring back before a fall";
    // A step first: a revive winds the figure back through what it did.
    scene->Seconds(1.0f);
    scene->HoldButton(true);
    scene->Seconds(0.3f);
    scene->HoldButton(false);
    scene->Seconds(0.3f);
    player->FallOver(gameplay::BiPed::DeathType::Crack, nullptr);
    scene->Frames(2);
    options.Run("ResurectPlayer");
    EXPECT_TRUE(player->isReversingDeath());
    // Gives the revive time to play on before the other actions are tried on the same scene.
    scene->Seconds(3.0f);

    // The language is static and not part of the restored switches, so it is remembered here and
    // put back by hand below.
    const int language = Translations::currentLanguage();
    options.Run("CycleLanguage");
    EXPECT_NE(Translations::currentLanguage(), language);
    Translations::SetCurrentLanguage(language);

    Mission* missions = Mission::Instance();
    ASSERT_NE(missions, nullptr);
    std::unique_ptr<MissionController> mission = missions->FindNewMission();
    ASSERT_NE(mission, nullptr);
    // The action needs a mission to complete, so one is found and activated first; the check after
    // it would otherwise pass with nothing done.
    missions->ActivateMission(*mission);
    ASSERT_TRUE(missions->HasActiveMission());
    options.Run("CompleteMission");
    EXPECT_FALSE(missions->HasActiveMission());

    CharacterLauncherMachine* machine = scene->game->launcherMachine.Get();
    ASSERT_NE(machine, nullptr);
    // A value no drawn tile can have, so a tile left from earlier cannot pass for a new draw.
    machine->desiredLandingTile = -1;
    options.Run("TriggerCapsuleReward");
    EXPECT_GE(machine->desiredLandingTile, 0) << "a prize is drawn";

    // The window itself is asked for the new size; the frames after it draw at that size.
    std::pair<int, int> asked{0, 0};
    // Stands in for the real window and only records the size. It refers to a local, so it is
    // cleared right after the action.
    engine::Screen::SetResizer([&asked](int width, int height) { asked = {width, height}; });
    options.Run("SetWindowToCaptureSize");
    engine::Screen::SetResizer({});
    EXPECT_TRUE(DebugOptions::Force_9x16_AspectRatio);
    EXPECT_EQ(asked, std::make_pair(1440, 1920));
    // Not among the restored switches, so it is reset here for the tests that follow.
    DebugOptions::Force_9x16_AspectRatio = false;
}

}  // namespace
