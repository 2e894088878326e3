/*
 * Small behaviours that each steer their own object from the engine's callbacks: the start and
 * enable hooks look up components and set starting values, and the frame hooks then turn, move,
 * fade or destroy. Those that step through time read GameClock. The cut-out pieces also share one
 * static time, so a single hole starts the fade on every piece that passes the position test.
 */
#include "presentation/small_behaviours.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/particles/particle_system.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "foundation/game_clock.h"
#include "game/game.h"
#include "game/world/global_references.h"
#include "game/world/world_type.h"
#include "presentation/camera/main_camera.h"
#include "presentation/lighting_settings.h"
#include "presentation/ui_camera.h"

namespace {

constexpr float kCutoutOn = 0.5f;
// With a full fade of 0.5, going in takes an eighth of a second and coming back takes two seconds.
constexpr float kCutoutInSpeed = 4.0f;    // Of the fade a second: the figure is uncovered at once...
constexpr float kCutoutOutSpeed = 0.25f;  // ...and the scenery comes back slowly.
constexpr float kCutoutHoldTime = 3.0f;   // Seconds after the last hole.
constexpr float kCutoutMinX = 0.25f;      // Only scenery on the camera's side of the street hides the figure.

// Lands exactly on the target instead of overshooting; the cut-out's tests against 0.0f depend on
// that.
void MoveTowards(float& value, float target, float step) {
    value = std::fabs(target - value) <= step ? target : value + (target > value ? step : -step);
}

}  // namespace

void FaceCamera::Describe(engine::Type<FaceCamera>& type) {
    type.Field("amount", &FaceCamera::amount).Field("rotationOffset", &FaceCamera::rotationOffset);
}

void FaceCamera::OnAfterFrame() {
    // The interface faces the camera that draws it; without an interface camera, the main one.
    engine::SceneObject* camera = UICamera::InstanceTransform();
    if (!camera) camera = MainCamera::InstanceTransform();
    if (!camera) return;
    engine::SceneObject& o = Owner();
    // Clearing the local turn first makes Rotation() and Up() give the parent's. Otherwise last
    // frame's result would feed into this one, and a partial amount would creep all the way to the
    // camera.
    o.SetLocalRotation(engine::math::Identity());
    engine::Quat rest = o.Rotation();
    engine::Vec3 away = o.Position() - camera->Position();
    // At the camera's own position there is no direction to look along, so the object keeps its
    // parent's turn.
    if (glm::length(away) < 1e-6f) return;
    engine::Quat look = engine::math::LookRotation(away, o.Up());
    o.SetRotation(engine::math::Slerp(rest, rotationOffset * look, amount));
}

void FaceTowardsTheLight::OnStart() {
    // Chosen once: without a main light the first light found in the scene serves, and a main
    // light set later is not picked up.
    engine::Light* light = LightingSettings::mainLight();
    if (!light) {
        std::vector<engine::Light*> lights;
        if (engine::Scene* scene = Owner().GetScene()) scene->FindComponents(lights);
        light = lights.empty() ? nullptr : lights.front();
    }
    m_light = light;
}

void FaceTowardsTheLight::OnFrame() {
    if (engine::Light* light = m_light.Get()) Owner().SetRotation(light->Owner().Rotation());
}

void MoveOverTime::Describe(engine::Type<MoveOverTime>& type) {
    type.Field("movementSpeed", &MoveOverTime::movementSpeed).Field("acceleration", &MoveOverTime::acceleration);
}

// Each enabling restarts the speed, but the position stays where the last drift left it.
void MoveOverTime::OnEnable() { velocity = movementSpeed; }

void MoveOverTime::OnFrame() {
    float dt = GameClock::DeltaTime();
    // Exact for constant acceleration, so the path does not depend on the frame rate, provided the
    // velocity is updated afterwards. With speed 2 and acceleration -2, two steps of 0.5 move 0.75
    // and 0.25, the same 1.0 as a single step of 1.
    Owner().SetLocalPosition(Owner().LocalPosition() + (acceleration * 0.5f * dt + velocity) * dt);
    velocity += acceleration * dt;
}

void ParticleTimeUnscaled::Describe(engine::Type<ParticleTimeUnscaled>& type) {
    type.Field("killWhenDone", &ParticleTimeUnscaled::killWhenDone)
        .Field("killAncestor", &ParticleTimeUnscaled::killAncestor)
        .Field("killWhenParticlesAreDead", &ParticleTimeUnscaled::killWhenParticlesAreDead)
        .Method("StopEmmitingAndDie", &ParticleTimeUnscaled::StopEmmitingAndDie);
}

void ParticleTimeUnscaled::OnCreate() {
    system = GetComponent<engine::ParticleSystem>();
    if (engine::ParticleSystem* p = system.Get()) p->SetDrivenByOwner(true);
}

engine::ParticleSystem* ParticleTimeUnscaled::particleSystem() const { return system.Get(); }

void ParticleTimeUnscaled::StopEmmitingAndDie() {
    killWhenDone = true;
    killWhenParticlesAreDead = true;
}

void ParticleTimeUnscaled::OnFrame() {
    engine::ParticleSystem* p = system.Get();
    if (!p) return;
    p->Simulate(GameClock::DeltaTime());
    if (p->ParticleCount() > 0) return;
    // An empty system may simply not have emitted yet, so this way out also waits for its
    // duration. killWhenParticlesAreDead skips that wait.
    bool done = killWhenDone && p->SystemTime() >= p->Duration();
    if (!done && !killWhenParticlesAreDead) return;
    engine::SceneObject* doomed = &Owner();
    // Stops at the root when there are fewer parents than asked for.
    for (int32_t i = 0; i < killAncestor && doomed->Parent(); ++i) doomed = doomed->Parent();
    if (engine::Scene* scene = Owner().GetScene()) scene->Destroy(*doomed);
}

void MovableMeshVerts::Describe(engine::Type<MovableMeshVerts>& type) {
    type.Field("moveAmount", &MovableMeshVerts::moveAmount);
}

// Far enough in the past that a clock starting at 0 does not count as just after a hole.
float CutHoleIfInFrontOfCamera::lastIntersectionAtTime = -100.0f;

void CutHoleIfInFrontOfCamera::OnStart() {
    engine::MeshRenderer* renderer = GetComponent<engine::MeshRenderer>();
    m_renderer = renderer;
    if (!renderer) return;
    originalMaterials = renderer->Materials();
    GlobalReferences* refs = GlobalReferences::Instance();
    // Built in the order of the originals, so each material slot gets its own counterpart.
    for (engine::Material* m : originalMaterials)
        newMaterials.push_back(refs ? refs->GetCuttoutVersionOfMaterial(m) : m);
}

void CutHoleIfInFrontOfCamera::OnAfterFrame() {
    engine::MeshRenderer* renderer = m_renderer.Get();
    bool recent = GameClock::Now() - lastIntersectionAtTime < kCutoutHoldTime;
    bool on = recent && Owner().Position().x > kCutoutMinX;
    float before = m_onAmount;
    MoveTowards(m_onAmount, on ? kCutoutOn : 0.0f, (on ? kCutoutInSpeed : kCutoutOutSpeed) * GameClock::DeltaTime());
    // The earlier amount lets through the one frame on which the fade reaches 0, so the originals
    // are put back; after that an idle piece returns here.
    if (!renderer || (before == 0.0f && m_onAmount == 0.0f)) return;
    if (m_onAmount > 0.0f) {
        renderer->PropertyBlock().SetFloat("_CuttoutMaskScalar", m_onAmount);
        renderer->SetMaterials(newMaterials);
    } else {
        renderer->PropertyBlock().Clear();
        renderer->SetMaterials(originalMaterials);
    }
}

void ParticleBurst::Describe(engine::Type<ParticleBurst>& type) { type.Field("count", &ParticleBurst::count); }

void ParticleBurst::OnStart() {
    if (auto* particles = GetComponent<engine::ParticleSystem>()) particles->Emit(count);
}

void OnlyInWorlds::Describe(engine::Type<OnlyInWorlds>& type) {
    type.Field("worlds", &OnlyInWorlds::worlds).Field("allBut", &OnlyInWorlds::allBut);
}

bool OnlyInWorlds::BelongsIn(WorldType world) const {
    bool listed = std::find(worlds.begin(), worlds.end(), world) != worlds.end();
    // A listed world passes when allBut is off and fails when it is on. An empty list therefore
    // means nowhere, or everywhere with allBut.
    return listed != allBut;
}

void OnlyInWorlds::OnEnable() {
    // Without a game the part stays on.
    Game* game = Game::Instance();
    if (game && !BelongsIn(game->currentWorldType())) Owner().SetActive(false);
}
