/*
 * Filters the canvas's pointer targets down to usable buttons, projects each one's origin through
 * the main camera, and keeps those that a hit test at that pixel finds. Without a main camera the
 * list is empty.
 */
#include "buttons.h"

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/pointer_target.h"
#include "ui/mesh_button.h"

namespace playtest {

std::vector<PressableButton> PressableButtons() {
    std::vector<PressableButton> found;
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return found;
    engine::Vec2 screen = engine::Graphics::ScreenSize();
    for (engine::PointerTarget* target : engine::Canvas::Targets()) {
        auto* button = dynamic_cast<MeshButton*>(target);
        if (!button || !button->IsLive() || !button->interactable() || !button->Owner().ActiveInHierarchy()) continue;
        engine::Vec3 middle = engine::Vec3(button->Owner().LocalToWorld() * engine::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
        engine::Vec3 at = camera->WorldToScreenPoint(middle);
        // A point behind the camera can still project to plausible x and y, so depth is tested
        // too.
        if (at.z <= 0.0f || at.x < 0.0f || at.y < 0.0f || at.x >= screen.x || at.y >= screen.y) continue;
        engine::Vec2 pixel{at.x, at.y};
        if (engine::Canvas::Hit(pixel) != button) continue;
        found.push_back({button->Owner().Name(), button, pixel});
    }
    return found;
}

}  // namespace playtest
