// The camera: where the main-menu view sits along the street, and the director that tells the camera follower
// where to be in every menu state, during the run and around a death.

#include <algorithm>
#include <cmath>

#include "collection/badge_select_menu.h"
#include "collection/character_launcher_machine.h"
#include "collection/character_turn_table.h"
#include "collection/sticker_editor_menu.h"
#include "engine/math/random.h"
#include "engine/scene/scene_object.h"
#include "events/holiday_menu.h"
#include "foundation/debug_options.h"
#include "game/game.h"
#include "game/world/world.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/foot.h"
#include "level/persistent_level_chunk_placer.h"
#include "presentation/camera/lag_to_transform.h"
#include "presentation/camera/main_camera.h"
#include "presentation/lighting_settings.h"
#include "ui/world_select_menu.h"

namespace {

constexpr float kNoOverride = -10.0f;  // An override depth at or below this is none.
constexpr float kDepthEpsilon = 0.0001f;
constexpr float kDepthFriction = 0.9f;  // Of the gap left each 1/60 s.

}  // namespace

engine::Vec3 Game::mainMenuCameraPosition() const {
    return preGameCameraPosition + engine::Vec3(0.0f, 0.0f, m_mainMenuCameraZOffset) + ActivityEndViewShift();
}

engine::Vec3 Game::mainMenuCameraLookat() const {
    return preGameCameraLookat + engine::Vec3(0.0f, 0.0f, m_mainMenuCameraZOffset) + ActivityEndViewShift();
}

// A fair run ends wherever the figure got to, out on the course or walked home past the start, where the menu's
// view, which never looks behind the start, would lose it; and the end screen's panels fill the middle of it.
engine::Vec3 Game::ActivityEndViewShift() const {
    World* world = World::Instance();
    if (!HasPlayerDied() || !PlayerExists() || !world || !world->isActivityWorldType(WorldType::AllWorlds))
        return engine::Vec3(0.0f);
    const float toFigure = PlayerBellyCenter().z - (preGameCameraLookat.z + m_mainMenuCameraZOffset);
    if (aspectRatio() > 1.0f) return {0.0f, 0.0f, toFigure + deathCamera.activityLandscapeAside};
    return {0.0f, deathCamera.activityPortraitLift, toFigure};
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
    float step = difference * (1.0f - std::pow(kDepthFriction, 60.0f * unscaledDeltaTime()));
    m_mainMenuCameraZOffset += step;
    MainCamera::SetInstancePos(MainCamera::InstancePos() + engine::Vec3(0.0f, 0.0f, step));
}

bool Game::DontDrawBackground() const {
    return stickerEditorMenuAmount > 0.5f || DebugOptions::ForceDontDrawBackground;
}

// ---- The camera director ----

namespace {

using engine::Quat;
using engine::Vec3;
namespace math = engine::math;

constexpr float kHeadSwayTurn = 0.02f;    // Of the head's own turn given to the view, at full power.
constexpr float kHeadSwayReach = 0.5f;    // Units the head's wander may move the look-at point.
constexpr float kStretchWeight = 0.375f;  // How far an over-stretch pulls the view towards the foot in danger.
constexpr float kStretchZoom = 0.25f;
constexpr float kPowerBeforeFirstStep = 0.1f;
constexpr float kPowerAtFirstSpeed = 0.5f;
constexpr float kPowerPerSpeed = 0.39999998f;  // 0.5 at the first speed level, 0.9 at the last.
constexpr float kDeathFocusHeight = 1.0f;
constexpr float kDeathFocusWeight = 0.5f;
constexpr float kJumpDistance = 100.0f;  // A target this far from the camera is reached by a snap, not a flight.
constexpr float kLandscapeLookAhead = 0.25f;
constexpr float kParallel = 1e-6f;

Vec3 ClampMagnitude(const Vec3& v, float most) {
    float length = glm::length(v);
    return length > most ? v * (most / length) : v;
}

Vec3 FootCentre(const gameplay::Foot& foot) { return (foot.tippyToePos() + foot.heelPos()) * 0.5f; }

}  // namespace

Vec3 Game::GetGameplayCameraPosition(const Vec3& characterPos, int32_t index) const {
    World* world = World::Instance();
    return characterPos + (world ? world->CamPos(index) : Vec3(0.0f));
}

Vec3 Game::GetGameplayCameraLookat(const Vec3& characterPos, int32_t index) const {
    World* world = World::Instance();
    Vec3 look = characterPos + (world ? world->CamOffset(index) : Vec3(0.0f)) + math::kUp;
    // A wide screen has room ahead: it looks a little further up the street.
    if (aspectRatio() > 1.0f) look.z += kLandscapeLookAhead;
    return look;
}

namespace {

constexpr float kChunkCameraHold = 0.2f;    // Of a chunk spent on its own camera...
constexpr float kChunkCameraBlend = 0.75f;  // ...and over which it blends into the next chunk's.

// How far from the first gameplay camera to the second (or from this chunk's to the next's) the view has come.
struct CameraBlend {
    int32_t from = 0, to = 1;
    float t = 1.0f;
};

CameraBlend GameplayCameraBlend(const Game& game, const Vec3& characterPos) {
    World* world = World::Instance();
    CameraBlend b;
    if (world && world->useCheckpointCameras) {
        int32_t length = Game::LengthPerChunk();
        level::PersistentLevelChunkPlacer* placer = level::PersistentLevelChunkPlacer::Instance();
        if (length > 0 && placer) {
            int32_t chunk = game.GetDistanceForWorldPosition(characterPos.z) / length;
            b.from = placer->GetGameplayCameraIndexForChunk(chunk);
            b.to = placer->GetGameplayCameraIndexForChunk(chunk + 1);
            float within = std::fmod(characterPos.z, static_cast<float>(length));
            if (within < 0.0f) within += static_cast<float>(length);
            b.t = math::Clamp01((within / static_cast<float>(length) - kChunkCameraHold) / kChunkCameraBlend);
            return b;
        }
    }
    b.t = world && world->playerCameraTransitionDist > 0.0f
              ? math::Clamp01(characterPos.z / world->playerCameraTransitionDist)
              : 1.0f;
    return b;
}

}  // namespace

Vec3 Game::GetCurrentGameplayCameraPosition(const Vec3& characterPos) const {
    CameraBlend b = GameplayCameraBlend(*this, characterPos);
    return math::Lerp(GetGameplayCameraPosition(characterPos, b.from), GetGameplayCameraPosition(characterPos, b.to),
                      b.t);
}

Vec3 Game::GetCurrentGameplayCameraLookat(const Vec3& characterPos) const {
    CameraBlend b = GameplayCameraBlend(*this, characterPos);
    return math::Lerp(GetGameplayCameraLookat(characterPos, b.from), GetGameplayCameraLookat(characterPos, b.to), b.t);
}

Quat Game::startupCameraRotation() const {
    return math::LookRotation(startupCameraLookDir) * startupCameraRotationOffset;
}

float Game::currentCameraLerpBetweenInGameAndMenu() const {
    gameplay::BiPed* biPed = gameplay::BiPed::Instance();
    Vec3 at = biPed ? biPed->currentBasePosition() : characterSpawnOffset();
    Vec3 g = GetGameplayCameraPosition(at, 0);
    float span = preGameCameraPosition.x - g.x;
    return span == 0.0f ? 0.0f : (MainCamera::InstancePos().x - g.x) / span;
}

Vec3 Game::CameraCharacterPoint() const {
    gameplay::BiPed* biPed = gameplay::BiPed::Instance();
    Vec3 p = biPed ? biPed->averageFootPos() : characterSpawnOffset();
    p.z = std::max(p.z, m_characterSpawnOffsetInChunk + startCharacterOffset().z);
    return p;
}

void Game::DesiredCameraPositioning(LagToTransform& lagger, Vec3& position, Quat& rotation, float& fieldOfView,
                                    bool& instantThisFrame) {
    if (m_IsInStartupCamera) {
        instantThisFrame = true;
        position = startupCameraPosition;
        rotation = startupCameraRotation();
        return;
    }
    Vec3 p = CameraCharacterPoint();
    CameraTarget target;
    target.position = GetCurrentGameplayCameraPosition(p);
    target.lookat = GetCurrentGameplayCameraLookat(p);
    target.fieldOfView = defaultFieldOfView;
    lagger.m_drag = cameraDrag;
    lagger.m_acceleration = cameraAcceleration;
    switch (m_menuState) {
        case MenuState::Gameplay: RunCameraTarget(lagger, target); break;
        case MenuState::Paused:
            if (PauseCamera(position, rotation, fieldOfView)) return;
            break;
        default: MenuCameraTarget(target); break;
    }
    position = target.position;
    rotation = math::LookRotation(target.lookat - target.position) * target.rotationOffset;
    fieldOfView = target.fieldOfView;
    instantThisFrame = instantThisFrame || target.instant;
    PullTowardsFocus(target, rotation, position);
    const CameraState& o = MainCamera::overrideCameraState;
    if (o.IsValid() && o.drag >= 0.0f) {
        position = o.pos;
        rotation = o.rot;
        fieldOfView = o.fov;
        if (o.drag > 0.0f) lagger.m_drag = o.drag;
        if (o.drag == 0.0f) instantThisFrame = true;
        if (o.acceleration > 0.0f) lagger.m_acceleration = o.acceleration;
        return;
    }
    if (glm::length(position - lagger.currPosition()) > kJumpDistance) instantThisFrame = true;
}

void Game::MenuCameraTarget(CameraTarget& target) const {
    switch (m_menuState) {
        case MenuState::CharacterSelect:
            if (characterTurnTable) {
                target.position = characterTurnTable->desiredCameraPosition();
                target.lookat = characterTurnTable->desiredCameraLookat();
            }
            break;
        case MenuState::WorldSelect:
            if (worldSelectMenu) {
                target.position = worldSelectMenu->desiredCameraPosition();
                target.lookat = worldSelectMenu->desiredCameraLookat();
            }
            break;
        case MenuState::Settings: SettingsCameraTarget(target); break;
        case MenuState::LauncherSelect:
            if (launcherMachine) {
                target.position = launcherMachine->currentCameraPosition();
                target.lookat = launcherMachine->currentCameraLookat();
            }
            break;
        case MenuState::StickerEditor:
            if (StickerEditorMenu* editor = stickerEditorMenu.Get()) {
                target.position = editor->desiredCameraPosition();
                target.lookat = editor->desiredCameraLookat();
            }
            break;
        case MenuState::BadgeSelector:
            if (badgeSelectMenu) {
                target.position = badgeSelectMenu->desiredCameraPosition();
                target.lookat = badgeSelectMenu->desiredCameraLookat();
            }
            break;
        case MenuState::VantoHalloween:
            // The event's panel stands in front of the main menu's view.
            target.position = mainMenuCameraPosition();
            target.lookat = mainMenuCameraLookat();
            break;
        case MenuState::HolidayMenu:
            if (holidayMenu) {
                bool portrait = aspectRatio() < 1.0f;
                target.position = holidayMenu->CameraPosition(portrait);
                target.lookat = holidayMenu->CameraLookat(portrait);
            }
            break;
        default:
            // Not built yet: the other menus, whose own views come with them. Until then they keep the run's.
            break;
    }
}

// The settings and their pages travel along the street with the menu view; the credits have a view of their own.
void Game::SettingsCameraTarget(CameraTarget& target) const {
    const Vec3 along{0.0f, 0.0f, m_mainMenuCameraZOffset};
    Vec3 lookat = settingsStuff && settingsStuff->ChildCount() ? settingsStuff->Child(0).LocalPosition() : Vec3(0.0f);
    target.position = settingsCameraPositionOffset * cameraDistanceScale + along;
    target.lookat = lookat + along;
    if (m_settingsSubState == SettingsSubState::Credits) {
        target.position = creditsCameraPositionOffset * cameraDistanceScale + along;
        target.lookat += creditsCameraLookatOffset;
    }
    target.position += settingsTruckOffset();
    target.lookat += settingsTruckOffset();
    target.rotationOffset = settingsCameraRotationOffset;
}

void Game::RunCameraTarget(LagToTransform& lagger, CameraTarget& target) const {
    gameplay::BiPed* biPed = gameplay::BiPed::Instance();
    if (!biPed) {
        if (playerHasDiedThisRound) {
            target.position = mainMenuCameraPosition();
            target.lookat = mainMenuCameraLookat();
        }
        return;
    }
    if (biPed->hasFallenOver() && !biPed->isReversingDeath()) {
        DeathCameraTarget(lagger, target);
        return;
    }
    float power = kPowerBeforeFirstStep;
    if (HasPlayerStartedStepping()) {
        World* world = World::Instance();
        int32_t levels = world ? static_cast<int32_t>(world->incrementalSpeeds.size()) - 1 : 0;
        float o = levels > 0 ? static_cast<float>(m_currentSpeedupIndex) / static_cast<float>(levels) : 0.0f;
        power = o < 0.0f ? kPowerAtFirstSpeed : kPowerAtFirstSpeed + kPowerPerSpeed * std::min(o, 1.0f);
    }
    target.rotationOffset = gameplayRotationOffset;
    if (gameplay::CharacterRigidbody* head = biPed->head()) {
        // The view nods a little with the head, so the wobble of the walk is felt.
        Quat change = glm::inverse(head->initialRotation) * head->Rotation();
        target.rotationOffset = gameplayRotationOffset * math::Slerp(math::Identity(), change, kHeadSwayTurn * power);
        Vec3 wander = head->Position() - (head->initialPosition + biPed->averageFootPos());
        target.lookat += ClampMagnitude(wander, kHeadSwayReach) * power * 0.5f;
    }
    if (biPed->hasStretchedToFar(true)) {
        // The splits are coming: the view turns to the foot that is about to give.
        target.rotationOffset = math::Slerp(target.rotationOffset, math::Identity(), kStretchWeight);
        if (gameplay::Foot* foot = biPed->endangeredFoot())
            target.lookat += (FootCentre(*foot) - target.lookat) * kStretchWeight;
        target.fieldOfView += (deathCamera.fieldOfView - target.fieldOfView) * kStretchZoom;
    }
    lagger.m_drag = std::pow(cameraDrag, 1.0f - 0.66f * power);
    lagger.m_acceleration = cameraAcceleration * std::pow(0.65f, power);
}

void Game::DeathCameraTarget(LagToTransform& lagger, CameraTarget& target) const {
    gameplay::BiPed* biPed = gameplay::BiPed::Instance();
    float sinceDeath = biPed->unscaledTimeSinceDeath();
    if (sinceDeath > deathCamera.zoomOutAtTime) {
        target.position = mainMenuCameraPosition();
        target.lookat = mainMenuCameraLookat();
        lagger.m_drag = deathCamera.dragWhenZoomingOut;
        lagger.m_acceleration = deathCamera.accelerationWhenZoomingOut;
        return;
    }
    target.rotationOffset = gameplayRotationOffset;
    using DeathType = gameplay::BiPed::DeathType;
    DeathType type = biPed->deathType();
    if (type == DeathType::Crack || type == DeathType::Stretch || type == DeathType::Ice ||
        type == DeathType::SkippedSlab) {
        // Close in on the foot that did it.
        target.fieldOfView = deathCamera.fieldOfView;
        if (gameplay::Foot* foot = biPed->footThatCausedDeath()) {
            Vec3 at = foot->solePos();
            target.hasFocus = true;
            target.focus = {at.x, kDeathFocusHeight, at.z};
        }
        lagger.m_drag = deathCamera.dragWhenZoomedIn;
        lagger.m_acceleration = deathCamera.accelerationWhenZoomedOut;
    } else if (type == DeathType::HitByCar) {
        // The view keeps its width and swings towards the dent: the car is the joke, not the feet.
        target.hasFocus = true;
        target.focus = biPed->wasHitByCarAtPoint;
        lagger.m_drag = deathCamera.dragWhenZoomedIn;
        lagger.m_acceleration = deathCamera.accelerationWhenZoomedOut;
    }
    target.focusWeight = kDeathFocusWeight;
    if (target.hasFocus && type != DeathType::Stretch) {
        float fade =
            deathCamera.shakeDoneAtTime > 0.0f ? math::Clamp01(1.0f - sinceDeath / deathCamera.shakeDoneAtTime) : 0.0f;
        target.focus += engine::Random::OnUnitSphere() * deathCamera.shakeSize * fade;
    }
}

bool Game::PauseCamera(Vec3& position, Quat& rotation, float& fieldOfView) const {
    gameplay::BiPed* biPed = gameplay::BiPed::Instance();
    Vec3 at = biPed ? biPed->currentBasePosition() : characterSpawnOffset();
    float a = GetGameplayCameraLookat(at, 0).z, b = GetGameplayCameraPosition(at, 0).z;
    Vec3 look{0.0f, 1.5f, at.z};
    if (biPed && biPed->head()) {
        Vec3 o = pauseMenuHeadCameraLookatOffset;
        look = biPed->headCenter() + Vec3(o.x, o.y, o.z * std::max(aspectRatio(), 1.0f));
    }
    Vec3 o = pauseMenuHeadCameraPositionOffset;
    position = look + Vec3(o.x, o.y, b - a >= 0.0f ? o.z : -o.z);
    rotation = math::LookRotation(look - position);
    fieldOfView = defaultFieldOfView;
    return true;
}

// The ray through the middle of the view meets the plane across the street at the focus; the camera slides so that
// the focus comes part of the way towards the middle.
void Game::PullTowardsFocus(const CameraTarget& target, const Quat& rotation, Vec3& position) {
    if (!target.hasFocus || target.focusWeight <= 0.0f) return;
    const Vec3 normal{-1.0f, 0.0f, 0.0f};
    Vec3 direction = rotation * math::kForward;
    float along = glm::dot(normal, direction);
    if (std::fabs(along) < kParallel) return;
    float distance = glm::dot(normal, target.focus - position) / along;
    if (distance <= 0.0f) return;
    Vec3 hit = position + direction * distance;
    position += (target.focus - hit) * target.focusWeight;
}

void Game::CameraTransformUpdated() {
    UpdatePositionInFrontOfCameraComponents();
    if (!skySphere) return;
    // A look may raise the sky's horizon, to hide what lies below it.
    LightingSettings* lighting = LightingSettings::Instance();
    float raise = lighting ? lighting->currentState().roadHeightOffset : 0.0f;
    Vec3 camera = MainCamera::InstancePos();
    skySphere->SetPosition({camera.x, (1.0f - levelBackAmount()) * roadHeight + 0.0625f + raise, camera.z});
}
