// The world-space interface's pointer: the nearest rectangle under the pointer gets the press, a click needs the
// release over the same rectangle, and the one button never hears a press that landed on the interface.
#include "engine/ui/pointer_target.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

using namespace engine;
using Kind = InputEvent::Kind;

namespace {

class CountingTarget : public PointerTarget {
public:
    static void Describe(Type<CountingTarget>& type) { type.Base<PointerTarget>(); }
    int downs = 0, ups = 0, clicks = 0;
    bool inside = false;
    void OnPointerDown() override { ++downs; }
    void OnPointerUp() override { ++ups; }
    void OnPointerClick() override { ++clicks; }
    void OnPointerEnter() override { inside = true; }
    void OnPointerExit() override { inside = false; }
};

constexpr int kScreen = 100;

struct Stage {
    Engine engine;
    CountingTarget* nearer = nullptr;
    CountingTarget* farther = nullptr;

    Stage() {
        static bool registered = (TypeRegistry::Instance().Register<CountingTarget>("TestCountingTarget"), true);
        (void)registered;
        Graphics::SetScreenSize(kScreen, kScreen);
        engine.GetInput().Feed({Kind::Resize, Key::None, 0, kScreen, kScreen});
        Scene& scene = engine.CurrentScene();
        SceneObject& eye = scene.CreateObject("Eye");
        eye.SetTag("MainCamera");
        eye.AddComponent<Camera>().SetFieldOfView(60.0f);
        // A small button 5 ahead, and behind it a board 10 ahead that fills the view.
        nearer = Place(scene, "Near", 5.0f, Vec2(2.0f));
        farther = Place(scene, "Far", 10.0f, Vec2(40.0f));
        Frame({});
    }
    static CountingTarget* Place(Scene& scene, const char* name, float z, Vec2 size) {
        SceneObject& o = scene.CreateObject(name);
        o.SetPosition({0.0f, 0.0f, z});
        auto& t = o.AddComponent<CountingTarget>();
        t.size = size;
        return &t;
    }
    void Frame(std::initializer_list<InputEvent> events) {
        for (const InputEvent& e : events) engine.GetInput().Feed(e);
        engine.RunFrame({1.0f / 60.0f, false});
    }
    static InputEvent At(Kind kind, float x, float y) { return {kind, Key::None, 0, x, y}; }
};

}  // namespace

TEST(Canvas, TheNearestRectangleUnderThePointerIsHit) {
    Stage stage;
    const struct {
        float x, y;
        const char* expected;
    } cases[] = {
        {50, 50, "Near"},  // Both are under the middle; the nearer one wins.
        {10, 50, "Far"},   // Off the small button, still on the board.
        {50, 95, "Far"},
    };
    for (const auto& [x, y, expected] : cases) {
        PointerTarget* hit = Canvas::Hit({x, y});
        ASSERT_NE(hit, nullptr) << x << "," << y;
        EXPECT_EQ(hit->Owner().Name(), expected) << x << "," << y;
    }
    stage.farther->raycastTarget = false;
    EXPECT_EQ(Canvas::Hit({10, 50}), nullptr);
    stage.nearer->Owner().SetActive(false);
    EXPECT_EQ(Canvas::Hit({50, 50}), nullptr);
}

TEST(Canvas, AClickNeedsTheReleaseOverTheSameRectangle) {
    Stage stage;
    stage.Frame({Stage::At(Kind::PointerMove, 50, 50), Stage::At(Kind::PointerDown, 50, 50)});
    EXPECT_EQ(stage.nearer->downs, 1);
    EXPECT_TRUE(stage.nearer->inside);
    stage.Frame({Stage::At(Kind::PointerUp, 50, 50)});
    EXPECT_EQ(stage.nearer->ups, 1);
    EXPECT_EQ(stage.nearer->clicks, 1);

    // Pressed on the button, slid off and let go over the board: released, but nobody clicked.
    stage.Frame({Stage::At(Kind::PointerDown, 50, 50)});
    stage.Frame({Stage::At(Kind::PointerMove, 10, 50)});
    EXPECT_FALSE(stage.nearer->inside);
    stage.Frame({Stage::At(Kind::PointerUp, 10, 50)});
    EXPECT_EQ(stage.nearer->ups, 2);
    EXPECT_EQ(stage.nearer->clicks, 1);
    EXPECT_EQ(stage.farther->clicks, 0);
}

TEST(Canvas, APressOnTheInterfaceIsNotTheGamesButton) {
    Stage stage;
    EXPECT_TRUE(stage.engine.GetInput().IsOverInterface({50, 50}));
    stage.farther->Owner().SetActive(false);
    EXPECT_FALSE(stage.engine.GetInput().IsOverInterface({10, 50}));
}
