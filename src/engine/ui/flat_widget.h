#pragma once

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/ui/flat_canvas.h"

namespace engine {

/// Something placed on a flat canvas: a rectangle measured from its parent widget's (or the screen's), in canvas
/// units that its own and its parents' scales turn into pixels. Switched off objects and their children neither draw
/// nor take input.
class FlatWidget : public Component {
public:
    static void Describe(Type<FlatWidget>& type);

    /// The point of the parent's rectangle this one is placed from, 0..1 from its top left.
    Vec2 anchor{0.5f, 0.5f};
    /// The point of this rectangle that sits there, 0..1 from its top left.
    Vec2 pivot{0.5f, 0.5f};
    Vec2 offset{0.0f, 0.0f};    ///< Units right and down from the anchor.
    Vec2 size{100.0f, 100.0f};  ///< Units.
    bool stretch = false;       ///< Fills the parent's rectangle, whatever `size` and `offset` say.
    float scale = 1.0f;         ///< Of this widget and every one below it.
    float alpha = 1.0f;         ///< Multiplies the opacity of this widget and every one below it.

    /// Where it was laid out this frame, in pixels, and the product of the scales down to it.
    const FlatRect& Rect() const { return rect; }
    float PixelsPerUnit() const { return pixelsPerUnit; }
    float Opacity() const { return opacity; }

    /// Whether a press on it stops here. Widgets that act on the pointer say yes.
    virtual bool TakesPointer() const { return false; }
    virtual void Draw(FlatDrawList&) const {}
    virtual void OnPointerDown(Vec2) {}
    virtual void OnPointerDrag(Vec2) {}
    /// `inside`: released over this widget.
    virtual void OnPointerUp(Vec2, bool /*inside*/) {}

    /// The canvas lays every widget out before it takes input and before it draws.
    void SetLayout(const FlatRect& r, float ppu, float o) {
        rect = r;
        pixelsPerUnit = ppu;
        opacity = o;
    }

private:
    FlatRect rect;
    float pixelsPerUnit = 1.0f;
    float opacity = 1.0f;
};

}  // namespace engine
