#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "ui/mesh_button.h"
#include "ui/tvos_input_module.h"

namespace {

using Direction = RemoteFocusHandler::MoveDirection;

/// Records what reaches it; takes sideways moves while `takeSideways`.
class Recorder final : public RemoteFocusHandler {
public:
    bool OnRemoteMove(MoveDirection d) override {
        moves += d == MoveDirection::Left ? 'L' : d == MoveDirection::Right ? 'R' : d == MoveDirection::Up ? 'U' : 'D';
        return takeSideways && (d == MoveDirection::Left || d == MoveDirection::Right);
    }
    bool OnRemoteSubmit() override {
        ++submits;
        return true;
    }
    void OnRemoteMovedAway() override { ++movedAway; }
    bool takeSideways = false;
    std::string moves;
    int submits = 0;
    int movedAway = 0;
};

/// A scene without a camera, where the navigation goes by the buttons' world x and y, and a current module.
struct Screen {
    Screen() { remote.Activate(); }

    MeshButton& Button(const char* name, float x, float y) {
        engine::SceneObject& o = engine.CurrentScene().CreateObject(name);
        o.SetPosition({x, y, 0.0f});
        return o.AddComponent<MeshButton>();
    }
    RemoteFrame Frame(float dt = 1.0f / 60.0f) {
        RemoteFrame f;
        now += dt;
        f.dt = dt;
        f.now = now;
        return f;
    }
    void Step(RemoteFrame f) { remote.Step(f); }
    void Arrow(float x, float y, bool selectHeld = false) {
        RemoteFrame f = Frame();
        f.steps = {x, y};
        f.selectHeld = selectHeld;
        Step(f);
    }

    engine::Engine engine;
    TVOSInputModule remote;
    float now = 10.0f;
};

TEST(RemoteFocus, WithoutAModuleTheLimitsAndTheFocusDoNothing) {
    ASSERT_EQ(TVOSInputModule::current, nullptr);
    TVOSInputModule::LimitExtraMovement();
    TVOSInputModule::LimitExtraVerticalMovement();
    engine::Engine engine;
    MeshButton& b = engine.CurrentScene().CreateObject("B").AddComponent<MeshButton>();
    engine.RunFrame({1.0f / 60.0f, false});
    EXPECT_EQ(b.TVmenuButtonInAmount, 0.0f);
}

TEST(RemoteFocus, ArrowsMoveToTheNeighbourInLineAndTheSelectButtonPressesOnRelease) {
    Screen s;
    MeshButton& left = s.Button("Left", -2.0f, 0.0f);
    MeshButton& right = s.Button("Right", 2.0f, 0.0f);
    MeshButton& above = s.Button("Above", 2.2f, 3.0f);
    int pressed = 0;
    right.AddClickListener([&] { ++pressed; });

    // Nothing focused in a menu: the search takes the first button.
    s.Step(s.Frame());
    ASSERT_EQ(s.remote.selected(), &left);
    s.Arrow(1.0f, 0.0f);
    EXPECT_EQ(s.remote.selected(), &right);
    s.Arrow(0.0f, 1.0f);
    EXPECT_EQ(s.remote.selected(), &above);
    s.Arrow(0.0f, -1.0f);
    EXPECT_EQ(s.remote.selected(), &right);
    // Nothing lies further right: the focus stays.
    s.Arrow(1.0f, 0.0f);
    EXPECT_EQ(s.remote.selected(), &right);

    // A select button held through a move does not press the button the move arrived at.
    RemoteFrame f = s.Frame();
    f.selectHeld = true;
    s.Step(f);
    s.Arrow(-1.0f, 0.0f, true);
    ASSERT_EQ(s.remote.selected(), &left);
    s.Arrow(1.0f, 0.0f, true);
    ASSERT_EQ(s.remote.selected(), &right);
    s.Step(s.Frame());
    EXPECT_EQ(pressed, 0) << "a press held over from a move";
    f = s.Frame();
    f.selectHeld = true;
    s.Step(f);
    EXPECT_EQ(pressed, 0) << "pressed before the release";
    s.Step(s.Frame());
    EXPECT_EQ(pressed, 1);
}

TEST(RemoteFocus, ASelectButtonHeldWhileInputIsBlockedCountsOnlyAfterALetGo) {
    Screen s;
    MeshButton& b = s.Button("B", 0.0f, 0.0f);
    int pressed = 0;
    b.AddClickListener([&] { ++pressed; });
    s.Step(s.Frame());
    RemoteFrame f = s.Frame();
    f.selectHeld = true;
    f.inputBlocked = true;
    s.Step(f);
    EXPECT_FALSE(s.remote.IsButtonPushPressed(true, false)) << "still held from the blocked moment";
    f = s.Frame();
    f.selectHeld = true;
    s.Step(f);
    s.Step(s.Frame());  // Let go: the lock clears, but this release does not press.
    EXPECT_EQ(pressed, 0);
    EXPECT_TRUE(s.remote.IsButtonPushPressed(true, false));
    f = s.Frame();
    f.selectHeld = true;
    s.Step(f);
    s.Step(s.Frame());
    EXPECT_EQ(pressed, 1);
}

TEST(RemoteFocus, ASwipeOfOneAndAFifthStepsMovesOnceAndTheRestGlidesBackToNothing) {
    Screen s;
    MeshButton& a = s.Button("A", 0.0f, 0.0f);
    MeshButton& b = s.Button("B", 1.0f, 0.0f);
    s.Button("C", 2.0f, 0.0f);
    s.Step(s.Frame());
    ASSERT_EQ(s.remote.selected(), &a);
    // 1.2 steps of a 450-pixel-wide remote surface, in two samples.
    RemoteFrame f = s.Frame();
    f.screen = {450.0f, 450.0f};
    f.touching = true;
    f.touchDelta = {60.0f, 0.0f};
    s.Step(f);
    f = s.Frame();
    f.screen = {450.0f, 450.0f};
    f.touching = true;
    f.touchDelta = {60.0f, 0.0f};
    s.Step(f);
    EXPECT_EQ(s.remote.selected(), &b);
    EXPECT_NEAR(s.remote.uiMovementOffset().x, 0.2f, 1e-4f);
    f.touchDelta = {0.0f, 0.0f};
    s.Step(f);  // The finger rests before it lifts: no speed to glide on.
    // Let go: the pull brings the offset home without a second move.
    for (int i = 0; i < 600; ++i) s.Step(s.Frame());
    EXPECT_EQ(s.remote.selected(), &b);
    EXPECT_NEAR(s.remote.uiMovementOffset().x, 0.0f, 1e-3f);
}

TEST(RemoteFocus, AFrameOfNoTimeLeavesTheOffsetAndTheSpeedFinite) {
    Screen s;
    s.Button("A", 0.0f, 0.0f);
    s.Step(s.Frame());
    RemoteFrame f = s.Frame(0.0f);
    f.touching = true;
    f.touchDelta = {10.0f, 10.0f};
    f.screen = {450.0f, 450.0f};
    s.Step(f);
    for (int i = 0; i < 3; ++i) s.Step(s.Frame(i == 1 ? 0.0f : 1.0f / 60.0f));
    const engine::Vec2 o = s.remote.uiMovementOffset(), v = s.remote.uiMovementVelocity();
    EXPECT_TRUE(std::isfinite(o.x) && std::isfinite(o.y) && std::isfinite(v.x) && std::isfinite(v.y));
}

TEST(RemoteFocus, AMenuReopensOnTheButtonUsedLastAndForgetsButtonsThatAreGone) {
    Screen s;
    MeshButton& a = s.Button("A", 0.0f, 0.0f);
    MeshButton& b = s.Button("B", 1.0f, 0.0f);
    s.Step(s.Frame());
    s.Arrow(1.0f, 0.0f);
    s.Step(s.Frame());
    ASSERT_EQ(s.remote.selected(), &b);
    s.remote.ClearSelection();
    EXPECT_EQ(s.remote.LookForSelecable(nullptr, nullptr), &b);
    // The preferred button counts as used at 0.1 at the least: after a use at a later time, the later one wins.
    EXPECT_EQ(s.remote.LookForSelecable(nullptr, &a), &b);

    s.engine.CurrentScene().Destroy(b.Owner());
    s.engine.RunFrame({1.0f / 60.0f, false});
    s.remote.ClearSelectionHistoryOnChildren(nullptr);
    EXPECT_EQ(s.remote.historySize(), 1u);
    s.Step(s.Frame());
    EXPECT_EQ(s.remote.selected(), &a);
}

TEST(RemoteFocus, AnElementsOwnAnswerComesBeforeTheNavigation) {
    Screen s;
    MeshButton& row = s.Button("Row", 0.0f, 0.0f);
    MeshButton& below = s.Button("Below", 0.0f, -2.0f);
    Recorder recorder;
    recorder.takeSideways = true;
    row.focusHandler = &recorder;
    s.Step(s.Frame());
    ASSERT_EQ(s.remote.selected(), &row);
    s.Arrow(1.0f, 0.0f);
    EXPECT_EQ(s.remote.selected(), &row);
    s.Arrow(0.0f, -1.0f);
    EXPECT_EQ(s.remote.selected(), &below);
    EXPECT_EQ(recorder.moves, "RD");
    EXPECT_EQ(recorder.movedAway, 1);
    // Gone back to the row, a press is the element's own and not the button's.
    int clicked = 0;
    row.AddClickListener([&] { ++clicked; });
    s.remote.SetSelectedObject(&row);
    RemoteFrame f = s.Frame();
    f.playPressed = true;
    s.Step(f);
    EXPECT_EQ(recorder.submits, 1);
    EXPECT_EQ(clicked, 0);
    row.focusHandler = nullptr;
}

TEST(RemoteFocus, ClosedGatesHoldAMoveUntilTheNextTouch) {
    Screen s;
    MeshButton& a = s.Button("A", 0.0f, 0.0f);
    s.Button("Above", 0.0f, 2.0f);
    s.Step(s.Frame());
    TVOSInputModule::LimitExtraVerticalMovement();
    RemoteFrame f = s.Frame();
    f.touching = true;
    f.screen = {450.0f, 450.0f};
    s.Step(f);  // The touch begins: every gate opens again.
    TVOSInputModule::LimitExtraVerticalMovement();
    f = s.Frame();
    f.touching = true;
    f.screen = {450.0f, 450.0f};
    f.touchDelta = {0.0f, -120.0f};
    s.Step(f);
    EXPECT_EQ(s.remote.selected(), &a);
    EXPECT_LE(s.remote.uiMovementOffset().y, 1.0f);
}

}  // namespace
