#pragma once

#include <cstdint>
#include <functional>

#include "engine/math/math.h"
#include "engine/scene/component.h"

class FieldOfViewSetter;

/// Moves its object towards a target position, rotation and field of view on a damped spring, in fixed sub-steps
/// of 1/120 s of the game clock, and shows the state between the last two sub-steps. Whatever else moves the
/// object between frames is carried into its state, so it goes on from the new place rather than pulling back.
class LagToTransform final : public engine::Component {
public:
    enum class Mode : int32_t { PositionAndRotation = 0, PositionOnly = 1, PositionAndLookAt = 2 };

    /// Supplies the target: it sets the position and may change the rotation, the field of view and the instant
    /// flag, and the follower's drag, acceleration and snapping.
    using DesiredTransformsCallback = std::function<void(LagToTransform& lagger, engine::Vec3& position,
                                                         engine::Quat& rotation, float& fieldOfView, bool& instant)>;
    using OnTransformUpdatedEvent = std::function<void()>;

    static void Describe(engine::Type<LagToTransform>& type);

    /// One frame of `timePassed` unscaled seconds.
    void UpdateInternal(float timePassed);
    /// Lands on the target at once.
    void InstantUpdate();
    void ClearVelocities();
    const engine::Vec3& currPosition() const { return m_currPosition; }

    OnTransformUpdatedEvent onTransformChanged;
    DesiredTransformsCallback callback;
    Mode mode = Mode::PositionAndRotation;
    float desiredFieldOfView = 50.0f;  ///< Horizontal degrees, without a callback.
    engine::Ref<engine::SceneObject> DesiredTransform;
    engine::Ref<engine::SceneObject> DesiredLookAt;
    engine::Vec3 LookAtOffset{0.0f};
    engine::Quat RotationOffset = engine::math::Identity();
    float muteRotation = 0.0f;  ///< 0..1: how far the target rotation is pulled towards none.
    float m_drag = 0.9f;        ///< Of the speed kept each 1/60 s.
    float m_acceleration = 1.0f;
    int32_t setToFinalForNextNFrames = 10;  ///< Coming sub-steps that snap onto the target.

private:
    void OnStart() override;
    void OnFrame() override;

    void Target(engine::Vec3& position, engine::Quat& rotation, float& fieldOfView, bool& instant);
    void SubStep(const engine::Vec3& position, const engine::Quat& rotation, float fieldOfView);
    void Snap(const engine::Vec3& position, const engine::Quat& rotation, float fieldOfView);
    void Place();

    engine::Ref<FieldOfViewSetter> fieldOfViewSetter;
    engine::Vec3 m_positionVel{0.0f};
    engine::Vec3 m_angularVelocity{0.0f};  ///< Axis times degrees a sub-step, in the current rotation's frame.
    float m_fieldOfViewVelocity = 0.0f;
    engine::Vec3 m_prevPosition{0.0f}, m_currPosition{0.0f};
    engine::Quat m_prevRotation = engine::math::Identity(), m_currRotation = engine::math::Identity();
    float m_prevFieldOfView = 50.0f, m_currFieldOfView = 50.0f;
    engine::Vec3 m_lastSetPosition{0.0f};
    engine::Quat m_lastSetRotation = engine::math::Identity();
    float frameProgress = 0.0f;  ///< Sub-steps due and not yet taken.
};
