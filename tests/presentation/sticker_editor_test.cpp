// The sticker editor: its count down, when back is taken, what a finger takes hold of, a held part that goes away,
// and the loop that brings the figure back to where the clip began.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "collection/character_turn_table.h"
#include "collection/sticker_editor_menu.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/game.h"
#include "game/game_test_support.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "presentation/camera/main_camera.h"
#include "ui/mesh_button.h"
#include "ui/text/numeric_counter.h"
#include "ui/tvos_input_module.h"

namespace {

using testing_support::GameScene;
constexpr int kWidth = 540, kHeight = 960;

/// The editor opened from the street, as a sticker link opens it, on a portrait screen.
struct Editor : GameScene {
    Editor() {
        engine::Graphics::SetScreenSize(kWidth, kHeight);
        engine.GetInput().Feed({engine::InputEvent::Kind::Resize, engine::Key::None, 0, kWidth, kHeight});
        UntilInGameplay();
        game->SetIsInStickerEditor(true);
        Seconds(2.0f);
    }
    StickerEditorMenu& menu() { return *StickerEditorMenu::Instance(); }
    gameplay::BiPed& figure() { return *CharacterTurnTable::Instance()->GetSelectedLegs(); }
    gameplay::CharacterRigidbody* Body(const std::string& name) {
        gameplay::CharacterRigidbody* found = nullptr;
        figure().ForAllBodies([&](gameplay::CharacterRigidbody& b) {
            if (b.name() == name) found = &b;
        });
        return found;
    }
    /// Where the editor lets a finger take hold of the head.
    engine::Vec2 HeadPoint() {
        gameplay::CharacterRigidbody* head = Body("Head");
        for (const StickerEditorMenu::GrabbablePoint& p : menu().grabbablePoints)
            if (p.bodyName == "Head")
                return OnScreen(head->Owner().TransformPoint(head->boundsCenter - 0.5f * head->boundsSize +
                                                             head->boundsSize * p.relativeBodyPosition));
        return {-1.0f, -1.0f};
    }
    engine::Vec2 OnScreen(const engine::Vec3& world) {
        const engine::Vec3 p = MainCamera::Instance()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    void Finger(engine::InputEvent::Kind kind, engine::Vec2 at) {
        engine.GetInput().Feed({kind, engine::Key::None, 0, at.x, at.y});
    }
};

TEST(StickerEditor, OpensOnTheFigureAndTheLinkFindsIt) {
    Editor editor;
    ASSERT_TRUE(StickerEditorMenu::CanOpen());
    EXPECT_TRUE(editor.game->IsInStickerEditor());
    EXPECT_FLOAT_EQ(editor.menu().danceAmount(), 1.0f) << "fully in, the figure dances all it can";
    ASSERT_NE(editor.menu().leftCollider.Get(), nullptr) << "the walls stand once the editor is in";
    EXPECT_TRUE(editor.menu().topCollider->Enabled());
}

// With the defaults the counter reads 6 at the press, 5 and 4 in the count down, 3, 2 and 1 while recording, and
// never less than 1; the dial empties over the recording.
TEST(StickerEditor, TheCountDownRunsFromSixToOneAndTheDialEmpties) {
    Editor editor;
    StickerEditorMenu& menu = editor.menu();
    menu.StartRecording();
    editor.Frames(1);
    const struct {
        float seconds;
        float counter;
        bool recording;
    } table[] = {{0.5f, 5, false}, {1.5f, 4, false}, {2.5f, 3, true},
                 {3.5f, 2, true},  {4.5f, 1, true},  {5.5f, 1, false}};
    float waited = 0.0f;
    for (const auto& row : table) {
        editor.Seconds(row.seconds - waited);
        waited = row.seconds;
        EXPECT_FLOAT_EQ(menu.countdown->desiredValue(), row.counter) << "at " << row.seconds << " s";
        EXPECT_EQ(menu.shouldBeRecording(), row.recording) << "at " << row.seconds << " s";
        EXPECT_EQ(editor.game->forceRecord(), row.recording) << "the game records while the editor wants it";
    }
    EXPECT_TRUE(menu.hasStartedRecording);
}

TEST(StickerEditor, BackIsRefusedUntilTheRecordingIsOverThenLeadsToTheCharacters) {
    Editor editor;
    editor.menu().StartRecording();
    for (float wait : {1.0f, 2.0f, 1.5f}) {
        editor.Seconds(wait);
        editor.menu().BackPressed();
        editor.Frames(1);
        EXPECT_TRUE(editor.game->IsInStickerEditor()) << "during the count down and the recording";
    }
    editor.Seconds(0.7f);
    editor.menu().BackPressed();
    editor.Frames(1);
    EXPECT_TRUE(editor.game->IsInCharacterSelect());
}

// The panel can be in any of its states when the player wants out: at rest, making, processing (which no save of
// this edition starts) or complete. In each the remote-control mode focuses back and Return takes it.
TEST(StickerEditor, InEveryPanelStateTheRemoteFocusesBackAndReturnTakesIt) {
    struct RemoteEditor : GameScene {
        RemoteEditor() : GameScene(10, 30, [](testing_support::TestWorlds&) { Game::isTV = true; }) {
            UntilInGameplay();
        }
        ~RemoteEditor() { Game::isTV = false; }
        void Key(engine::Key key) {
            engine.GetInput().Feed({engine::InputEvent::Kind::KeyDown, key});
            Frames(1);
            engine.GetInput().Feed({engine::InputEvent::Kind::KeyUp, key});
            Frames(1);
        }
    } s;
    ASSERT_NE(TVOSInputModule::current, nullptr);
    const struct {
        const char* trigger;  ///< Nullptr: the panel at rest.
        const char* state;
    } cases[] = {{nullptr, "Ready"},
                 {"StartMakeSticker", "Making"},
                 {"Processing", "Processing"},
                 {"StickerComplete", "Complete"}};
    for (const auto& c : cases) {
        s.game->SetIsInStickerEditor(true);
        s.Seconds(2.0f);
        StickerEditorMenu& menu = *StickerEditorMenu::Instance();
        ASSERT_TRUE(s.game->IsInStickerEditor()) << c.state;
        if (c.trigger) menu.animator->SetTrigger(c.trigger);
        s.Frames(2);
        ASSERT_EQ(menu.animator->CurrentState(), c.state);
        // Left, whichever of the two has the focus, lands on back.
        s.Key(engine::Key::Left);
        MeshButton* focused = TVOSInputModule::current->activeValidSelectable();
        ASSERT_NE(focused, nullptr) << c.state;
        EXPECT_EQ(focused->Owner().Name(), "StickerBack") << c.state;
        s.Key(engine::Key::Enter);
        s.Frames(2);
        EXPECT_TRUE(s.game->IsInCharacterSelect()) << c.state;
        s.Seconds(1.0f);
    }
}

TEST(StickerEditor, AFingerTakesTheNearestPointInReachOrElseSteersTheGaze) {
    Editor editor;
    StickerEditorMenu& menu = editor.menu();
    gameplay::CharacterRigidbody* head = editor.Body("Head");
    ASSERT_NE(head, nullptr);
    const engine::Vec2 atHead = editor.HeadPoint();
    menu.CheckNewTouch(atHead, 3);
    ASSERT_NE(menu.GetTouch(3), nullptr);
    EXPECT_EQ(menu.GetTouch(3)->characterBodyDragging.Get(), head);
    menu.CheckNewTouch({10.0f, 10.0f}, 4);
    EXPECT_EQ(menu.GetTouch(4)->characterBodyDragging.Get(), nullptr) << "in the corner, out of reach";
    EXPECT_FLOAT_EQ(menu.GetTouch(4)->startDistanceAlongRay, 2.0f);
    EXPECT_EQ(menu.GetTouch(5), nullptr);
}

TEST(StickerEditor, ADraggedPartFollowsTheFinger) {
    Editor editor;
    gameplay::CharacterRigidbody* head = editor.Body("Head");
    ASSERT_NE(head, nullptr);
    const engine::Vec2 start = editor.HeadPoint();
    editor.Finger(engine::InputEvent::Kind::PointerMove, start);
    editor.Frames(1);
    editor.Finger(engine::InputEvent::Kind::PointerDown, start);
    editor.Frames(1);
    ASSERT_NE(editor.menu().GetTouch(0), nullptr);
    ASSERT_EQ(editor.menu().GetTouch(0)->characterBodyDragging.Get(), head);
    const engine::Vec2 aside = start + engine::Vec2(150.0f, 0.0f);
    editor.Finger(engine::InputEvent::Kind::PointerMove, aside);
    editor.Seconds(0.5f);
    EXPECT_GT(editor.OnScreen(head->Position()).x - start.x, 30.0f) << "the head went the finger's way";
    editor.Finger(engine::InputEvent::Kind::PointerUp, aside);
    editor.Frames(2);
    EXPECT_EQ(editor.menu().GetTouch(0), nullptr) << "a lifted finger is let go";
}

// A part destroyed while a finger holds it (the figure built again for another character, say): the finger then
// holds nothing and only steers the gaze.
TEST(StickerEditor, APartDestroyedWhileHeldLeavesTheFingerHoldingNothing) {
    Editor editor;
    StickerEditorMenu& menu = editor.menu();
    engine::SceneObject& part = editor.engine.CurrentScene().CreateObject("Part");
    auto& body = part.AddComponent<gameplay::CharacterRigidbody>();
    const engine::Vec2 at{0.5f * kWidth, 0.5f * kHeight};
    editor.Finger(engine::InputEvent::Kind::PointerMove, at);
    editor.Finger(engine::InputEvent::Kind::PointerDown, at);
    editor.Frames(1);
    menu.currentTouches.clear();
    StickerEditorMenu::GrabbyTouch held;
    held.touchId = 0;
    held.characterBodyDragging = &body;
    menu.currentTouches.push_back(held);
    editor.figure().lookatPosition.reset();
    editor.engine.CurrentScene().Destroy(part);
    editor.Frames(3);
    ASSERT_NE(menu.GetTouch(0), nullptr) << "the finger is still down";
    EXPECT_EQ(menu.GetTouch(0)->characterBodyDragging.Get(), nullptr);
    EXPECT_TRUE(editor.figure().lookatPosition.has_value()) << "it steers the gaze instead";
}

// Over the clip's last half second the figure is drawn back into the motion it had just before the clip began,
// however far a finger had pulled it, so the last frames meet the first.
TEST(StickerEditor, TheClipEndsWhereItBegan) {
    Editor editor;
    StickerEditorMenu& menu = editor.menu();
    gameplay::CharacterRigidbody* head = editor.Body("Head");
    ASSERT_NE(head, nullptr);
    menu.StartRecording();
    std::vector<engine::Vec3> beforeTheStart;  // The head's last places before recording began.
    for (int i = 0; i < 600 && !menu.hasStartedRecording; ++i) {
        beforeTheStart.push_back(head->Position());
        editor.Frames(1);
    }
    ASSERT_TRUE(menu.hasStartedRecording);
    auto nearestBeforeTheStart = [&] {
        float best = 1e9f;
        for (size_t i = beforeTheStart.size() > 12 ? beforeTheStart.size() - 12 : 0; i < beforeTheStart.size(); ++i)
            best = std::min(best, glm::distance(head->Position(), beforeTheStart[i]));
        return best;
    };
    const engine::Vec2 start = editor.HeadPoint();
    editor.Finger(engine::InputEvent::Kind::PointerMove, start);
    editor.Frames(1);
    editor.Finger(engine::InputEvent::Kind::PointerDown, start);
    editor.Frames(1);
    editor.Finger(engine::InputEvent::Kind::PointerMove, start + engine::Vec2(160.0f, 0.0f));
    editor.Seconds(1.5f);
    const float pulled = nearestBeforeTheStart();
    ASSERT_GT(pulled, 0.1f) << "the finger took the head away";
    editor.Seconds(1.4f);
    ASSERT_TRUE(menu.makeBodiesKinematic());
    EXPECT_TRUE(head->isKinematic()) << "held still around the end";
    EXPECT_LT(nearestBeforeTheStart(), 0.02f) << "back in its motion from before the clip; pulled it was " << pulled;
    editor.Finger(engine::InputEvent::Kind::PointerUp, start);
    editor.Seconds(0.3f);
    EXPECT_FALSE(menu.makeBodiesKinematic());
}

}  // namespace
