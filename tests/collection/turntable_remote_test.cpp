/*
 * Tests how arrow presses on a remote control are shared between the select screen's scrolling
 * rows and the focus navigation. A pure function decides whether a sideways move at the end of a
 * row is handed on, and it is checked with a table of cases. The other tests open the select
 * screen in remote-control mode, let the rows come to rest, then send a key to the focused button
 * or a move straight to a row's component, and read where the rows ended up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "collection/character_turn_table.h"
#include "collection/character_turntable_selectable.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/game_test_support.h"
#include "ui/mesh_button.h"
#include "ui/tvos_input_module.h"

namespace {

using testing_support::GameScene;
using Direction = RemoteFocusHandler::MoveDirection;

// To the right, the row must have arrived: landing index and selected index both at the last one,
// and no glide left. To the left, it must be pulled past the first index by more than 0.04, so
// -0.05 hands the move on and -0.04 does not. The same position of -0.05 thus answers differently
// at the two ends.
TEST(TurntableRemote, ASidewaysMoveGoesOnOnlyAtTheRowsEnd) {
    const struct {
        int32_t willLand, selected, max;
        float listPosition;
        bool right, handsOn;
        const char* what;
    } cases[] = {
        {4, 4, 9, 0.0f, true, false, "in the middle the row scrolls"},
        {9, 9, 9, 0.0f, true, true, "at rest on the last index"},
        {9, 9, 9, -0.05f, true, false, "still gliding in from the left at the last index"},
        {9, 8, 9, 0.0f, true, false, "on its way to the last index"},
        {0, 0, 9, 0.0f, false, false, "at rest on the first index: the first left move bounces"},
        {0, 0, 9, -0.05f, false, true, "pulled past the first index"},
        {0, 0, 9, -0.04f, false, false, "pulled exactly to the threshold"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(turntable_remote::HandsOnAtEnd(c.willLand, c.selected, c.max, c.listPosition, c.right), c.handsOn)
            << c.what;
}

/// The game in its remote-control mode with the select screen open.
struct RemoteSelect : GameScene {
    // The mode is switched on in the callback given to the base class, because this constructor's
    // own body runs only after the scene is built.
    RemoteSelect() : GameScene(10, 30, [](testing_support::TestWorlds&) { Game::isTV = true; }) {
        UntilInGameplay();
        game->SetIsInCharacterSelect(true);
        Seconds(1.0f);
        engine.CurrentScene().FindComponents(slots);
        engine.CurrentScene().FindComponents(sets);
    }
    // The flag is static, so later tests would otherwise run in remote-control mode too.
    ~RemoteSelect() { Game::isTV = false; }
    CharacterTurnTable& table() { return *game->characterTurnTable; }
    // One frame down and one frame up make a single press; without the release the key would still
    // count as held.
    void Key(engine::Key key) {
        engine.GetInput().Feed({engine::InputEvent::Kind::KeyDown, key});
        Frames(1);
        engine.GetInput().Feed({engine::InputEvent::Kind::KeyUp, key});
        Frames(1);
    }
    // Scrolls the rows together and waits two seconds for them to come to rest, as a row still
    // gliding would treat the next move differently.
    void LandAll(int32_t legs, int32_t body, int32_t head) {
        table().Row(0).ScrollToSelectionIndex(legs);
        table().Row(1).ScrollToSelectionIndex(body);
        table().Row(2).ScrollToSelectionIndex(head);
        Seconds(2.0f);
    }
    MeshButton& ButtonOf(engine::Component& c) { return *c.Owner().GetComponent<MeshButton>(); }
    std::vector<CharacterTurntableSelectableSlot*> slots;
    std::vector<CharacterTurntableSelectableSets*> sets;
};

TEST(TurntableRemote, TheRowsAndTheFigureTakeTheArrowsWhileFocused) {
    RemoteSelect s;
    ASSERT_NE(TVOSInputModule::current, nullptr);
    ASSERT_EQ(s.slots.size(), 3u);
    ASSERT_EQ(s.sets.size(), 1u);
    // The test goes up to index 6, so the rows have to be long enough for it.
    ASSERT_GE(s.table().Row(0).maxScrollIndex, 7);

    // The body row's stand-in: a right move scrolls the body alone, and the focus stays.
    s.LandAll(4, 4, 4);
    // The order in which the scene lists the components is not relied on; the body's one is found
    // by its slice type, 1.
    CharacterTurntableSelectableSlot* body = s.slots[0];
    for (CharacterTurntableSelectableSlot* slot : s.slots)
        if (slot->sliceType == 1) body = slot;
    TVOSInputModule::current->SetSelectedObject(&s.ButtonOf(*body));
    s.Key(engine::Key::Right);
    s.Seconds(2.0f);
    EXPECT_EQ(s.table().Row(1).selectedIndex, 5);
    EXPECT_EQ(s.table().Row(0).selectedIndex, 4);
    EXPECT_EQ(s.table().Row(2).selectedIndex, 4);
    EXPECT_EQ(TVOSInputModule::current->selected(), &s.ButtonOf(*body));

    // The figure's stand-in on the accept button: a left move lines all three rows up one left of the legs.
    s.LandAll(2, 4, 6);
    TVOSInputModule::current->SetSelectedObject(&s.ButtonOf(*s.sets[0]));
    s.Key(engine::Key::Left);
    s.Seconds(2.0f);
    // The starts differ on purpose: rows that each moved by themselves would end on 1, 3 and 5,
    // while lining up with the legs puts all of them on 2 - 1 = 1.
    for (int t = 0; t < 3; ++t) EXPECT_EQ(s.table().Row(t).selectedIndex, 1) << "row " << t;
}

TEST(TurntableRemote, AtTheLastIndexARightMoveLeavesTheRowWhereItIs) {
    RemoteSelect s;
    ASSERT_EQ(s.slots.size(), 3u);
    const int32_t last = s.table().Row(0).maxScrollIndex;
    s.LandAll(last, last, last);
    CharacterTurntableSelectableSlot* legs = s.slots[0];
    for (CharacterTurntableSelectableSlot* slot : s.slots)
        if (slot->sliceType == 0) legs = slot;
    // False means the row did not use the move, which leaves it to the navigation.
    EXPECT_FALSE(legs->OnRemoteMove(Direction::Right));
    EXPECT_FALSE(legs->OnRemoteMove(Direction::Up)) << "up and down always go to the navigation";
    // Gives a scroll that was started by mistake the time to show before the index is read.
    s.Seconds(1.0f);
    EXPECT_EQ(s.table().Row(0).selectedIndex, last);
}

}  // namespace
