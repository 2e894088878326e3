/*
 * Swings a block from side to side, knocks when a body is struck and sets the scene's render
 * settings. SwingingAnchor splits its work: OnFrame turns keys and drag into a velocity, and
 * OnPhysicsStep adds that velocity up and places the body.
 */
#include "app/engine_test_scene.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

namespace app {

void SceneAir::Describe(engine::Type<SceneAir>& type) { type.Field("settings", &SceneAir::settings); }

void SceneAir::OnEnable() { engine::RenderSettings::Current() = settings; }

void SwingingAnchor::Describe(engine::Type<SwingingAnchor>& type) {
    type.Field("amplitude", &SwingingAnchor::amplitude)
        .Field("period", &SwingingAnchor::period)
        .Field("bob", &SwingingAnchor::bob)
        .Field("pushSpeed", &SwingingAnchor::pushSpeed)
        .Field("reach", &SwingingAnchor::reach);
}

void SwingingAnchor::OnStart() { start = Owner().Position(); }

void SwingingAnchor::OnFrame() {
    // Input is read per frame; the body moves per physics step at the speed the player asked for.
    const engine::Input& input = engine::Engine::Instance().GetInput();
    pushVelocity = 0.0f;
    if (input.GetKey(engine::Key::Left)) pushVelocity -= pushSpeed;
    if (input.GetKey(engine::Key::Right)) pushVelocity += pushSpeed;
    if (input.GetPointer() && input.ScreenWidth() > 0) {
        float x = input.PointerPosition().x;
        // The first frame of a drag has no earlier x, marked by -1, so it only records one and
        // adds no push.
        if (lastPointerX >= 0.0f && engine::Time::unscaledDeltaTime > 0.0f) {
            float screenFractionPerSecond =
                (x - lastPointerX) / static_cast<float>(input.ScreenWidth()) / engine::Time::unscaledDeltaTime;
            // A drag over half the width in 0.5 s is 1 screen a second; with reach 4 that is 4
            // units a second, so 2 units in all.
            pushVelocity += screenFractionPerSecond * reach;
        }
        lastPointerX = x;
    } else {
        lastPointerX = -1.0f;
    }
}

void SwingingAnchor::OnPhysicsStep() {
    engine::RigidBody* body = GetComponent<engine::RigidBody>();
    if (!body) return;
    float dt = engine::Time::deltaTime;
    phase += dt;
    // Clamped as it adds up, so a key held at the limit stores no excess and the opposite key
    // takes effect at once.
    push = engine::math::Clamp(push + pushVelocity * dt, -reach, reach);
    float turn = period > 0.0f ? 2.0f * engine::math::kPi * phase / period : 0.0f;
    float swing = amplitude * std::sin(turn);
    // With period 4, phase 1 is a quarter turn: swing is the full amplitude and lift is -bob. At
    // phases 0 and 2 swing is 0 and lift is +bob.
    float lift = bob * std::cos(2.0f * turn);
    body->MovePosition(start + engine::Vec3(swing + push, lift, 0.0f));
}

void ImpactSound::Describe(engine::Type<ImpactSound>& type) {
    type.Field("clip", &ImpactSound::clip)
        .Field("minimumSpeed", &ImpactSound::minimumSpeed)
        .Field("speedForFullVolume", &ImpactSound::speedForFullVolume);
}

void ImpactSound::OnContactBegin(const engine::Contact& contact) {
    if (contact.isTrigger || !clip) return;
    float speed = glm::length(contact.relativeVelocity);
    if (speed < minimumSpeed) return;
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    if (!source) return;
    float range = speedForFullVolume - minimumSpeed;
    // At the defaults a speed of 2.3 gives 1.7 / 3.4 = 0.5, played at 0.3 + 0.35 = 0.65. A range
    // of zero or less plays at full volume instead of dividing by it.
    float volume = range > 0.0f ? engine::math::Clamp01((speed - minimumSpeed) / range) : 1.0f;
    source->PlayOneShot(clip, 0.3f + 0.7f * volume);
    ++knocks;
}

void RegisterEngineTestSceneTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    r.Register<SceneAir>("SceneAir");
    r.Register<SwingingAnchor>("SwingingAnchor");
    r.Register<ImpactSound>("ImpactSound");
}

}  // namespace app
