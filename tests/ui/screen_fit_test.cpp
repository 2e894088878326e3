/*
 * Checks how canvases and UI elements fit themselves to the screen. The fixture builds a canvas
 * switched off, so a test can finish its setup, switch it on and run a frame before reading the
 * hierarchy and positions. The plain tests call the aspect ratio lookup, the stretching and the
 * layer choice directly, without running a frame.
 */
#include "ui/screen_fit.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/scene/scene.h"

namespace {

constexpr float kPortrait = 540.0f / 960.0f;  // A test engine has no window: the game reads it as a 9:16 phone.

class SafeAreaTest : public testing::Test {
protected:
    // The safe area is set by a static call, not on this engine, so without this return to the
    // full screen a notch would carry over into the next test.
    ~SafeAreaTest() override { SetCanvasBounds::SetScreenSafeArea({0.0f, 0.0f, 1.0f, 1.0f}); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame({1.0f / 60.0f, false});
    }
    /// A canvas of base size 10 with a child anchored to its top middle.
    engine::SceneObject& Canvas(const char* name) {
        engine::SceneObject& canvas = engine.CurrentScene().CreateObject(name);
        // Off before the components go on, because a test may still change their flags before the
        // canvas reacts to being switched on.
        canvas.SetActive(false);
        canvas.AddComponent<SizeCanvasToAspectRatio>().baseSize = 10.0f;
        engine::SceneObject& title = engine.CurrentScene().CreateObject("Title", &canvas);
        title.SetLocalPosition({0.0f, 0.0f, -0.5f});
        title.AddComponent<CanvasAnchor>().placement.anchor = {0.5f, 1.0f};
        engine.CurrentScene().CreateObject("Art", &canvas).SetLocalPosition({1.0f, 2.0f, 3.0f});
        return canvas;
    }

    engine::Engine engine;
};

TEST_F(SafeAreaTest, TheCanvasGetsOneSafeAreaPanelAndItsChildrenKeepToIt) {
    engine::SceneObject& canvas = Canvas("Menu");
    canvas.SetActive(true);
    Frames(1);
    ASSERT_EQ(canvas.ChildCount(), 1u);
    engine::SceneObject* panel = canvas.Find(SizeCanvasToAspectRatio::kSafeAreaName);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->GetComponent<SetCanvasBounds>(), nullptr);
    engine::SceneObject* title = panel->Find("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(panel->Find("Art")->LocalPosition(), engine::Vec3(1.0f, 2.0f, 3.0f)) << "moved with its placement";
    // The base size is the width here: 10 / 0.5625 is about 17.78 high, so the top edge lies 8.89
    // above the centre.
    float height = 10.0f / kPortrait;
    EXPECT_NEAR(title->LocalPosition().y, height / 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(title->LocalPosition().z, -0.5f);

    // A notch takes 3.4% off the bottom and top: the title comes down with the safe area's top edge.
    SetCanvasBounds::SetScreenSafeArea({0.0f, 0.034f, 1.0f, 0.932f});
    Frames(1);
    EXPECT_NEAR(panel->Position().y, 0.0f, 1e-4f) << "an even notch keeps the panel centred";
    EXPECT_NEAR(title->LocalPosition().y, 0.932f * height / 2.0f, 1e-4f);
}

TEST_F(SafeAreaTest, NoSecondPanelWhereThereIsOneAndNoneWhereItIsNotWanted) {
    engine::SceneObject& withOwn = Canvas("WithOwn");
    // Child 1 is "Art", created after "Title". An inserted panel would gather both and leave one
    // direct child, so a count of two means none was added.
    withOwn.Child(1).AddComponent<SetCanvasBounds>();
    engine::SceneObject& declined = Canvas("Declined");
    declined.GetComponent<SizeCanvasToAspectRatio>()->insertIntermediateCanvasBoundsSetter = false;
    engine::SceneObject& empty = engine.CurrentScene().CreateObject("Empty");
    empty.AddComponent<SizeCanvasToAspectRatio>();
    withOwn.SetActive(true);
    declined.SetActive(true);
    Frames(1);
    EXPECT_EQ(withOwn.ChildCount(), 2u);
    EXPECT_EQ(declined.ChildCount(), 2u);
    EXPECT_EQ(empty.ChildCount(), 0u);
}

TEST(ScreenFit, AspectValuesTakeTheEntryBeforeTheFirstThatReachesTheScreen) {
    using Values = RectTransformValuesDependingOnAspectRatio;
    std::vector<Values::RectTransformValues> values(3);
    values[0].minAspectRatio = 0.5f;
    values[1].minAspectRatio = 0.6f;
    values[2].minAspectRatio = 0.7f;
    // For 0.65 the first minimum to reach it is 0.7, so entry 1 counts. Nothing reaches 0.75,
    // which takes the last entry; 0.4 has no entry before the first and keeps it; 0.6 shows that
    // an equal minimum counts as reaching.
    const struct {
        float aspect;
        size_t entry;
    } cases[] = {{0.65f, 1}, {0.75f, 2}, {0.4f, 0}, {0.6f, 0}};
    for (const auto& [aspect, entry] : cases) EXPECT_EQ(Values::ValuesFor(values, aspect), &values[entry]) << aspect;
    EXPECT_EQ(Values::ValuesFor({}, 1.0f), nullptr);
}

TEST(ScreenFit, AStretchedElementMovesItsCapsAndWidensItsMiddle) {
    engine::Engine engine;
    engine::SceneObject& button = engine.CurrentScene().CreateObject("Button");
    auto& stretch = button.AddComponent<StretchableUIElement>();
    stretch.left = &engine.CurrentScene().CreateObject("Left", &button);
    stretch.mid = &engine.CurrentScene().CreateObject("Mid", &button);
    stretch.SetMiddleWidth(3.0f);
    EXPECT_EQ(stretch.left->LocalPosition(), engine::Vec3(-1.5f, 0.0f, 0.0f));
    EXPECT_EQ(stretch.mid->LocalScale(), engine::Vec3(3.0f, 1.0f, 1.0f));
}

TEST(ScreenFit, AnOrbisLayerIsOneOfOneToThirtyOne) {
    SingleOrbisLayer layer;
    layer.Set(0);
    EXPECT_EQ(layer.LayerIndex(), 0);
    layer.Set(8);
    EXPECT_EQ(layer.Mask(), 256u);
    // A refused value must leave the earlier 8 in place, which also tells a refused 0 from an
    // accepted one.
    for (int bad : {0, 32, -1}) {
        layer.Set(bad);
        EXPECT_EQ(layer.LayerIndex(), 8) << bad;
    }
}

}  // namespace
