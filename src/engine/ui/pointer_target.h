#pragma once

#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine {

class Camera;
class Input;

/// A rectangle of the world-space interface that the pointer can press: it lies in its object's local x-y plane,
/// centred on the origin, `size` local units across. The canvas finds which one the pointer is over, through the
/// main camera, and tells it of presses, releases, clicks and the pointer coming and going.
class PointerTarget : public Component {
public:
    static void Describe(Type<PointerTarget>& type);

    /// Local x, y of the lower left corner, and the width and height.
    Vec4 Rect() const { return {-0.5f * size.x, -0.5f * size.y, size.x, size.y}; }
    Vec2 size{1.0f, 1.0f};
    /// False lets the pointer through to whatever is behind.
    bool raycastTarget = true;

    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    /// Down and up over this same target.
    virtual void OnPointerClick() {}
    virtual void OnPointerEnter() {}
    virtual void OnPointerExit() {}

    /// Where the ray meets this target's plane, in local units, when it does at a positive distance in the rect.
    bool Contains(const Vec3& rayOrigin, const Vec3& rayDirection, float& distance) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// The world-space interface's pointer events: one pass a frame, after physics and before the frame hooks.
class Canvas {
public:
    /// The nearest live target under the pixel (from the top left), seen by the main camera; nullptr for none.
    static PointerTarget* Hit(const Vec2& pixel);
    /// Sends this frame's pointer events from finger 0.
    static void DispatchPointerEvents(const Input& input);
    /// The live targets, in the order they came alive.
    static std::vector<PointerTarget*> Targets();

private:
    friend class PointerTarget;
    static void Add(PointerTarget* target);
    static void Remove(PointerTarget* target);
};

}  // namespace engine
