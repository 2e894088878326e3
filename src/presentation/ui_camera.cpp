/*
 * Swaps the lighting around the drawing of the interface: the interface look goes on before
 * culling, and the director's current state comes back after rendering. Both steps turn the same
 * main light, so the second must follow the first or the world would be drawn in the interface's
 * light.
 */
#include "presentation/ui_camera.h"

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "presentation/lighting_settings.h"

namespace {

// A direction of almost no length gives no usable rotation, so the light then stays as it is.
void PointMainLight(const engine::Vec3& direction) {
    engine::Light* sun = LightingSettings::mainLight();
    if (sun && glm::length(direction) > 1e-6f)
        sun->Owner().SetRotation(engine::math::LookRotation(direction, engine::math::kUp));
}

}  // namespace

void UICamera::Describe(engine::Type<UICamera>& type) {
    type.Field("lighting", &UICamera::lighting).Field("lightDirection", &UICamera::lightDirection);
}

engine::Camera* UICamera::Instance() {
    // An enabled camera is returned without searching the scene.
    if (UICamera* registered = s_instance.Get()) return registered->cam.Get();
    if (!engine::Engine::Exists()) return nullptr;
    UICamera* found = engine::Engine::Instance().CurrentScene().FindComponent<UICamera>();
    return found ? found->cam.Get() : nullptr;
}

engine::SceneObject* UICamera::InstanceTransform() {
    engine::Camera* camera = Instance();
    return camera ? &camera->Owner() : nullptr;
}

void UICamera::OnCreate() { cam = GetComponent<engine::Camera>(); }
void UICamera::OnEnable() { s_instance = this; }
void UICamera::OnDisable() {
    // If another camera was enabled in the meantime, it holds the registration and must keep it.
    if (s_instance.Get() == this) s_instance.Reset();
}

LightingSettings* UICamera::Director() const { return lighting ? lighting.Get() : LightingSettings::Instance(); }

// The interface's own look, without touching the air: fog, sky and the sun's way stay the world's.
void UICamera::OnBeforeCull() {
    LightingSettings* director = Director();
    if (!director || !director->postRenderedHudLighting) return;
    LightingSettings::ApplyState(director->postRenderedHudLighting->settings(), false);
    PointMainLight(lightDirection);
}

void UICamera::OnAfterRender() {
    LightingSettings* director = Director();
    if (!director) return;
    // Read after the draw, so the world gets the director's state of this moment, not a saved
    // copy.
    const LightingState& look = director->currentState();
    LightingSettings::ApplyState(look, false);
    PointMainLight(look.direction);
}
