#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class FlatWidget;
struct MeshData;

/// One glyph of a bitmap font, top row first, one byte per pixel (non-zero filled).
struct FlatGlyph {
    int width = 0;    ///< Of the bitmap, in font pixels.
    int advance = 0;  ///< From this glyph's origin to the next one's, in font pixels.
    int height = 0;
    int top = 0;  ///< Font pixels from the top of the line to the bitmap's top row.
    std::vector<uint8_t> bits;
};

/// Where flat text gets its glyphs. The engine has no font of its own: the game hands one in.
class FlatFont {
public:
    virtual ~FlatFont() = default;
    /// Font pixels from one line's top to the next.
    virtual int LineHeight() const = 0;
    /// False for a code point the font lacks.
    virtual bool Glyph(char32_t codepoint, FlatGlyph& out) const = 0;
};

/// A rectangle in screen pixels from the top left.
struct FlatRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    bool operator==(const FlatRect&) const = default;
};

/// The quads a canvas draws in one frame, in pixels from the top left.
class FlatDrawList {
public:
    void AddQuad(const FlatRect& rect, const Color& color);
    void Clear() { quads.clear(); }
    struct Quad {
        FlatRect rect;
        Color color;
        bool operator==(const Quad&) const = default;
    };
    const std::vector<Quad>& Quads() const { return quads; }

private:
    std::vector<Quad> quads;
};

/// A screen-space canvas: the widgets below its object drawn flat over everything else by its own orthographic
/// camera, in pixels of the screen, and clicked with the pointer. Canvases of a higher sorting order draw later and
/// are offered the pointer first.
class FlatCanvas final : public Component {
public:
    static void Describe(Type<FlatCanvas>& type);

    static void SetFont(std::shared_ptr<FlatFont> font);
    static const FlatFont* Font();

    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value);
    /// The highest sorting order of the live canvases; 0 without any.
    static int HighestSortingOrder();
    /// The screen, in pixels.
    FlatRect ScreenRect() const;
    /// Whether a press at that pixel would land on a widget of some canvas.
    static bool IsOverAnyCanvas(Vec2 pixel);
    /// The widget a press at that pixel would reach: of the canvas of highest sorting order that has one there.
    static FlatWidget* TopmostWidgetAt(Vec2 pixel);

    /// The drawing of this frame, built at the camera's render step.
    const FlatDrawList& DrawList() const { return drawList; }

    FlatCanvas();
    ~FlatCanvas() override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnBeforeCull() override;

    void HandlePointer();
    FlatWidget* WidgetAt(Vec2 pixel) const;
    void Layout();
    void BuildMesh();

    int sortingOrder = 0;
    FlatDrawList drawList;
    std::vector<FlatDrawList::Quad> drawnQuads;
    // Kept from frame to frame, so that a canvas whose drawing moves every frame allocates nothing for it.
    std::vector<FlatWidget*> drawOrder;
    mutable std::vector<FlatWidget*> hitOrder;
    std::unique_ptr<MeshData> meshData;
    std::unique_ptr<Mesh> mesh;
    std::unique_ptr<Material> material;
    Ref<FlatWidget> pressed;
    bool pointerWasDown = false;
};

}  // namespace engine
