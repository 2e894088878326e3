/*
 * Maps between world space and a camera's pixels, picks the scene's main camera and queues one-off
 * renders into textures. The pixel rectangle comes first: it gives the aspect, the aspect shapes
 * the projection, and projection times view serves both screen conversions. GL counts rows from
 * the bottom and callers from the top, so both conversions flip y. The queue is one list shared by
 * all cameras.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/engine.h"
#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"
#include "engine/scene/scene.h"

namespace engine {

void Camera::Describe(Type<Camera>& type) {
    type.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("clear", &Camera::clear)
        .Field("backgroundColor", &Camera::background)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("rect", &Camera::rect)
        .Field("depth", &Camera::depth);
}

Camera* Camera::Main() {
    if (!Engine::Exists()) return nullptr;
    // Asked many times a frame, so the list keeps its storage between calls.
    static std::vector<Camera*> cameras;
    cameras.clear();
    Engine::Instance().CurrentScene().FindComponents(cameras);
    Camera* best = nullptr;
    for (Camera* c : cameras) {
        if (c->Owner().Tag() == "MainCamera") return c;
        // Strictly less, so among equal depths the first one found stays.
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

PixelRect Camera::PixelRectFor(int screenWidth, int screenHeight) const {
    // Rounds edges rather than sizes, so neighbouring views meet without a gap or overlap: on 10
    // pixels split at 0.33, one covers 0 to 3 and the other 3 to 10.
    auto edge = [](float fraction, int size) {
        return math::RoundToInt(math::Clamp01(fraction) * static_cast<float>(size));
    };
    int x0 = edge(rect.x, screenWidth), y0 = edge(rect.y, screenHeight);
    int x1 = edge(rect.x + rect.z, screenWidth), y1 = edge(rect.y + rect.w, screenHeight);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

namespace {
// Never destroyed: a render texture that lives to the end of the program still asks it to forget the texture.
std::vector<Camera::OnceRender>& OnceRenders() {
    static auto* renders = new std::vector<Camera::OnceRender>();
    return *renders;
}
}  // namespace

void Camera::RenderOnceInto(RenderTexture& texture) { OnceRenders().push_back({Ref<Camera>(this), &texture}); }

void Camera::TakeOnceRenders(std::vector<OnceRender>& out) {
    // Emptied before the swap, or old entries would be queued again. Requests made while the
    // caller walks `out` land in the other list and wait for the next take.
    out.clear();
    std::swap(out, OnceRenders());
}

void Camera::ForgetTarget(const RenderTexture* texture) {
    // The entry stays queued with a null target, so whoever takes the list must check for that.
    for (OnceRender& r : OnceRenders())
        if (r.target == texture) r.target = nullptr;
}

PixelRect Camera::GetPixelRect() const {
    if (target) return PixelRectFor(target->Width(), target->Height());
    Vec2 size = Graphics::ScreenSize();
    return PixelRectFor(static_cast<int>(size.x), static_cast<int>(size.y));
}

float Camera::Aspect() const {
    PixelRect r = GetPixelRect();
    // A rectangle without height would divide by zero, so it counts as square.
    return r.height > 0 ? static_cast<float>(r.width) / static_cast<float>(r.height) : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
    const SceneObject& o = Owner();
    // Scale does not belong in a view: only where the camera is and which way it looks.
    return glm::inverse(math::TRS(o.Position(), o.Rotation(), Vec3(1.0f)));
}

Mat4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    if (orthographic) {
        // Size 5 on a 540 by 960 view gives h = 5 and w = 2.8125, each half the extent.
        float h = orthographicSize, w = orthographicSize * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspectiveLH_NO(fieldOfView * math::kDegToRad, aspect, nearClip, farClip);
}

Ray Camera::ScreenPointToRay(const Vec2& pixel) const {
    Vec2 screen = Graphics::ScreenSize();
    PixelRect r = GetPixelRect();
    float ndcX = r.width > 0 ? ((pixel.x - static_cast<float>(r.x)) / static_cast<float>(r.width)) * 2.0f - 1.0f : 0.0f;
    float fromBottom = screen.y - pixel.y;
    float ndcY =
        r.height > 0 ? ((fromBottom - static_cast<float>(r.y)) / static_cast<float>(r.height)) * 2.0f - 1.0f : 0.0f;
    Mat4 inverse = glm::inverse(ViewProjection());
    // The projections put depth in -1 to 1, so these two are the pixel's points on the near and
    // far planes. The ray therefore starts on the near plane, not at the camera's position.
    Vec4 nearPoint = inverse * Vec4(ndcX, ndcY, -1.0f, 1.0f);
    Vec4 farPoint = inverse * Vec4(ndcX, ndcY, 1.0f, 1.0f);
    Vec3 a = Vec3(nearPoint) / nearPoint.w, b = Vec3(farPoint) / farPoint.w;
    return {a, glm::normalize(b - a)};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec2 screen = Graphics::ScreenSize();
    PixelRect r = GetPixelRect();
    Vec4 clip = ViewProjection() * Vec4(world, 1.0f);
    // View space looks along +z, so its z is the distance ahead; clip z would not be in world
    // units.
    float inFront = (ViewMatrix() * Vec4(world, 1.0f)).z;
    // In perspective, w is zero for a point level with the camera, which has no place on the
    // screen.
    if (clip.w == 0.0f) return {0.0f, 0.0f, inFront};
    Vec3 ndc = Vec3(clip) / clip.w;
    float x = static_cast<float>(r.x) + (ndc.x + 1.0f) * 0.5f * static_cast<float>(r.width);
    float fromBottom = static_cast<float>(r.y) + (ndc.y + 1.0f) * 0.5f * static_cast<float>(r.height);
    return {x, screen.y - fromBottom, inFront};
}

}  // namespace engine
