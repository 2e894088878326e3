#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/method_binding.h"
#include "engine/ui/flat_widget.h"

namespace engine {

/// A filled rectangle. One that blocks the pointer keeps presses from whatever lies under it, such as a modal
/// backdrop.
class FlatPanel : public FlatWidget {
public:
    static void Describe(Type<FlatPanel>& type);
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool blocksPointer = false;

    bool TakesPointer() const override { return blocksPointer; }
    void Draw(FlatDrawList& list) const override;
};

/// Lines of text in the canvas font, wrapped to the widget's width. A little markup is understood:
/// <b>bold</b>, <u>underlined</u>, <color=#rrggbb(aa)>coloured</color> and <link="id">a link</link>, which
/// `LinkAt` finds under a point.
class FlatText : public FlatWidget {
public:
    enum class Align { Left, Center, Right };
    static void Describe(Type<FlatText>& type);

    const std::string& Text() const { return text; }
    void SetText(std::string value);
    Color color{0.0f, 0.0f, 0.0f, 1.0f};
    float fontSize = 32.0f;  ///< Units from one line's top to the next, without `lineGap`.
    /// Font pixels left between one line and the next: ideographs fill the font's whole line, so lines of them touch.
    int lineGap = 0;
    /// False: the text is shown exactly as it stands, with no markup read from it (for text from outside).
    bool markup = true;
    Align align = Align::Center;
    bool middle = true;  ///< Centred from top to bottom, else from the top.

    /// The link under a pixel, or nothing.
    std::optional<std::string> LinkAt(Vec2 pixel) const;
    /// Draws the characters of that link in `color` from now on.
    void SetLinkColor(const std::string& link, const Color& color);
    /// Lines after wrapping, for layout checks.
    size_t LineCount() const;
    /// Screen pixels from the top of the first line to the bottom of the last, as last drawn.
    float DrawnHeight() const;

    void Draw(FlatDrawList& list) const override;

private:
    struct Glyph {
        char32_t codepoint;
        Color color;
        bool bold, underline;
        int link;                         ///< Into `links`, or -1.
        float x = 0, y = 0, advance = 0;  ///< Font pixels from the text's top left once laid out.
    };
    void Parse() const;
    void Wrap(float widthInFontPixels) const;

    std::string text;
    std::vector<std::pair<std::string, std::optional<Color>>> linkColors;
    mutable std::vector<Glyph> glyphs;
    mutable std::vector<std::string> links;
    mutable bool parsed = false;
    mutable float wrappedFor = -1.0f;
    mutable size_t lines = 0;
    mutable float laidOutHeight = 0;
};

/// A press that is released over it calls `onClick`, authored as a by-name method, and then `clicked`.
class FlatButton : public FlatPanel {
public:
    static void Describe(Type<FlatButton>& type);
    FlatButton() { blocksPointer = true; }

    MethodBinding onClick;
    std::function<void()> clicked;
    Color pressedColor{0.8f, 0.8f, 0.8f, 1.0f};  ///< Multiplies the colour while held.
    bool interactable = true;

    bool TakesPointer() const override { return interactable; }
    void Draw(FlatDrawList& list) const override;
    void OnPointerDown(Vec2) override { held = true; }
    void OnPointerUp(Vec2, bool inside) override;
    /// What a release over it does.
    void Click();

private:
    bool held = false;
};

/// A line of text the player types: a press on it starts typing, Return or a press elsewhere ends it. While typing
/// it takes the keyboard, so that keys move nothing else. `label` shows the text as it stands, with no markup.
class FlatTextField : public FlatPanel {
public:
    static void Describe(Type<FlatTextField>& type);
    FlatTextField() { blocksPointer = true; }
    ~FlatTextField() override;

    Ref<FlatText> label;
    int maxLength = 64;                        ///< Characters.
    Color focusColor{0.2f, 0.6f, 1.0f, 1.0f};  ///< The frame around it while typing.
    /// Told the text when Return ends the typing.
    std::function<void(const std::string&)> submitted;

    const std::string& Text() const { return text; }
    void SetText(std::string value);
    bool IsTyping() const { return typing; }
    void SetTyping(bool value);

    bool TakesPointer() const override { return true; }
    void Draw(FlatDrawList& list) const override;
    void OnPointerUp(Vec2, bool inside) override {
        if (inside) SetTyping(true);
    }

private:
    void OnFrame() override;
    void OnDisable() override { SetTyping(false); }
    void TypeCharacter(char32_t c);
    void ShowText();

    std::string text;
    bool typing = false;
};

/// A horizontal slider: a track, a filled part and a handle, dragged anywhere along the track.
class FlatSlider : public FlatWidget {
public:
    static void Describe(Type<FlatSlider>& type);

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Color trackColor{0.85f, 0.85f, 0.85f, 1.0f};
    Color fillColor{0.2f, 0.6f, 1.0f, 1.0f};
    Color handleColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// Told each new value the player drags to.
    std::function<void(float)> valueChanged;

    float Value() const { return value; }
    /// Clamped, and rounded when whole numbers are asked for; tells `valueChanged` when it changes.
    void SetValue(float v);

    bool TakesPointer() const override { return true; }
    void Draw(FlatDrawList& list) const override;
    void OnPointerDown(Vec2 p) override { SetFromPointer(p); }
    void OnPointerDrag(Vec2 p) override { SetFromPointer(p); }

private:
    void SetFromPointer(Vec2 p);
    float value = 0.0f;
};

/// A horizontal strip of equal cells, `visibleCells` wide, that the player drags or that scrolls to a cell; cells
/// are drawn only while on screen. Each cell shows the text `cellText` gives it.
class FlatScrollList : public FlatWidget {
public:
    static void Describe(Type<FlatScrollList>& type);

    int cellCount = 0;
    int visibleCells = 3;
    Color cellTextColor{0.1f, 0.1f, 0.1f, 1.0f};
    Color cellColor{1.0f, 1.0f, 1.0f, 0.0f};
    float fontSize = 40.0f;
    std::function<std::string(int cell)> cellText;
    /// A tap (a press released without dragging) on a cell.
    std::function<void(int cell)> cellTapped;
    /// Told the cell a scroll ends at, whether the player dragged there or `ScrollTo` moved there.
    std::function<void(int cell)> scrolledTo;

    /// The index of the first visible cell, fractional while moving.
    float Position() const { return position; }
    /// Moves at once; cells per second is `speed` units divided by a cell's width.
    void ScrollTo(int cell, float unitsPerSecond);
    void JumpTo(int cell);
    int CellAt(Vec2 pixel) const;

    bool TakesPointer() const override { return true; }
    void Draw(FlatDrawList& list) const override;
    void OnPointerDown(Vec2 p) override;
    void OnPointerDrag(Vec2 p) override;
    void OnPointerUp(Vec2 p, bool inside) override;

private:
    void OnFrame() override;
    float CellWidth() const;
    float MaxPosition() const;

    float position = 0.0f;
    std::optional<int> target;
    float speed = 0.0f;  ///< Cells per second.
    Vec2 pressAt{0.0f};
    float pressPosition = 0.0f;
    bool dragged = false;
};

/// A notice that fades in, stays a moment and fades out, then switches its object off.
class FlatToast : public FlatWidget {
public:
    static void Describe(Type<FlatToast>& type);
    float fadeInSeconds = 0.5f;
    float holdSeconds = 1.0f;
    float fadeOutSeconds = 0.5f;

    /// Shows it from the start, also while it is showing.
    void Show();
    bool IsShowing() const { return showing; }

private:
    void OnFrame() override;
    float elapsed = 0.0f;
    bool showing = false;
};

}  // namespace engine
