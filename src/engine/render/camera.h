#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {

/// A half-line, for picking and aiming.
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  ///< Unit length.
    Vec3 At(float distance) const { return origin + direction * distance; }
};

/// A rectangle in pixels, origin bottom left as GL counts.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

enum class ClearMode { Color, DepthOnly, None };

class RenderTexture;

/// Looks along its object's forward (+z) with +y up. Cameras draw in order of `depth`: the main view first, then
/// overlays over it.
class Camera final : public Component {
public:
    static void Describe(Type<Camera>& type);

    /// The first live camera tagged "MainCamera", else the live camera of lowest depth; nullptr if none.
    static Camera* Main();

    float FieldOfView() const { return fieldOfView; }
    void SetFieldOfView(float degrees) { fieldOfView = degrees; }
    float NearClip() const { return nearClip; }
    void SetNearClip(float value) { nearClip = value; }
    float FarClip() const { return farClip; }
    void SetFarClip(float value) { farClip = value; }
    bool Orthographic() const { return orthographic; }
    void SetOrthographic(bool value) { orthographic = value; }
    /// Half the view's height in world units, when orthographic.
    float OrthographicSize() const { return orthographicSize; }
    void SetOrthographicSize(float value) { orthographicSize = value; }
    ClearMode Clear() const { return clear; }
    void SetClear(ClearMode value) { clear = value; }
    const Color& BackgroundColor() const { return background; }
    void SetBackgroundColor(const Color& value) { background = value; }
    /// Bit n set draws objects of layer n.
    uint32_t CullingMask() const { return cullingMask; }
    void SetCullingMask(uint32_t value) { cullingMask = value; }
    /// x, y, width, height as fractions of the screen, origin bottom left.
    const Vec4& Rect() const { return rect; }
    void SetRect(const Vec4& value) { rect = value; }
    float Depth() const { return depth; }
    void SetDepth(float value) { depth = value; }

    /// Draws this camera once more, into `target`, after the cameras of the frame being drawn (or of the next one,
    /// when asked between frames), whether it is enabled or not; its object's hooks run as for any render. A target
    /// destroyed before then is forgotten.
    void RenderOnceInto(RenderTexture& target);
    /// The picture being drawn into during such a render; nullptr while the camera draws to the screen.
    RenderTexture* TargetTexture() const { return target; }

    /// For the renderer: a render asked for with `RenderOnceInto`.
    struct OnceRender {
        Ref<Camera> camera;
        RenderTexture* target = nullptr;
    };
    /// Moves the renders asked for so far into `out`, oldest first, and forgets them.
    static void TakeOnceRenders(std::vector<OnceRender>& out);
    /// For the renderer: draw into `texture` (none: the screen) until told otherwise.
    void SetTargetTexture(RenderTexture* texture) { target = texture; }
    /// For a render texture going away: no render still to come draws into it.
    static void ForgetTarget(const RenderTexture* texture);

    /// This camera's part of a screen of the given size.
    PixelRect PixelRectFor(int screenWidth, int screenHeight) const;
    /// Of the current screen (`Graphics::ScreenSize`), or of the target while drawing into one.
    PixelRect GetPixelRect() const;
    float Aspect() const;
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

    /// The ray from the camera through a screen point in pixels from the top left, as input events give them.
    Ray ScreenPointToRay(const Vec2& pixel) const;
    /// Pixels from the top left, and in z the distance in front of the camera (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world) const;

private:
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    ClearMode clear = ClearMode::Color;
    Color background{0.19f, 0.30f, 0.47f, 1.0f};
    uint32_t cullingMask = 0xffffffffu;
    Vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
    float depth = 0.0f;
    RenderTexture* target = nullptr;
};

}  // namespace engine
