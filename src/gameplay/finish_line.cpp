/*
 * Keeps the arch in step with the world each frame, shown or hidden by score type and held at the
 * goal's z, and cheers when the player's state turns to finished.
 */
#include "gameplay/finish_line.h"

#include "engine/assets/template.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "presentation/camera/main_camera.h"

namespace gameplay {

void FinishLine::Describe(engine::Type<FinishLine>& type) {
    type.Field("arch", &FinishLine::arch)
        .Field("confetti", &FinishLine::confetti)
        .Field("confettiPoints", &FinishLine::confettiPoints)
        .Field("fanfare", &FinishLine::fanfare);
}

void FinishLine::OnFrame() {
    World* world = World::Instance();
    bool timed = world && world->scoreType == World::ScoreType::TIMED;
    // Comparing first means `SetActive` is called only on a change.
    if (engine::SceneObject* a = arch.Get(); a && a->ActiveSelf() != timed) a->SetActive(timed);
    const engine::Vec3 at = Owner().Position();
    if (at.z != BiPed::kTimedGoalZ) Owner().SetPosition({at.x, at.y, BiPed::kTimedGoalZ});
    BiPed* player = BiPed::Instance();
    bool finished = timed && player && player->deathType() == BiPed::DeathType::ReachedCheckpoint;
    // `cheered` holds last frame's answer, so the cheer comes on the first finished frame alone
    // and is armed again once the player leaves that state.
    if (finished && !cheered) Cheer();
    // A new run may finish again.
    cheered = finished;
}

void FinishLine::Cheer() {
    MainCamera::PlaySound(fanfare, AudioMixerType::UI, 1.0f);
    engine::Scene* scene = GetScene();
    // The fanfare has already been asked for, so a line without confetti still sounds.
    if (!confetti || !scene) return;
    for (const engine::Vec3& point : confettiPoints) {
        engine::SceneObject& burst = scene->Instantiate(confetti->Root());
        burst.SetPosition(Owner().TransformPoint(point));
    }
}

}  // namespace gameplay
