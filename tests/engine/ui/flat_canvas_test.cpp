/*
 * Exercises the flat interface through real input and whole frames: layout, clicks, dragging, text
 * wrapping, links in text, and typing. A helper scene sets up a 400 x 300 screen, one canvas and a
 * font with fixed block glyphs, so that every expected position can be worked out by hand. Tests
 * add widgets, run a frame to have them laid out, feed events and run further frames to have those
 * handled. The last test stands apart and checks which addresses may be opened.
 */
#include "engine/ui/flat_canvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/platform/links.h"
#include "engine/scene/scene.h"
#include "engine/ui/flat_widgets.h"

namespace engine {
namespace {

/// A font whose every glyph is a filled 4 x 8 block, 5 pixels on to the next, on lines 10 pixels apart.
class BlockFont final : public FlatFont {
public:
    int LineHeight() const override { return 10; }
    bool Glyph(char32_t c, FlatGlyph& out) const override {
        // Returning false stands for a character the font does not have.
        if (c == U'~') return false;
        out.width = 4;
        out.height = 8;
        out.advance = 5;
        out.top = 1;
        // 32 is 4 x 8, one entry a pixel. A space has the same size and advance but no pixel set,
        // so it moves the pen and draws nothing.
        out.bits.assign(32, c == U' ' ? 0 : 1);
        return true;
    }
};

/// A 400 x 300 screen with one canvas.
struct CanvasScene {
    // The font and the screen size come before the canvas, and the closing frame handles the
    // resize, so a test starts with a canvas that knows its size.
    CanvasScene() {
        FlatCanvas::SetFont(std::make_shared<BlockFont>());
        Feed(InputEvent::Kind::Resize, 400, 300);
        canvas = &engine.CurrentScene().CreateObject("Canvas").AddComponent<FlatCanvas>();
        Frame();
    }
    // The font is shared by all canvases and would otherwise carry over into the next test.
    ~CanvasScene() { FlatCanvas::SetFont(nullptr); }
    template <class W>
    W& Add(const char* name, SceneObject* parent = nullptr) {
        // Without a parent the widget goes directly under the canvas.
        return engine.CurrentScene().CreateObject(name, parent ? parent : &canvas->Owner()).AddComponent<W>();
    }
    void Feed(InputEvent::Kind kind, float x, float y) { engine.GetInput().Feed({kind, Key::None, 0, x, y}); }
    void Frame() { engine.RunFrame({1.0f / 60.0f, false}); }
    void Click(float x, float y) {
        Feed(InputEvent::Kind::PointerMove, x, y);
        Feed(InputEvent::Kind::PointerDown, x, y);
        // Press and release get a frame each, so the canvas handles the press before the release
        // arrives.
        Frame();
        Feed(InputEvent::Kind::PointerUp, x, y);
        Frame();
    }
    Engine engine;
    FlatCanvas* canvas = nullptr;
};

}  // namespace

TEST(FlatCanvas, PlacesWidgetsFromTheirAnchorPivotAndScale) {
    CanvasScene s;
    auto& panel = s.Add<FlatPanel>("Panel");
    panel.size = {200, 100};
    panel.scale = 0.5f;
    auto& corner = s.Add<FlatPanel>("Corner", &panel.Owner());
    corner.anchor = {1, 1};
    corner.pivot = {1, 1};
    corner.offset = {-10, -10};
    corner.size = {40, 20};
    s.Frame();
    // Half of 200 x 100 is 100 x 50; centred on the screen it starts at (400 - 100) / 2 = 150 and
    // (300 - 50) / 2 = 125.
    EXPECT_EQ(panel.Rect(), (FlatRect{150, 125, 100, 50}));
    // Units below a scaled widget are scaled too.
    EXPECT_EQ(corner.Rect(), (FlatRect{150 + 100 - 5 - 20, 125 + 50 - 5 - 10, 20, 10}));
}

TEST(FlatCanvas, AClickReachesTheTopmostButtonAndABlockingPanelStopsItThere) {
    CanvasScene s;
    int clicks = 0;
    auto& button = s.Add<FlatButton>("Button");
    // Centred, it covers 150 to 250 across and 125 to 175 down, so (200, 150) is its middle and
    // (20, 20) is well outside.
    button.size = {100, 50};
    button.clicked = [&] { ++clicks; };
    s.Frame();
    s.Click(200, 150);
    EXPECT_EQ(clicks, 1);
    s.Click(20, 20);
    EXPECT_EQ(clicks, 1) << "beside it";
    // A press that leaves the button before it is released is no click.
    s.Feed(InputEvent::Kind::PointerDown, 200, 150);
    s.Frame();
    s.Feed(InputEvent::Kind::PointerMove, 10, 10);
    s.Feed(InputEvent::Kind::PointerUp, 10, 10);
    s.Frame();
    EXPECT_EQ(clicks, 1);
    // Added after the button under the same parent, so it lies on top of it; stretched, it covers
    // the whole canvas, including (5, 5), where there is no button.
    auto& cover = s.Add<FlatPanel>("Cover");
    cover.stretch = true;
    cover.blocksPointer = true;
    s.Frame();
    s.Click(200, 150);
    EXPECT_EQ(clicks, 1) << "under a blocking panel";
    EXPECT_TRUE(FlatCanvas::IsOverAnyCanvas({5, 5}));
    cover.Owner().SetActive(false);
    s.Click(200, 150);
    EXPECT_EQ(clicks, 2) << "a switched-off panel blocks nothing";
}

TEST(FlatCanvas, ASliderFollowsTheDragInWholeNumbers) {
    CanvasScene s;
    auto& slider = s.Add<FlatSlider>("Slider");
    slider.size = {220, 20};  // From 90 to 310; a handle 20 wide leaves 200 pixels of travel, centred 100 to 300.
    slider.maxValue = 100;
    slider.wholeNumbers = true;
    std::vector<float> heard;
    slider.valueChanged = [&](float v) { heard.push_back(v); };
    s.Frame();
    s.Feed(InputEvent::Kind::PointerDown, 100, 150);
    s.Frame();
    s.Feed(InputEvent::Kind::PointerMove, 200, 150);
    s.Frame();
    s.Feed(InputEvent::Kind::PointerMove, 1000, 150);
    s.Frame();
    s.Feed(InputEvent::Kind::PointerUp, 1000, 150);
    s.Frame();
    // The press at 100 means 0, which is no change and is not reported. At 200 the value is (200 -
    // 100) / 200 of 100, or 50; at 1000 it stops at the maximum, and the release adds nothing.
    EXPECT_EQ(heard, (std::vector<float>{50, 100}));
}

TEST(FlatCanvas, TextWrapsAtSpacesAndFindsItsLinks) {
    CanvasScene s;
    auto& text = s.Add<FlatText>("Text");
    text.size = {80, 60};
    text.fontSize = 10;  // One screen pixel a font pixel: 16 letters to a line.
    text.align = FlatText::Align::Left;
    text.SetText(R"(aaaa bbbb cccc <link="x">dddd</link> eeee)");
    s.Frame();
    EXPECT_EQ(text.LineCount(), 2u);
    // "dddd" starts the second line, at the text's left edge.
    FlatRect r = text.Rect();
    float secondLine = r.y + (r.height - 20) / 2 + 10;
    EXPECT_EQ(text.LinkAt({r.x + 2, secondLine + 5}), "x");
    EXPECT_EQ(text.LinkAt({r.x + 2, secondLine - 5}), std::nullopt);
    // The tags are not drawn: five words of four letters leave 20 glyphs with 8 rows each.
    EXPECT_EQ(s.canvas->DrawList().Quads().size(), 20u * 8) << "one quad a glyph row, none for spaces";
}

// A gap between lines moves the second line down by it and the whole text, centred, up by half of it.
TEST(FlatCanvas, ALineGapSpacesTheLines) {
    CanvasScene s;
    auto& text = s.Add<FlatText>("Text");
    text.size = {80, 60};
    text.fontSize = 10;
    text.lineGap = 4;
    text.align = FlatText::Align::Left;
    text.SetText(R"(aaaa bbbb cccc <link="x">dddd</link> eeee)");
    s.Frame();
    ASSERT_EQ(text.LineCount(), 2u);
    EXPECT_FLOAT_EQ(text.DrawnHeight(), 24.0f);
    FlatRect r = text.Rect();
    // The text is 10 + 4 + 10 = 24 high and starts 18 down. The first line ends at 28 and the
    // second starts at 32, so two pixels above that is inside the gap.
    const float secondLine = r.y + (r.height - 24) / 2 + 14;
    EXPECT_EQ(text.LinkAt({r.x + 2, secondLine + 1}), "x");
    EXPECT_EQ(text.LinkAt({r.x + 2, secondLine - 2}), std::nullopt) << "the gap is no part of either line";
}

TEST(FlatCanvas, AClosingMarkNeverStartsALine) {
    CanvasScene s;
    auto& text = s.Add<FlatText>("Text");
    text.size = {80, 60};
    text.fontSize = 10;
    text.align = FlatText::Align::Left;
    // Sixteen letters fill the line; the comma after them takes the last letter down with it.
    text.SetText(R"(aaaaaaaaaaaaaaaa<link="comma">，</link>b)");
    s.Frame();
    ASSERT_EQ(text.LineCount(), 2u);
    FlatRect r = text.Rect();
    float secondLine = r.y + (r.height - 20) / 2 + 10;
    // The second line reads "a", comma, "b". With 5 pixels a glyph, 7 falls on the comma and 2 on
    // the letter brought down, which is outside the link.
    EXPECT_EQ(text.LinkAt({r.x + 7, secondLine + 5}), "comma");
    EXPECT_EQ(text.LinkAt({r.x + 2, secondLine + 5}), std::nullopt);
}

TEST(FlatCanvas, ATextFieldTakesWhatIsTypedWhileItIsTypedInto) {
    CanvasScene s;
    auto& field = s.Add<FlatTextField>("Field");
    field.size = {200, 40};
    field.maxLength = 6;
    auto& label = s.Add<FlatText>("Label", &field.Owner());
    label.stretch = true;
    field.label = &label;
    std::vector<std::string> submitted;
    field.submitted = [&](const std::string& text) { submitted.push_back(text); };
    // Feeds the whole string before running one frame, so the field must handle several characters
    // at once and in order.
    auto type = [&s](std::u32string_view characters) {
        for (char32_t c : characters) {
            InputEvent e;
            e.kind = InputEvent::Kind::Character;
            e.character = c;
            s.engine.GetInput().Feed(e);
        }
        s.Frame();
    };
    type(U"lost");
    EXPECT_EQ(field.Text(), "") << "typing goes nowhere until the field is pressed";

    s.Click(200, 150);
    ASSERT_TRUE(field.IsTyping());
    EXPECT_TRUE(s.engine.GetInput().KeyboardTaken()) << "keys move nothing else while typing";
    type(U"ab<b>\u7ea2");
    // The six characters typed so far fill the field; two rub-outs leave "ab<b". After "c" there
    // is room for one more, so three of the four that follow are dropped.
    type(U"\b\b");
    type(U"c\u5b57\u5b57\u5b57\u5b57");
    EXPECT_EQ(field.Text(), "ab<bc\u5b57") << "a rub-out takes a whole character; the field holds six";
    EXPECT_EQ(label.Text(), field.Text());
    // With markup off, a typed "<b" shows as it is and is not read as a tag.
    EXPECT_FALSE(label.markup);
    // Return submits and ends the typing within the same batch, so the "z" behind it must be left
    // out.
    type(U"\nz");
    EXPECT_EQ(submitted, std::vector<std::string>{"ab<bc\u5b57"});
    EXPECT_FALSE(field.IsTyping());
    EXPECT_FALSE(s.engine.GetInput().KeyboardTaken());
    EXPECT_EQ(field.Text(), "ab<bc\u5b57") << "what follows Return is not the field's";

    s.Click(200, 150);
    s.Click(20, 20);
    EXPECT_FALSE(field.IsTyping()) << "a press elsewhere ends the typing";
    EXPECT_FALSE(s.engine.GetInput().KeyboardTaken());
}

TEST(Links, OpenOnlyWebAddresses) {
    std::vector<std::string> opened;
    // Replaces the real opener, so nothing is launched and each address let through is recorded.
    Links::SetOpener([&](const std::string& url) { opened.push_back(url); });
    const struct {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://legal.test/privacy", true},
        {"HTTP://legal.test", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://a b", false},
        {"https://", false},
        {"", false},
        {"ftp://legal.test", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Links::Open(c.url), c.opens) << c.url;
    // The opener refers to a local vector and must be taken out before that goes away.
    Links::SetOpener(nullptr);
    // Only the two accepted addresses reached the opener; a refused one returns false without
    // calling it.
    EXPECT_EQ(opened.size(), 2u);
}

}  // namespace engine
