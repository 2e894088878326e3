#pragma once

#include <vector>

#include "engine/math/math.h"
#include "engine/render/graphics.h"
#include "engine/scene/component.h"
#include "ui/screen_change_reciever.h"

/// Sizes a world-space canvas to the screen: its short side is `baseSize` canvas units, its long side follows the
/// aspect ratio, and the whole is scaled by `scale`. Placed where the camera's short side spans baseSize x scale,
/// the canvas covers the screen exactly, whatever its shape. Unless told not to, it slips a safe-area panel,
/// "CanvasSafeArea", between itself and its children, so that nothing is laid out under a notch.
class SizeCanvasToAspectRatio final : public engine::Component {
public:
    static constexpr const char* kSafeAreaName = "CanvasSafeArea";

    static void Describe(engine::Type<SizeCanvasToAspectRatio>& type);

    /// Width and height in canvas units for an aspect ratio (width over height).
    static engine::Vec2 SizeFor(float aspect, float baseSize);
    const engine::Vec2& Size() const { return size; }
    void UpdateSize();

    float baseSize = 10.0f;  ///< The short side, in canvas units.
    float scale = 0.1f;      ///< Local units per canvas unit.
    bool insertIntermediateCanvasBoundsSetter = true;

private:
    void OnCreate() override;
    void OnStart() override;
    void InsertSafeAreaPanel();
    void OnDestroy() override { reciever.UnRegister(); }
    void OnFrame() override { UpdateSize(); }

    engine::Vec2 size{10.0f, 10.0f};
    ScreenChangeReciever reciever;
};

/// A rectangle laid out inside its parent's: the canvas, or another rectangle. Its corners sit at fractions of
/// the parent (`anchorMin`, `anchorMax`, from the lower left) moved by `offsetMin` and `offsetMax` canvas units; its
/// object stands at `pivot`, a fraction of itself. Children anchor to it as they would to the canvas.
class CanvasRect final : public engine::Component {
public:
    static void Describe(engine::Type<CanvasRect>& type);

    /// The parent's rectangle in the parent's own units, its lower left and upper right; false without one.
    static bool ParentRect(const engine::SceneObject& child, engine::Vec2& min, engine::Vec2& max);
    /// This rectangle in its own units, the pivot at the origin.
    void LocalRect(engine::Vec2& min, engine::Vec2& max) const;
    engine::Vec2 Size() const { return size; }
    void Place();

    engine::Vec2 anchorMin{0.0f}, anchorMax{1.0f};
    engine::Vec2 offsetMin{0.0f}, offsetMax{0.0f};
    engine::Vec2 pivot{0.5f};

private:
    void OnEnable() override { Place(); }
    void OnFrame() override { Place(); }

    engine::Vec2 size{0.0f};
};

/// Keeps a panel on the screen's safe area: the part left free by notches and rounded corners.
class SetCanvasBounds final : public engine::Component {
public:
    /// Position and size as fractions of the screen, from the lower left.
    using Area = engine::ScreenArea;

    static void Describe(engine::Type<SetCanvasBounds>& type);
    /// What the platform reports; the whole screen until it says otherwise (a desktop window has no notch).
    static Area ScreenSafeArea() { return engine::Graphics::SafeArea(); }
    static void SetScreenSafeArea(Area area) { engine::Graphics::SetSafeArea(area); }

    void ApplySafeArea(Area area);

    engine::Ref<CanvasRect> panel;

private:
    void OnFrame() override;

    Area lastSafeArea{0.0f, 0.0f, 0.0f, 0.0f};
};

/// Switches a rectangle between authored layouts by the screen's aspect ratio.
class RectTransformValuesDependingOnAspectRatio final : public engine::Component {
public:
    struct RectTransformValues {
        static void Describe(engine::Type<RectTransformValues>& type);
        float minAspectRatio = 0.0f;
        engine::Vec2 anchorMin{0.0f}, anchorMax{1.0f}, offsetMin{0.0f}, offsetMax{0.0f}, pivot{0.5f};
        engine::Vec3 eulerAngle{0.0f};  ///< Authored, never applied.
    };

    static void Describe(engine::Type<RectTransformValuesDependingOnAspectRatio>& type);
    /// The entry for an aspect ratio: the one before the first whose minimum reaches it, else the first.
    static const RectTransformValues* ValuesFor(const std::vector<RectTransformValues>& values, float aspect);
    void UpdateValues();

    engine::Ref<CanvasRect> rectTransform;    ///< Its own when not set.
    std::vector<RectTransformValues> values;  ///< In ascending `minAspectRatio`.

private:
    void OnCreate() override;
    void OnEnable() override { UpdateValues(); }
    void OnDestroy() override { reciever.UnRegister(); }

    ScreenChangeReciever reciever;
};

/// A three-part element (two caps and a middle) stretched to a width: the middle scales, the caps move out.
class StretchableUIElement final : public engine::Component {
public:
    static void Describe(engine::Type<StretchableUIElement>& type);

    float middleWidth() const { return m_middleWidth; }
    void SetMiddleWidth(float value);
    void UpdateLayout();

    engine::Ref<engine::SceneObject> left, mid, right;

private:
    void OnStart() override { UpdateLayout(); }

    float m_middleWidth = 1.0f;
};

/// One rendering layer picked in the authored data. Only 1 to 31 can be picked: 0 is everything's default layer.
class SingleOrbisLayer {
public:
    static void Describe(engine::Type<SingleOrbisLayer>& type);

    int32_t LayerIndex() const { return m_LayerIndex; }
    void Set(int32_t layerIndex) {
        if (layerIndex >= 1 && layerIndex <= kHighestLayer) m_LayerIndex = layerIndex;
    }
    /// 0 for an authored index outside 0 to 31, which names no layer.
    uint32_t Mask() const {
        return m_LayerIndex >= 0 && m_LayerIndex <= kHighestLayer ? 1u << static_cast<uint32_t>(m_LayerIndex) : 0u;
    }

private:
    static constexpr int32_t kHighestLayer = 31;
    int32_t m_LayerIndex = 0;
};

/// Holds a child of a canvas at a point of it: `anchor` is a fraction of the canvas from its lower left corner and
/// `offset` is added in canvas units. Entries of `byAspect` take over from their aspect ratio up, so a screen can
/// lay out differently in landscape.
class CanvasAnchor final : public engine::Component {
public:
    struct Placement {
        static void Describe(engine::Type<Placement>& type);
        float minAspectRatio = 0.0f;
        engine::Vec2 anchor{0.5f, 0.5f};
        engine::Vec2 offset{0.0f};
    };

    static void Describe(engine::Type<CanvasAnchor>& type);
    /// The placement for an aspect ratio: the last entry whose minimum it reaches, else the plain one.
    const Placement& PlacementFor(float aspect) const;
    void Place();

    Placement placement;
    std::vector<Placement> byAspect;

private:
    void OnEnable() override { Place(); }
    void OnAfterFrame() override { Place(); }
};
