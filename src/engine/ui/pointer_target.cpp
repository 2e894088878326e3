/*
 * Keeps a shared list of enabled pointer targets and turns the pointer's state into enter, exit,
 * down, up and click calls on them. A target joins the list on enable and leaves it on disable; a
 * hit test casts a ray from the main camera through a pixel and picks the nearest eligible target.
 * The hovered and pressed targets are remembered between passes, so events come from comparing
 * this pass with the last.
 */
#include "engine/ui/pointer_target.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

constexpr float kParallel = 1e-6f;

// References rather than pointers: a scene swapped out whole takes its targets without disabling them.
std::vector<Ref<PointerTarget>>& LiveTargets() {
    static std::vector<Ref<PointerTarget>> targets;
    return targets;
}

// The press in progress and the target under the pointer, kept as references so that a target destroyed mid-press
// simply drops out.
Ref<PointerTarget>& Pressed() {
    static Ref<PointerTarget> pressed;
    return pressed;
}

Ref<PointerTarget>& Hovered() {
    static Ref<PointerTarget> hovered;
    return hovered;
}

}  // namespace

void PointerTarget::Describe(Type<PointerTarget>& type) {
    type.Field("size", &PointerTarget::size).Field("raycastTarget", &PointerTarget::raycastTarget);
}

void PointerTarget::OnEnable() { Canvas::Add(this); }

void PointerTarget::OnDisable() { Canvas::Remove(this); }

// In local space the rectangle lies at z = 0, so the ray crosses it at t = -o.z / d.z. With size
// (2, 1), local origin (0.5, 0, -4) and direction (0, 0, 2), t is 2 and the point (0.5, 0, 0) lies
// inside. Edges count as inside, and `distance` is written only on a hit.
bool PointerTarget::Contains(const Vec3& rayOrigin, const Vec3& rayDirection, float& distance) const {
    const Mat4 toLocal = Owner().WorldToLocal();
    Vec3 o = Vec3(toLocal * Vec4(rayOrigin, 1.0f));
    Vec3 d = Vec3(toLocal * Vec4(rayDirection, 0.0f));
    if (std::fabs(d.z) < kParallel) return false;
    float t = -o.z / d.z;
    if (t <= 0.0f) return false;
    Vec3 p = o + d * t;
    Vec4 r = Rect();
    if (p.x < r.x || p.x > r.x + r.z || p.y < r.y || p.y > r.y + r.w) return false;
    // Back in world units, so that targets of differently scaled objects compare fairly.
    distance = glm::length(Vec3(Owner().LocalToWorld() * Vec4(p, 1.0f)) - rayOrigin);
    return true;
}

void Canvas::Add(PointerTarget* target) {
    auto& targets = LiveTargets();
    if (std::find(targets.begin(), targets.end(), target) == targets.end()) targets.emplace_back(target);
}

void Canvas::Remove(PointerTarget* target) {
    auto& targets = LiveTargets();
    // Expired references are swept out along with the target itself.
    targets.erase(std::remove_if(targets.begin(), targets.end(),
                                 [target](const Ref<PointerTarget>& t) { return !t || t == target; }),
                  targets.end());
}

std::vector<PointerTarget*> Canvas::Targets() {
    std::vector<PointerTarget*> live;
    for (const Ref<PointerTarget>& t : LiveTargets())
        if (t) live.push_back(t.Get());
    return live;
}

PointerTarget* Canvas::Hit(const Vec2& pixel) {
    Camera* camera = Camera::Main();
    if (!camera) return nullptr;
    Ray ray = camera->ScreenPointToRay(pixel);
    PointerTarget* best = nullptr;
    float nearest = std::numeric_limits<float>::max();
    for (const Ref<PointerTarget>& ref : LiveTargets()) {
        PointerTarget* target = ref.Get();
        float distance = 0.0f;
        if (!target || !target->raycastTarget || !target->Owner().ActiveInHierarchy()) continue;
        // Strictly nearer, so at equal distances the target earlier in the list wins.
        if (target->Contains(ray.origin, ray.direction, distance) && distance < nearest) {
            nearest = distance;
            best = target;
        }
    }
    return best;
}

void Canvas::DispatchPointerEvents(const Input& input) {
    PointerTarget* under = Hit(input.PointerPosition());
    Ref<PointerTarget>& hovered = Hovered();
    if (hovered.Get() != under) {
        if (PointerTarget* old = hovered.Get()) old->OnPointerExit();
        hovered = under;
        if (under) under->OnPointerEnter();
    }
    Ref<PointerTarget>& pressed = Pressed();
    if (input.GetPointerDown()) {
        pressed = under;
        if (under) under->OnPointerDown();
    }
    // The release goes to the target that was pressed, even if the pointer has since moved off it;
    // the click follows only if it is still under the pointer. A press and release in one pass
    // give down, up and click in that order.
    if (input.GetPointerUp()) {
        PointerTarget* down = pressed.Get();
        pressed.Reset();
        if (down) {
            down->OnPointerUp();
            if (down == under) down->OnPointerClick();
        }
    }
}

}  // namespace engine
