#pragma once

#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "ui/screen_change_reciever.h"

/// Sizes a world-space canvas to the screen: its short side is `baseSize` canvas units, its long side follows the
/// aspect ratio, and the whole is scaled by `scale`. Placed where the camera's short side spans baseSize x scale,
/// the canvas covers the screen exactly, whatever its shape.
class SizeCanvasToAspectRatio final : public engine::Component {
public:
    static void Describe(engine::Type<SizeCanvasToAspectRatio>& type);

    /// Width and height in canvas units for an aspect ratio (width over height).
    static engine::Vec2 SizeFor(float aspect, float baseSize);
    const engine::Vec2& Size() const { return size; }
    void UpdateSize();

    float baseSize = 10.0f;  ///< The short side, in canvas units.
    float scale = 0.1f;      ///< Local units per canvas unit.

private:
    void OnCreate() override;
    void OnDestroy() override { reciever.UnRegister(); }
    void OnFrame() override { UpdateSize(); }

    engine::Vec2 size{10.0f, 10.0f};
    ScreenChangeReciever reciever;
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
