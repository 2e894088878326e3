/*
 * Steps a damped spring for position, rotation and horizontal field of view and writes a blended
 * state to the owner. `OnFrame` passes the unscaled frame time to `UpdateInternal`, which turns it
 * into due sub-steps, asks `Target` for a goal at each and runs `SubStep` or `Snap`.
 * `frameProgress` ties them together: its whole units are sub-steps to run, its remainder the
 * blend weight in `Place`. `Place` has to come last, since it stores the pose that the next call
 * compares with the owner's to find outside movement.
 */
#include "presentation/camera/lag_to_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"
#include "engine/scene/scene_object.h"
#include "game/game.h"
#include "presentation/camera/main_camera.h"

namespace {

using engine::Quat;
using engine::Vec3;
namespace math = engine::math;

constexpr float kSubStep = 1.0f / 120.0f;
// In seconds: 0.0625 * 120 gives at most 7.5 sub-steps at normal speed. The time scale multiplies
// after the cap, so at double speed it is 15.
constexpr float kLongestFrame = 0.0625f;  // A stalled frame adds no more than this many sub-steps' worth.
constexpr float kSpringShare = 0.5f;

/// The turn from `from` to `to` the short way, as an axis times degrees; zero when there is none to be had.
Vec3 ShortTurn(const Quat& from, const Quat& to) {
    // The turn is expressed in the frame of `from`, which is why `SubStep` applies it by
    // multiplying on the right.
    Quat d = glm::inverse(from) * to;
    if (!math::IsFinite(d)) return Vec3(0.0f);
    // Rounding can push w slightly past 1, where `acos` would give NaN.
    float w = math::Clamp(d.w, -1.0f, 1.0f);
    float angle = 2.0f * std::acos(w) * math::kRadToDeg;
    Vec3 axis(d.x, d.y, d.z);
    float length = glm::length(axis);
    if (!(length > 0.0f) || !std::isfinite(length)) return Vec3(0.0f);
    axis /= length;
    // A quaternion and its negative are the same rotation, so 350 degrees about an axis becomes 10
    // degrees about the opposite one.
    if (angle > 180.0f) {
        angle = 360.0f - angle;
        axis = -axis;
    }
    return axis * angle;
}

}  // namespace

void LagToTransform::Describe(engine::Type<LagToTransform>& type) {
    type.Field("mode", &LagToTransform::mode)
        .Field("desiredFieldOfView", &LagToTransform::desiredFieldOfView)
        .Field("DesiredTransform", &LagToTransform::DesiredTransform)
        .Field("DesiredLookAt", &LagToTransform::DesiredLookAt)
        .Field("LookAtOffset", &LagToTransform::LookAtOffset)
        .Field("RotationOffset", &LagToTransform::RotationOffset)
        .Field("muteRotation", &LagToTransform::muteRotation)
        .Field("m_drag", &LagToTransform::m_drag)
        .Field("m_acceleration", &LagToTransform::m_acceleration)
        .Field("setToFinalForNextNFrames", &LagToTransform::setToFinalForNextNFrames);
}

void LagToTransform::OnStart() {
    fieldOfViewSetter = GetComponent<FieldOfViewSetter>();
    // Has to precede `ClearVelocities`, which copies the desired angle into the spring's state.
    if (fieldOfViewSetter) desiredFieldOfView = fieldOfViewSetter->desiredXFieldOfView;
    frameProgress = 0.0f;
    ClearVelocities();
}

void LagToTransform::OnFrame() { UpdateInternal(Game::unscaledDeltaTime()); }

// Besides stopping the spring, this restarts it from the owner's present pose, so the next update
// sees no outside movement. Pending snaps in `setToFinalForNextNFrames` are kept.
void LagToTransform::ClearVelocities() {
    m_positionVel = Vec3(0.0f);
    m_angularVelocity = Vec3(0.0f);
    m_fieldOfViewVelocity = 0.0f;
    frameProgress = 0.0f;
    m_prevPosition = m_currPosition = m_lastSetPosition = Owner().Position();
    m_prevRotation = m_currRotation = m_lastSetRotation = Owner().Rotation();
    m_prevFieldOfView = m_currFieldOfView = desiredFieldOfView;
}

// One whole unit of progress makes the loop run once without any time passing, and the extra count
// makes that sub-step a snap. The snap uses the count up again, so snaps already pending stay as
// they were.
void LagToTransform::InstantUpdate() {
    frameProgress = 1.0f;
    ++setToFinalForNextNFrames;
    UpdateInternal(0.0f);
}

void LagToTransform::UpdateInternal(float timePassed) {
    Game* game = Game::Instance();
    float speed = game ? game->gameplayTimeScale() : 1.0f;
    frameProgress += std::min(timePassed, kLongestFrame) / kSubStep * speed;
    // Someone else moved or turned the object since the last frame: the whole state goes with it.
    Vec3 moved = Owner().Position() - m_lastSetPosition;
    // The outside turn in the object's own frame. Both stored rotations take it on the right, so
    // the blend between them is carried along; the velocities are left alone.
    Quat turned = glm::inverse(m_lastSetRotation) * Owner().Rotation();
    m_prevPosition += moved;
    m_currPosition += moved;
    m_prevRotation = m_prevRotation * turned;
    m_currRotation = m_currRotation * turned;
    // A 1/60 s frame at normal speed adds two sub-steps. With 1.5 due, one is run and `Place`
    // shows the state halfway between the last two.
    while (frameProgress >= 1.0f) {
        m_prevPosition = m_currPosition;
        m_prevRotation = m_currRotation;
        m_prevFieldOfView = m_currFieldOfView;
        frameProgress -= 1.0f;
        Vec3 position{0.0f};
        Quat rotation = Owner().Rotation();
        float fieldOfView = desiredFieldOfView;
        bool instant = false;
        Target(position, rotation, fieldOfView, instant);
        // Counted in sub-steps, but a snap ends the loop, so one call uses up at most one count. A
        // frame too short to complete a sub-step uses none.
        if (setToFinalForNextNFrames > 0) {
            --setToFinalForNextNFrames;
            instant = true;
        }
        // A target that is not finite is replaced by the state just copied above, so the follower
        // holds its place for this sub-step.
        if (!math::IsFinite(position)) position = m_prevPosition;
        if (!math::IsFinite(rotation)) rotation = m_prevRotation;
        if (instant || !math::IsFinite(m_prevPosition) || !math::IsFinite(m_prevRotation)) {
            // The rest of this frame's sub-steps would only repeat the snap.
            Snap(position, rotation, fieldOfView);
            break;
        }
        SubStep(position, rotation, fieldOfView);
    }
    Place();
}

// A callback takes over entirely: the mode, `muteRotation` and `RotationOffset` are then not
// applied. Without one and without `DesiredTransform`, the position stays at the zero the caller
// passed in.
void LagToTransform::Target(Vec3& position, Quat& rotation, float& fieldOfView, bool& instant) {
    if (callback) {
        callback(*this, position, rotation, fieldOfView, instant);
        return;
    }
    if (DesiredTransform) position = DesiredTransform->Position();
    if (mode == Mode::PositionAndLookAt && DesiredLookAt)
        rotation = math::LookRotation(DesiredLookAt->Position() + LookAtOffset - position);
    else if (mode == Mode::PositionAndRotation && DesiredTransform)
        rotation = DesiredTransform->Rotation();
    else
        rotation = math::Identity();
    // Muting comes before the offset: at 1 the target's rotation is gone and `RotationOffset`
    // alone remains.
    rotation = RotationOffset * math::Slerp(rotation, math::Identity(), muteRotation);
}

void LagToTransform::Snap(const Vec3& position, const Quat& rotation, float fieldOfView) {
    m_prevPosition = m_currPosition = position;
    m_prevRotation = m_currRotation = rotation;
    m_prevFieldOfView = m_currFieldOfView = fieldOfView;
    m_positionVel = m_angularVelocity = Vec3(0.0f);
    m_fieldOfViewVelocity = 0.0f;
    frameProgress = 0.0f;
}

// Two sub-steps damp by the drag once: each keeps its square root.
void LagToTransform::SubStep(const Vec3& position, const Quat& rotation, float fieldOfView) {
    // With a drag of 0.9 each sub-step keeps about 0.949, and two keep 0.9. The drag must not be
    // negative, or the root is NaN.
    float keep = std::sqrt(m_drag);
    float k = m_acceleration * kSpringShare;
    // Velocities are distances per sub-step, so they are added below without a time factor. A gap
    // of 12 units at acceleration 1 and drag 0.9 adds 12 / 120 * 0.5 = 0.05, of which about 0.047
    // is kept.
    m_positionVel = (m_positionVel + (position - m_currPosition) * kSubStep * k) * keep;
    m_currPosition += m_positionVel;
    m_angularVelocity = (m_angularVelocity + ShortTurn(m_currRotation, rotation) * kSubStep * k) * keep;
    float turn = glm::length(m_angularVelocity);
    // The length is the angle in degrees and the direction is the axis; at zero there is no axis
    // to divide out.
    if (turn > 0.0f) m_currRotation = m_currRotation * math::AngleAxis(turn, m_angularVelocity / turn);
    m_fieldOfViewVelocity = (m_fieldOfViewVelocity + (fieldOfView - m_currFieldOfView) * kSubStep * k) * keep;
    m_currFieldOfView += m_fieldOfViewVelocity;
    // The next sub-step copies this position into `m_prevPosition`, and the check in
    // `UpdateInternal` then snaps to the target.
    if (!math::IsFinite(m_currPosition)) engine::Log::Warning("This is weird: the camera follower lost its place");
}

void LagToTransform::Place() {
    float t = math::Clamp01(frameProgress);
    Owner().SetPositionAndRotation(math::Lerp(m_prevPosition, m_currPosition, t),
                                   math::Slerp(m_prevRotation, m_currRotation, t));
    // Read back before `onTransformChanged` runs, so a listener that moves the object is treated
    // as outside movement in the next update.
    m_lastSetPosition = Owner().Position();
    m_lastSetRotation = Owner().Rotation();
    if (fieldOfViewSetter) {
        fieldOfViewSetter->desiredXFieldOfView = math::LerpUnclamped(m_prevFieldOfView, m_currFieldOfView, t);
        fieldOfViewSetter->UpdateFeildOfView();
    }
    if (onTransformChanged) onTransformChanged();
}
