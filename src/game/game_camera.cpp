// The camera values the controller keeps: where the main-menu view sits along the street and how it follows the
// run. The camera director that steers the follower from them is still to come.

#include <algorithm>
#include <cmath>

#include "collection/debug_options.h"
#include "game/game.h"
#include "presentation/main_camera.h"

namespace {

constexpr float kNoOverride = -10.0f;  // An override depth at or below this is none.
constexpr float kDepthEpsilon = 0.0001f;
constexpr float kDepthFriction = 0.9f;  // Of the gap left each 1/60 s.

}  // namespace

engine::Vec3 Game::mainMenuCameraPosition() const {
    return preGameCameraPosition + engine::Vec3(0.0f, 0.0f, m_mainMenuCameraZOffset);
}

engine::Vec3 Game::mainMenuCameraLookat() const {
    return preGameCameraLookat + engine::Vec3(0.0f, 0.0f, m_mainMenuCameraZOffset);
}

float Game::desiredMainMenuCameraZOffset() const {
    float z = m_characterSpawnOffsetInChunk;
    if (overridenMainMenuCameraZOffset > kNoOverride)
        z = overridenMainMenuCameraZOffset;
    else if (PlayerExists())
        z = PlayerBellyCenter().z;
    return std::max(startCharacterOffset().z, z - preGameCameraLookat.z);
}

void Game::UpdateMainMenuCameraDepth() {
    float opponentsDepth = 0.0f;
    if (m_hasEndedGame && m_isChallengeLoaded && PlayerExists() && PlayerUnscaledTimeSinceDeath() > 1.0f &&
        OpponentsOverrideMainMenuDepth(opponentsDepth))
        overridenMainMenuCameraZOffset = opponentsDepth;
    if (overridenMainMenuCameraZOffset <= kNoOverride || !IsInGameplay()) return;
    float difference = desiredMainMenuCameraZOffset() - m_mainMenuCameraZOffset;
    if (std::fabs(difference) <= kDepthEpsilon) return;
    // The camera moves with the depth, so the view glides along the street rather than jumping.
    float step = difference * (1.0f - std::pow(kDepthFriction, 60.0f * s_unscaledDeltaTime));
    m_mainMenuCameraZOffset += step;
    MainCamera::SetInstancePos(MainCamera::InstancePos() + engine::Vec3(0.0f, 0.0f, step));
}

bool Game::DontDrawBackground() const {
    return stickerEditorMenuAmount > 0.5f || DebugOptions::ForceDontDrawBackground;
}
