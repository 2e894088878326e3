// The title logo's follower: the game's name stands in front of the start-up view, then waits over the start of
// the run, and rises out of the way once the player walks.

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "game/game.h"
#include "presentation/camera/lag_to_transform.h"
#include "presentation/camera/main_camera.h"
#include "presentation/camera/position_in_front_of_camera.h"

namespace {

using engine::Vec3;

// The logo turns to face the street's side, where the camera looks from.
constexpr float kLogoTurn = -90.0f;
// Offsets as the placement in front of a camera reads them: x is the world plane, y and z screen fractions.
const Vec3 kStartupOffset{-1.0f, 0.0f, 0.0f};
const Vec3 kRunStartOffset{-1.0f, 0.55f, 0.0f};
constexpr float kOutOfTheWay = 10.0f;  // Units up, well above the view.
constexpr float kRiseDrag = 0.8f;
constexpr float kRiseAcceleration = 1.0f;
constexpr float kFullSizeUpTo = 5.0f;  // Units above its place at which the logo starts to shrink...
constexpr float kGoneAt = 9.0f;        // ...and is gone.
constexpr float kNearlyZero = 0.001f;
constexpr float kLevelNearlyBack = 0.99f;
constexpr int32_t kSnapSubSteps = 2;

// The view of the run's start: the gameplay camera where the figure first stands.
CameraState RunStartView(const Game& game) {
    Vec3 start = game.characterSpawnOffset();
    start.z = std::max(start.z, game.characterSpawnOffsetInChunk() + Game::startCharacterOffset().z);
    CameraState s;
    s.pos = game.GetCurrentGameplayCameraPosition(start);
    s.rot = engine::math::LookRotation(game.GetCurrentGameplayCameraLookat(start) - s.pos);
    s.fov = game.defaultFieldOfView;
    return s;
}

}  // namespace

void Game::DesiredLogoPositioning(LagToTransform& lagger, Vec3& position, engine::Quat& rotation, float& fieldOfView,
                                  bool& instantThisFrame) {
    rotation = engine::math::Euler(0.0f, kLogoTurn, 0.0f);
    instantThisFrame = m_IsInStartupCamera;
    if (cameraMover) {
        lagger.m_drag = cameraMover->m_drag;
        lagger.m_acceleration = cameraMover->m_acceleration;
    }
    fieldOfView = 0.0f;
    if (m_IsInStartupCamera) {
        CameraState startup =
            PositionInFrontOfCamera::GetCameraStateForType(PositionInFrontOfCamera::CameraType::StartupCamera);
        position = PositionInFrontOfCamera::GetPositionInFrontOfCamera(startup, kStartupOffset, true, false, false);
        return;
    }
    position =
        PositionInFrontOfCamera::GetPositionInFrontOfCamera(RunStartView(*this), kRunStartOffset, true, false, true);
    bool hidden =
        HasPlayerStartedStepping() || m_numGamesSinceLoadedMode != 0 || m_inGameMenuState != InGameMenuState::None;
    if (m_numGamesSinceLoadedMode == 0 && levelBackAmount() > kLevelNearlyBack)
        lagger.setToFinalForNextNFrames = std::max(lagger.setToFinalForNextNFrames, kSnapSubSteps);
    // In the tutorial the logo simply stays at the start line and is walked away from.
    if (!hasPassedTutorial()) return;
    if (hidden) {
        position.y += kOutOfTheWay;
        lagger.m_drag = kRiseDrag;
        lagger.m_acceleration = kRiseAcceleration;
        return;
    }
    const engine::SceneObject& logo = lagger.Owner();
    bool vanished =
        std::fabs(logo.LocalScale().x) < kNearlyZero && std::fabs(logo.Position().z - position.z) > kNearlyZero;
    bool inOtherMenus =
        m_menuState != MenuState::Gameplay && m_menuState != MenuState::Paused && !IsDoingStartupOrTransitionOut();
    if (vanished || inOtherMenus) {
        position.y += kOutOfTheWay;
        instantThisFrame = true;
    }
}

void Game::LogoTransformUpdated() {
    if (!logoMover) return;
    engine::SceneObject& logo = logoMover->Owner();
    Vec3 scale = startupLogoScale;
    if (!IsDoingStartupOrTransitionOut()) {
        float y0 =
            PositionInFrontOfCamera::GetPositionInFrontOfCamera(RunStartView(*this), kRunStartOffset, true, false, true)
                .y;
        float above = logo.Position().y - y0;
        scale *= std::clamp((above - kGoneAt) / (kFullSizeUpTo - kGoneAt), 0.0f, 1.0f);
    }
    logo.SetLocalScale(scale);
}
