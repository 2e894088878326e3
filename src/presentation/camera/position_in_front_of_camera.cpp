/*
 * Places objects relative to a camera view and, on request, turns them to face away from it.
 * Enabled components enter a shared list, and `UpdateAll` walks that list so that every one
 * follows the camera. For each, `UpdateTransform` asks `GetCameraStateForType` for the view's
 * position, rotation and field of view, then has `GetPositionInFrontOfCamera` turn the offset into
 * a world point. The rotation comes last, because it is computed from the new position. The static
 * helpers depend on the main camera for the aspect, whichever view is asked for.
 */
#include "presentation/camera/position_in_front_of_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene_object.h"
#include "game/game.h"

namespace {

// Below this x component a ray counts as parallel to a plane of constant x, and dividing by it
// would throw the point far away.
constexpr float kParallel = 1e-6f;

// The list is a function-local static, so it is built on first use, whichever component is enabled
// first.
std::vector<engine::Ref<PositionInFrontOfCamera>>& Placed() {
    static std::vector<engine::Ref<PositionInFrontOfCamera>> list;
    return list;
}

CameraState LookingAt(const engine::Vec3& position, const engine::Vec3& lookAt, float fov) {
    CameraState s;
    s.pos = position;
    s.rot = engine::math::LookRotation(lookAt - position);
    s.fov = fov;
    return s;
}

float CameraAspect() {
    engine::Camera* camera = MainCamera::Instance();
    return camera ? camera->Aspect() : 1.0f;
}

}  // namespace

void PositionInFrontOfCamera::Describe(engine::Type<PositionInFrontOfCamera>& type) {
    type.Field("cameraType", &PositionInFrontOfCamera::cameraType)
        .Field("offsetFromCamera", &PositionInFrontOfCamera::offsetFromCamera)
        .Field("useWorldPosForX", &PositionInFrontOfCamera::useWorldPosForX)
        .Field("useWorldPosForY", &PositionInFrontOfCamera::useWorldPosForY)
        .Field("scaleWithAspect", &PositionInFrontOfCamera::scaleWithAspect)
        .Field("lookAtCameraAmount", &PositionInFrontOfCamera::lookAtCameraAmount);
}

// The search keeps an object from being listed twice. Placing it at once means it doesn't wait for
// the next `UpdateAll` to stand in the right spot.
void PositionInFrontOfCamera::OnEnable() {
    auto& list = Placed();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.emplace_back(this);
    UpdateTransform();
}

void PositionInFrontOfCamera::OnDisable() {
    auto& list = Placed();
    // Entries whose object is gone are dropped in the same pass, so the list doesn't gather dead
    // references.
    list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& r) { return !r || r == this; }), list.end());
}

void PositionInFrontOfCamera::UpdateAll() {
    // The loop runs over the live list, so nothing reached from `UpdateTransform` may enable or
    // disable one of these components: that would change the vector during the walk.
    for (const auto& ref : Placed())
        if (PositionInFrontOfCamera* p = ref.Get()) p->UpdateTransform();
}

// Views that belong to screens not built yet answer the main camera's own state, as any unknown view does.
CameraState PositionInFrontOfCamera::GetCameraStateForType(CameraType type) {
    // The order of the cases matters: Menu is answered before the `screenView` hook is asked, the
    // hook goes ahead of the startup view, and whatever is left falls through to the main camera.
    Game* game = Game::Instance();
    if (game && type == CameraType::Menu)
        return LookingAt(game->mainMenuCameraPosition(), game->mainMenuCameraLookat(), game->defaultFieldOfView);
    engine::Vec3 position{0.0f}, lookAt{0.0f};
    if (game && screenView && screenView(type, position, lookAt))
        return LookingAt(position, lookAt, game->defaultFieldOfView);
    if (game && type == CameraType::StartupCamera) {
        CameraState s;
        s.pos = game->startupCameraPosition;
        s.rot = game->startupCameraRotation();
        s.fov = game->defaultFieldOfView;
        return s;
    }
    CameraState s;
    s.pos = MainCamera::InstancePos();
    s.rot = MainCamera::InstanceRot();
    engine::Camera* camera = MainCamera::Instance();
    // The field of view comes from the main camera, else from the game's default, else it is 60
    // degrees.
    s.fov = camera ? camera->FieldOfView() : (game ? game->defaultFieldOfView : 60.0f);
    return s;
}

// The long side's fractions are squeezed around 0.5 by a margin m at each end. With an aspect of
// 2, m is 0.25, so 0 becomes 0.25, 1 becomes 0.75 and 0.5 stays. An aspect of 0.5 does the same to
// y, if `portraitToo` is set.
engine::Vec2 PositionInFrontOfCamera::ConfineToSquare(engine::Vec2 f, float aspect, bool portraitToo) {
    if (aspect > 1.0f) {
        float m = (aspect - 1.0f) * 0.5f / aspect;
        f.x = m + f.x * (1.0f - 2.0f * m);
    } else if (portraitToo && aspect > 0.0f) {
        float inverse = 1.0f / aspect;
        float m = (inverse - 1.0f) * 0.5f / inverse;
        f.y = m + f.y * (1.0f - 2.0f * m);
    }
    return f;
}

// Turns the offset into a screen fraction, maps that into the safe area and turns it back. With a
// 90 degree view, an aspect of 0.5 and offset (0, 1, 2), y stretches to 2 and lands at fraction 1,
// the top edge. A safe area from 0 to 0.9 makes that 0.9, which is 1.6 in the view and 0.8 once
// the stretch is undone.
engine::Vec3 PositionInFrontOfCamera::IntoSafeArea(const engine::Vec3& offset) {
    const engine::ScreenArea area = engine::Graphics::SafeArea();
    engine::Camera* camera = MainCamera::Instance();
    // The depth is a divisor below, so an offset at or behind the camera comes back unchanged, as
    // it does without a camera or with a default area.
    if (area == engine::ScreenArea{} || !camera || !(offset.z > 0.0f)) return offset;
    const float aspect = CameraAspect();
    // Half the view's height one unit in front of the camera, and its width.
    const float halfHeight = std::tan(camera->FieldOfView() * 0.5f * engine::math::kDegToRad);
    const float halfWidth = halfHeight * aspect;
    // The same stretch as GetPositionInFrontOfCamera gives the offset, undone at the end.
    engine::Vec2 local =
        aspect > 1.0f ? engine::Vec2(offset.x * aspect, offset.y) : engine::Vec2(offset.x, offset.y / aspect);
    engine::Vec2 f{0.5f + local.x / (2.0f * halfWidth * offset.z), 0.5f + local.y / (2.0f * halfHeight * offset.z)};
    f = {area.x + f.x * area.width, area.y + f.y * area.height};
    local = {(f.x - 0.5f) * 2.0f * halfWidth * offset.z, (f.y - 0.5f) * 2.0f * halfHeight * offset.z};
    return aspect > 1.0f ? engine::Vec3(local.x / aspect, local.y, offset.z)
                         : engine::Vec3(local.x, local.y * aspect, offset.z);
}

engine::Vec3 PositionInFrontOfCamera::GetPositionInFrontOfCamera(const CameraState& state, const engine::Vec3& offset,
                                                                 bool useWorldPosForX, bool useWorldPosForY,
                                                                 bool scaleWithAspect) {
    if (!MainCamera::Instance()) return engine::Vec3(0.0f);
    const float aspect = CameraAspect();
    // A zero-length quaternion holds no rotation, so the identity stands in for it.
    const engine::Quat rot = glm::length(state.rot) > 0.0f ? state.rot : engine::math::Identity();
    // Here offset.x is a world x coordinate, and the result is where a ray through the screen
    // point meets that plane. The horizontal fraction comes from offset.z and the vertical one
    // from offset.y, so -1, 0 and 1 give 0, 0.5 and 1.
    if (useWorldPosForX) {
        engine::Vec2 f{std::clamp((offset.z + 1.0f) * 0.5f, 0.0f, 1.0f),
                       std::clamp((offset.y + 1.0f) * 0.5f, 0.0f, 1.0f)};
        if (!scaleWithAspect) f = ConfineToSquare(f, aspect, !useWorldPosForY);
        float vertical = FieldOfViewSetter::GetCorrectFovForXFov(state.fov) * engine::math::kDegToRad;
        float t = std::tan(vertical * 0.5f);
        engine::Vec3 dir =
            rot * glm::normalize(engine::Vec3((2.0f * f.x - 1.0f) * t * aspect, (2.0f * f.y - 1.0f) * t, 1.0f));
        if (offset.x > state.pos.x) dir = -dir;
        if (std::fabs(dir.x) < kParallel) return state.pos;
        // From x = 10 to a plane at x = 4 with dir.x = -0.6, the distance is 10. A plane that
        // isn't ahead along the ray gives the view's own position.
        float distance = (offset.x - state.pos.x) / dir.x;
        return distance > 0.0f ? state.pos + dir * distance : state.pos;
    }
    // The longer side's offset is stretched: an aspect of 2 turns x = 1 into 2, and an aspect of
    // 0.5 turns y = 1 into 2.
    engine::Vec3 local = aspect > 1.0f ? engine::Vec3(offset.x * aspect, offset.y, offset.z)
                                       : engine::Vec3(offset.x, offset.y / aspect, offset.z);
    return state.pos + rot * local;
}

void PositionInFrontOfCamera::UpdateTransform() {
    engine::SceneObject& object = Owner();
    // The rotation is taken once, before the first turn, and kept through later disabling and
    // enabling. Reading it again would take an already turned rotation as the base, and the turns
    // would add up.
    if (!started) {
        startingRotation = object.Rotation();
        started = true;
    }
    CameraState state = GetCameraStateForType(cameraType);
    object.SetPosition(
        GetPositionInFrontOfCamera(state, offsetFromCamera, useWorldPosForX, useWorldPosForY, scaleWithAspect));
    if (lookAtCameraAmount > 0.0f) lookAtCameraAmountHasEverBeenAboveZero = true;
    // An object that was never asked to turn keeps whatever rotation others give it. Once it has
    // turned, an amount of 0 still goes on to the blend, which brings the starting rotation back.
    if (lookAtCameraAmount == 0.0f && !lookAtCameraAmountHasEverBeenAboveZero) return;
    engine::Quat rot = glm::length(state.rot) > 0.0f ? state.rot : engine::math::Identity();
    engine::Quat facing = engine::math::LookRotation(object.Position() - state.pos, rot * engine::math::kUp);
    object.SetRotation(engine::math::Slerp(startingRotation, facing, lookAtCameraAmount));
}
