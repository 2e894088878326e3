/*
 * Shows and hides the child shapes of an effect and scales them while they show. Steady emission
 * and a timed burst are tracked apart, and the shapes stay on while either lasts; each frame runs
 * the burst down and settles visibility again.
 */
#include "level/obstacles/obstacle_effect.h"

#include <cmath>

#include "engine/particles/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

void ObstacleEffect::Describe(engine::Type<ObstacleEffect>& type) {
    type.Field("burstTime", &ObstacleEffect::burstTime)
        .Field("flicker", &ObstacleEffect::flicker)
        .Field("flickerRate", &ObstacleEffect::flickerRate)
        .Field("burstCount", &ObstacleEffect::burstCount);
}

void ObstacleEffect::Play() {
    // Playing again during a burst restarts the time rather than adding to it.
    burstLeft = burstTime;
    ShowChildren(true);
    if (auto* particles = GetComponent<engine::ParticleSystem>()) particles->Emit(burstCount);
}

void ObstacleEffect::Stop() {
    emitting = false;
    burstLeft = 0.0f;
    ShowChildren(false);
    if (auto* particles = GetComponent<engine::ParticleSystem>()) particles->SetEmissionEnabled(false);
}

void ObstacleEffect::SetEmitting(bool value) {
    emitting = value;
    // Switching emission off hides nothing here, since a burst may still be running; the next
    // frame decides.
    if (emitting) ShowChildren(true);
    if (auto* particles = GetComponent<engine::ParticleSystem>()) particles->SetEmissionEnabled(value);
}

void ObstacleEffect::OnEnable() {
    // `shown` starts true, so an effect that is idle when first enabled gets its children switched
    // off here.
    ShowChildren(IsShowing());
    if (auto* particles = GetComponent<engine::ParticleSystem>()) particles->SetEmissionEnabled(emitting);
}

void ObstacleEffect::OnFrame() {
    burstLeft = std::max(0.0f, burstLeft - engine::Time::deltaTime);
    ShowChildren(IsShowing());
    if (!shown) return;
    // A burst swells as it goes; a steady flame only flickers.
    float swell =
        burstTime > 0.0f && burstLeft > 0.0f && !emitting ? 1.0f + 0.5f * (1.0f - burstLeft / burstTime) : 1.0f;
    // The sibling index shifts the phase, so effects side by side do not flicker in step.
    float wobble =
        1.0f + flicker * std::sin(engine::Time::time * flickerRate + static_cast<float>(Owner().SiblingIndex()));
    // Halfway through a burst without emission, swell is 1 + 0.5 * 0.5 = 1.25; the wobble touches
    // height alone.
    Owner().SetLocalScale(engine::Vec3(swell, swell * wobble, swell));
}

void ObstacleEffect::ShowChildren(bool value) {
    if (shown == value) return;
    shown = value;
    for (size_t i = 0; i < Owner().ChildCount(); ++i) Owner().Child(i).SetActive(value);
}
