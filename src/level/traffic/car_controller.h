#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace engine {
class RigidBody;
class SceneObject;
class WheelCollider;
}  // namespace engine
class WheelEffects;

/// The driving model of a traffic car: turns steering, throttle and brake inputs into wheel steer angles and
/// torques, caps the speed, presses the car onto the road and rights it, shifts gears for the engine sound and
/// shows tyre smoke. The driver (`Car`) calls `Move` once a physics step.
class CarController final : public engine::Component {
public:
    enum class CarDriveType : int32_t { FrontWheelDrive = 0, RearWheelDrive = 1, FourWheelDrive = 2 };
    enum class SpeedType : int32_t { MPH = 0, KPH = 1 };

    static constexpr int32_t NoOfGears = 5;
    static constexpr float kMetresPerSecondToMph = 2.2369363f;
    static constexpr float kMetresPerSecondToKph = 3.6f;

    static void Describe(engine::Type<CarController>& type);

    /// `steering` -1..1 (right positive); `accel` 0..1; a negative `footbrake` brakes, or reverses when slow.
    void Move(float steering, float accel, float footbrake, float handbrake);
    /// Back to first gear with the brakes on, as a car is taken from its pool.
    void ResetCar();

    /// The midpoint of the front wheels in the world: the point the driver steers by.
    engine::Vec3 FrontAxisCenter() const;
    /// The body's velocity along the ground, metres per second.
    engine::Vec3 LateralVelocity() const;
    /// Along the ground, in miles per hour.
    float CurrentSpeed() const;
    float MaxSpeed() const { return m_Topspeed; }
    void SetMaxSpeed(float value) { m_Topspeed = value; }
    float CurrentSteerAngle() const { return m_SteerAngle; }
    int32_t CurrentGear() const { return m_GearNum; }
    float CurrentTorque() const { return m_CurrentTorque; }

    CarDriveType m_CarDriveType = CarDriveType::FourWheelDrive;
    std::vector<engine::Ref<engine::WheelCollider>> m_WheelColliders;  ///< 0 and 1 at the front.
    std::vector<engine::Ref<engine::SceneObject>> m_WheelMeshes;
    std::vector<engine::Ref<WheelEffects>> m_WheelEffects;  ///< May be shorter than four.
    engine::Vec3 m_CentreOfMassOffset{0.0f};
    float m_MaximumSteerAngle = 25.0f;  ///< Degrees.
    float m_TractionControl = 1.0f;     ///< 0..1.
    float m_FullTorqueOverAllWheels = 2500.0f;
    float m_ReverseTorque = 500.0f;
    float m_MaxHandbrakeTorque = 1e8f;
    float m_Downforce = 100.0f;
    SpeedType m_SpeedType = SpeedType::MPH;
    float m_Topspeed = 200.0f;
    float m_RevRangeBoundary = 1.0f;
    float m_SlipLimit = 0.3f;
    float m_BrakeTorque = 20000.0f;

    float BrakeInput = 0.0f;
    float AccelInput = 0.0f;
    float Revs = 0.0f;

private:
    void OnStart() override;
    engine::RigidBody* Body() const;
    engine::WheelCollider* Wheel(size_t i) const {
        return i < m_WheelColliders.size() ? m_WheelColliders[i].Get() : nullptr;
    }
    engine::SceneObject* WheelMesh(size_t i) const {
        return i < m_WheelMeshes.size() ? m_WheelMeshes[i].Get() : nullptr;
    }
    void ApplyDrive(float accel, float footbrake);
    void CapSpeed();
    void CalculateGearFactor();
    void CalculateRevs();
    void GearChanging();
    void AddDownForce();
    void CheckForWheelSpin();
    void TractionControl();
    void AdjustTorque(float forwardSlip);
    float SpeedFactor() const;

    float m_SteerAngle = 0.0f;
    int32_t m_GearNum = 0;
    float m_GearFactor = 0.0f;
    float m_CurrentTorque = 0.0f;
    mutable engine::Ref<engine::RigidBody> m_Rigidbody;
};

/// Tyre smoke, a skid trail and a skid sound for one wheel.
class WheelEffects final : public engine::Component {
public:
    static void Describe(engine::Type<WheelEffects>& type);

    void EmitTyreSmoke();
    void PlayAudio();
    void StopAudio();
    void EndSkidTrail();
    bool PlayingAudio() const { return playingAudio; }
    bool Skidding() const { return skidding; }

private:
    bool playingAudio = false;
    bool skidding = false;
};

/// The engine's note: its pitch follows the revs and its loudness the throttle.
class CarEngineSound final : public engine::Component {
public:
    static void Describe(engine::Type<CarEngineSound>& type);

    float lowPitch = 0.8f;
    float highPitch = 1.9f;
    float idleVolume = 0.35f;

private:
    void OnFrame() override;
};
