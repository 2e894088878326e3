// The end-of-run menu and the gameplay recorder: an offer leaves the world lit while the run is still recorded.

#include <gtest/gtest.h>

#include <string>

#include "foundation/inventory.h"
#include "game/game.h"
#include "game/game_test_support.h"
#include "gameplay/biped.h"
#include "ui/main_buttons.h"
#include "ui/named_ui_element.h"
#include "ui/record_gameplay.h"

namespace {

using testing_support::GameScene;

// Goes by the first entry whose element carries the name: any visibility above zero counts as
// shown, so a menu still fading in passes, and a name with no entry counts as hidden.
bool Shows(MainButtons& menu, const std::string& name) {
    for (const MainButtons::ButtonState& s : menu.buttonTransforms())
        if (s.namedUIElement && s.namedUIElement->uiName() == name) return s.visibility > 0.0f;
    return false;
}

TEST(RecordGameplayMenu, AnOfferDimsTheWorldOnlyOnceTheRecordingHasStopped) {
    GameScene scene(10, 30);
    Inventory::Instance().GetItem("DistanceReached", 0)->SetValue(30);
    scene.UntilInGameplay();
    scene.Seconds(0.5f);
    // The button stays down for 12 frames so that a step is under way and the recorder is running
    // before the fall.
    scene.HoldButton(true);
    scene.Frames(12);
    RecordGameplay* recorder = RecordGameplay::Instance();
    ASSERT_NE(recorder, nullptr);
    ASSERT_TRUE(recorder->IsRecording()) << "the first step starts the recording";
    gameplay::BiPed::Instance()->FallOver(gameplay::BiPed::DeathType::Stretch, nullptr);
    scene.HoldButton(false);
    MainButtons& menu = *scene.game->mainButtons;
    menu.SetShouldShowReviveMenu(true);
    // This wait must be long enough for the menu to appear but end before the recorder stops; the
    // two assertions below check both.
    scene.Seconds(1.0f);
    ASSERT_TRUE(Shows(menu, "ReviveMenu"));
    ASSERT_TRUE(recorder->IsRecording()) << "the fall is still being recorded";
    EXPECT_FALSE(menu.shouldDarkenWorld()) << "the clip keeps the world in its light";
    // The cap of 600 frames turns a recording that never ends into a failed assertion instead of a
    // hang.
    for (int i = 0; i < 600 && recorder->IsRecording(); ++i) scene.Frames(1);
    ASSERT_FALSE(recorder->IsRecording()) << "recording stops a little after the fall";
    menu.SetShouldShowReviveMenu(true);
    scene.Frames(2);
    ASSERT_TRUE(Shows(menu, "ReviveMenu"));
    EXPECT_TRUE(menu.shouldDarkenWorld());
}

}  // namespace
