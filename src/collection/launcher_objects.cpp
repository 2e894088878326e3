/*
 * Stages the prize machine: keeps the chosen launch type in step with the animator and relays
 * animation events to the machine, the camera and the game clock. The type may be set before the
 * animator is ready, since it is stored and sent again on enabling. Enabling and disabling both
 * put the launchers away, so each showing starts from the same state.
 */
#include "collection/launcher_objects.h"

#include <string_view>

#include "collection/character_launcher_machine.h"
#include "engine/animation/animator.h"
#include "engine/math/math.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "game/game.h"
#include "presentation/camera/main_camera.h"

namespace {
constexpr float kShakeSeconds = 0.5f;
constexpr float kLauncherRestDistance = -10.0f;  // Put away behind the stage, out of sight.
constexpr std::string_view kLauncherPrefix = "Launcher";
}  // namespace

void LauncherObjects::Describe(engine::Type<LauncherObjects>& type) {
    type.Field("cameraLookat", &LauncherObjects::cameraLookat)
        .Field("cameraPosition", &LauncherObjects::cameraPosition)
        .Method("HitPlayer", &LauncherObjects::HitPlayer)
        .Method("CameraShake", &LauncherObjects::CameraShake)
        .Method("StopTime", &LauncherObjects::StopTime);
}

void LauncherObjects::SetSelectedType(int32_t value) {
    m_selectedType = value;
    if (!animator) animator = Owner().GetComponent<engine::Animator>();
    // An animator that is not initialized gets nothing now; `OnEnable` sends the stored value
    // again.
    if (engine::Animator* a = animator.Get(); a && a->IsInitialized()) a->SetInteger("LaunchType", value);
}

void LauncherObjects::HitPlayer() {
    // Climbs from the parent upwards and stops at the nearest machine, so one strike is passed on
    // once. Without a machine above, the event does nothing.
    for (engine::SceneObject* o = Owner().Parent(); o; o = o->Parent())
        if (auto* machine = o->GetComponent<CharacterLauncherMachine>()) {
            machine->HitPlayer();
            return;
        }
}

void LauncherObjects::CameraShake(float startRadius) {
    MainCamera::AddCameraShake(startRadius, 0.0f, kShakeSeconds, 0.0f);
}

void LauncherObjects::StopTime(float forSeconds) {
    if (Game* game = Game::Instance()) game->StopTime(forSeconds);
}

void LauncherObjects::OnEnable() {
    SetSelectedType(m_selectedType);
    ResetLaunchers();
}

void LauncherObjects::OnDisable() {
    // Only the stored value is cleared here. The animator hears of the 0 at the next `OnEnable`,
    // unless another type is set before that.
    m_selectedType = 0;
    // A trigger that was set but not yet used would otherwise still be waiting at the next
    // showing.
    if (engine::Animator* a = animator.Get()) a->ResetTrigger("Launcher");
    ResetLaunchers();
}

void LauncherObjects::ResetLaunchers() {
    for (size_t i = 0; i < Owner().ChildCount(); ++i) {
        engine::SceneObject& child = Owner().Child(i);
        // Other children of the stage keep their place and state.
        if (!child.Name().starts_with(kLauncherPrefix)) continue;
        child.SetActive(false);
        child.SetLocalPosition(engine::math::kForward * kLauncherRestDistance);
    }
}
