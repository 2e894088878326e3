/*
 * Checks what counts as holding the game's one button and what the Escape key does. TrackFingers
 * and DevicesHoldButton decide whether a device holds it; IsInputHeld then answers no while
 * something stands in the way, such as a block, the debug panel or an overlay menu. The last test
 * feeds real input events through the engine and watches the figure's foot. The debug panel's
 * flags are static, so tests that raise them lower them again.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "foundation/debug_options.h"
#include "game_test_support.h"
#include "gameplay/biped.h"

using engine::InputEvent;
using gameplay::BiPed;
using testing_support::GameScene;
using Finger = Game::Finger;

namespace {

// The two middle flags say that the finger touched down in this frame and that it is on the
// screen. A lifted finger is still reported once, with both of them false.
Finger Down(int id, bool overInterface = false) { return {id, true, true, overInterface}; }
Finger Held(int id) { return {id, false, true, false}; }
Finger Lifted(int id) { return {id, false, false, false}; }

}  // namespace

// Where a finger first touches settles it for as long as it stays down. In the sliding case the
// second frame reports finger 0 off the interface, yet it stays untracked because it began on a
// button. A finger that is missing from a frame is dropped just like a lifted one.
TEST(GameInput, OnlyFingersThatTouchDownOffTheInterfaceHoldTheButton) {
    const struct {
        const char* what;
        std::vector<std::vector<Finger>> frames;
        std::vector<int32_t> tracked;
    } cases[] = {
        {"a tap on the street", {{Down(0)}}, {0}},
        {"held on", {{Down(0)}, {Held(0)}, {Held(0)}}, {0}},
        {"lifted", {{Down(0)}, {Lifted(0)}}, {}},
        {"gone without a word", {{Down(0)}, {}}, {}},
        {"a press on a button that slides off it", {{Down(0, true)}, {Held(0)}}, {}},
        {"a second finger on the street while one rests on a button", {{Down(0, true)}, {Held(0), Down(1)}}, {1}},
        {"two fingers, the first lifted", {{Down(0), Down(1)}, {Lifted(0), Held(1)}}, {1}},
    };
    for (const auto& [what, frames, tracked] : cases) {
        GameScene scene;
        // One call stands for one frame and must be given all the fingers of that frame, since
        // those left out count as gone.
        for (const auto& fingers : frames) scene.game->TrackFingers(fingers);
        EXPECT_EQ(scene.game->touchesInUse(), tracked) << what;
    }
}

// The rule is fingers or (space and not shift), so shift silences the space bar but not a finger.
TEST(GameInput, SpaceHoldsTheButtonUnlessLeftShiftIsHeldButAFingerAlwaysDoes) {
    const struct {
        bool fingers, space, shift, held;
    } cases[] = {
        {false, false, false, false}, {false, true, false, true}, {false, true, true, false},
        {true, false, false, true},   {true, true, true, true},   {false, false, true, false},
    };
    for (const auto& [fingers, space, shift, held] : cases) {
        Game::ButtonDevices d;
        d.fingersHeld = fingers;
        d.space = space;
        d.leftShift = shift;
        EXPECT_EQ(Game::DevicesHoldButton(d), held)
            << "fingers " << fingers << " space " << space << " shift " << shift;
    }
}

TEST(GameInput, TheButtonIsDeadInTheFirstFramesWhileBlockedAndUnderThePanel) {
    GameScene scene;
    // The hold is set once and not again in this test. The blocks and the panel hide it without
    // clearing it, so it counts again as soon as they are gone.
    scene.game->SetInputHeld(true);
    scene.Frames(3);
    EXPECT_FALSE(scene.game->IsInputHeld()) << "three frames in";
    scene.Frames(1);
    EXPECT_TRUE(scene.game->IsInputHeld());
    scene.game->DisableInputForTime(0.5f);
    scene.game->DisableInputForTime(0.1f);  // A shorter block does not cut a longer one short.
    EXPECT_TRUE(Game::BlockInput());
    EXPECT_FALSE(scene.game->IsInputHeld());
    // At 0.45 s the 0.1 s block is long over and the 0.5 s one is not, which shows that the later
    // end was kept.
    scene.Seconds(0.45f);
    EXPECT_FALSE(scene.game->IsInputHeld());
    scene.Seconds(0.1f);
    EXPECT_TRUE(scene.game->IsInputHeld());
    // The panel takes effect at once, with no frame in between.
    DebugOptions::panelEnabled = DebugOptions::panelVisible = true;
    EXPECT_FALSE(scene.game->IsInputHeld());
    DebugOptions::panelEnabled = DebugOptions::panelVisible = false;
}

TEST(GameInput, EscapeHidesThePanelFirstThenGoesToTheMenus) {
    GameScene scene;
    scene.UntilInGameplay();
    // A menu has to be open for the second press to have something to go back from.
    scene.game->SetIsInCharacterSelect(true);
    DebugOptions::panelEnabled = DebugOptions::panelVisible = true;
    scene.game->OnEscapeKey();
    EXPECT_FALSE(DebugOptions::panelVisible);
    EXPECT_FALSE(scene.game->escapePressed()) << "the press only hid the panel";
    DebugOptions::panelEnabled = false;
    scene.game->OnEscapeKey();
    EXPECT_TRUE(scene.game->escapePressed()) << "left for the menu's back button";
    // The flag is cleared by the frame, so a menu has to read it during the frame in which it is
    // raised.
    scene.Frames(1);
    EXPECT_FALSE(scene.game->escapePressed()) << "for one frame only";
}

TEST(GameInput, EscapeInWorldSelectLeavesTheMenusAlone) {
    GameScene scene;
    scene.UntilInGameplay();
    scene.game->SetIsInWorldSelect(true);
    scene.game->OnEscapeKey();
    // The application goes to the background instead; the game itself stays where it was.
    EXPECT_FALSE(scene.game->escapePressed());
    EXPECT_TRUE(scene.game->IsInWorldSelect());
}

TEST(GameInput, EscapeDoesNothingWhileInputIsBlocked) {
    GameScene scene;
    scene.UntilInGameplay();
    scene.game->SetIsInSettings(true);
    scene.game->DisableInputForTime(1.0f);
    scene.game->OnEscapeKey();
    EXPECT_FALSE(scene.game->escapePressed());
}

TEST(GameInput, AnOverlayMenuFreezesTheButton) {
    GameScene scene;
    scene.UntilInGameplay();
    // The hold is set before the menu opens and is not repeated after it closes: the overlay masks
    // it and ExitInGameMenu brings it back.
    scene.game->SetInputHeld(true);
    scene.game->ShowInGameMenu(InGameMenuState::MissionStand);
    EXPECT_EQ(scene.game->inGameMenuState(), InGameMenuState::MissionStand);
    EXPECT_FALSE(scene.game->IsInputHeld());
    EXPECT_FALSE(scene.game->CanPause());
    scene.game->ExitInGameMenu();
    EXPECT_TRUE(scene.game->IsInputHeld());
}

// Whatever holds the button, the player's figure hears of a press and of a release on the first physics step after
// it arrives: the foot leaves the ground on that step, and on the first step after the release it is given up.
TEST(GameInput, AFingerTheMouseAndSpaceReachTheFigureOnTheSamePhysicsStep) {
    using Kind = InputEvent::Kind;
    // A finger and the mouse both arrive as pointer events and differ in their id, 1 for the
    // finger and 0 for the mouse.
    const struct {
        const char* what;
        InputEvent down, up;
    } devices[] = {
        {"a finger",
         {Kind::PointerDown, engine::Key::None, 1, 100, 700},
         {Kind::PointerUp, engine::Key::None, 1, 100, 700}},
        {"Space", {Kind::KeyDown, engine::Key::Space}, {Kind::KeyUp, engine::Key::Space}},
        {"the mouse",
         {Kind::PointerDown, engine::Key::None, 0, 270, 480},
         {Kind::PointerUp, engine::Key::None, 0, 270, 480}},
    };
    for (const auto& [what, down, up] : devices) {
        GameScene scene;
        scene.UntilInGameplay();
        scene.Seconds(0.5f);  // Past the moments in which a press is ignored.
        BiPed& legs = *BiPed::Instance();
        ASSERT_FALSE(legs.isFootInTheAir()) << what;
        // Runs frames until the figure has taken a physics step; the number of that step.
        auto nextStep = [&] {
            // A frame need not contain a physics step, so frames run until the counter moves, ten
            // at most, so that a stalled figure fails the test and does not hang it. If one frame
            // took two steps, before + 1 would still name the first of them, the one that must see
            // the event.
            int before = legs.fixedFrameCount;
            for (int i = 0; i < 10 && legs.fixedFrameCount == before; ++i) scene.Frames(1);
            return before + 1;
        };
        scene.engine.GetInput().Feed(down);
        int pressStep = nextStep();
        EXPECT_EQ(legs.startedLiftingCurrentFootAtFixedFrame, pressStep) << what << ": the step after the press";
        // The foot must still be rising when the release arrives. Had the lift already been given
        // up, the last check would pass without proving anything.
        scene.Frames(3);
        ASSERT_TRUE(legs.isFootInTheAir()) << what;
        ASSERT_FALSE(legs.hasGivenUpLiftingCurrentFoot) << what;
        scene.engine.GetInput().Feed(up);
        nextStep();
        EXPECT_TRUE(legs.hasGivenUpLiftingCurrentFoot) << what << ": the step after the release";
    }
}
