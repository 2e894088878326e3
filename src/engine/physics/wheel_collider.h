#pragma once

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine {

class RigidBody;

/// What a wheel stands on this step.
struct WheelHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float force = 0.0f;         ///< Newtons the suspension pushes with.
    float forwardSlip = 0.0f;   ///< Drive or brake asked beyond the tyre's grip, as a share of that grip.
    float sidewaysSlip = 0.0f;  ///< Sideways speed of the tyre over the ground, as a share of its whole speed.
};

/// A wheel on a spring, for vehicles: a ray cast down the body's up axis from the object's place finds the ground,
/// the spring and damper hold the body up, and the tyre pushes the body along and against sliding, within a circle
/// of grip. The wheel drives and brakes the body it belongs to (the nearest `RigidBody` above it); it is not a shape
/// and touches nothing itself. The ray ignores the body's own layer. Units are metres, newtons, seconds, degrees.
class WheelCollider final : public Component {
public:
    static void Describe(Type<WheelCollider>& type);

    float radius = 0.3f;
    float suspensionDistance = 0.2f;   ///< Travel below the object's place.
    float spring = 35000.0f;           ///< Newtons per metre of compression.
    float damper = 4500.0f;            ///< Newtons per metre per second.
    float grip = 1.0f;                 ///< Friction coefficient of the tyre.
    float rollingResistance = 0.015f;  ///< Share of the load that holds a rolling wheel back.

    float motorTorque = 0.0f;  ///< Newton-metres; negative drives backwards.
    float brakeTorque = 0.0f;  ///< Newton-metres; any sign.
    float steerAngle = 0.0f;   ///< Degrees about the body's up; positive turns right.

    bool IsGrounded() const { return grounded; }
    /// False when the wheel stands on nothing.
    bool GetGroundHit(WheelHit& hit) const;
    /// Where the visible wheel is: down the spring, turned by the steering and its spin.
    void GetWorldPose(Vec3& position, Quat& rotation) const;
    /// Revolutions per minute.
    float Rpm() const { return spinSpeed * 60.0f / 360.0f; }

private:
    void OnEnable() override;
    void OnPhysicsStep() override;
    RigidBody* Body();
    void ApplyTyre(RigidBody& body, const Vec3& up, float load, float dt);

    Ref<RigidBody> body;
    bool grounded = false;
    WheelHit lastHit;
    float compression = 0.0f;  ///< Metres.
    float spinAngle = 0.0f;    ///< Degrees.
    float spinSpeed = 0.0f;    ///< Degrees per second.
};

}  // namespace engine
