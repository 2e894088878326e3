/*
 * Drives a car's wheels from steering, throttle and brake inputs and derives the gear, revs, tyre
 * effects and engine sound from the result. Move runs the whole chain once per call, and its order
 * matters because later steps overwrite or read what earlier ones set. The motor torque carries
 * over between calls: ApplyDrive spends it, then TractionControl adjusts it from wheel slip for
 * the next call. The engine sound runs separately each frame and only reads the revs and throttle
 * that the last Move left behind.
 */
#include "level/traffic/car_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/audio_source.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "level/obstacles/obstacle_effect.h"

namespace {
constexpr float kBrakeAboveMph = 5.0f;        // Faster than this a foot-brake input brakes; slower, it reverses.
constexpr float kBrakeWithinDegrees = 50.0f;  // ...and only while the car rolls roughly the way it points.
constexpr float kRightingTorque = 2000.0f;
constexpr float kTractionStep = 10.0f;  // Newton-metres a slipping wheel takes off the torque each step.
// Share of the remaining gap closed per second: a 0.02 s step closes 0.1 of it.
constexpr float kGearSmoothing = 5.0f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Equal bounds give 0 instead of a division by zero.
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
// Rises fast, then flattens towards 1: 0.5 gives 0.75.
float CurveFactor(float factor) { return 1.0f - (1.0f - factor) * (1.0f - factor); }

// In degrees. A vector of no length gives 0, and the clamp keeps rounding from pushing the cosine
// outside the range acos accepts.
float AngleBetween(const engine::Vec3& a, const engine::Vec3& b) {
    float d = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (d < 1e-15f) return 0.0f;
    return std::acos(std::clamp(glm::dot(a, b) / d, -1.0f, 1.0f)) * 57.2957795f;
}
}  // namespace

// Order in the wheel lists carries meaning: wheels 0 and 1 steer, 2 and 3 take the hand brake, and
// the mesh and effects at an index belong to the wheel at that index.
void CarController::Describe(engine::Type<CarController>& type) {
    type.Field("m_CarDriveType", &CarController::m_CarDriveType)
        .Field("m_WheelColliders", &CarController::m_WheelColliders)
        .Field("m_WheelMeshes", &CarController::m_WheelMeshes)
        .Field("m_WheelEffects", &CarController::m_WheelEffects)
        .Field("m_CentreOfMassOffset", &CarController::m_CentreOfMassOffset)
        .Field("m_MaximumSteerAngle", &CarController::m_MaximumSteerAngle)
        .Field("m_TractionControl", &CarController::m_TractionControl)
        .Field("m_FullTorqueOverAllWheels", &CarController::m_FullTorqueOverAllWheels)
        .Field("m_ReverseTorque", &CarController::m_ReverseTorque)
        .Field("m_Downforce", &CarController::m_Downforce)
        .Field("m_SpeedType", &CarController::m_SpeedType)
        .Field("m_Topspeed", &CarController::m_Topspeed)
        .Field("m_RevRangeBoundary", &CarController::m_RevRangeBoundary)
        .Field("m_SlipLimit", &CarController::m_SlipLimit)
        .Field("m_BrakeTorque", &CarController::m_BrakeTorque);
}

void CarController::OnStart() {
    // A hand-brake input of 1 locks the rear wheels outright.
    m_MaxHandbrakeTorque = std::numeric_limits<float>::max();
    if (engine::RigidBody* body = Body()) body->SetCenterOfMass(m_CentreOfMassOffset);
    // Full traction control (1) starts from no torque and builds it up while the wheels grip; 0
    // starts at full torque, and AdjustTorque then never changes it.
    m_CurrentTorque = m_FullTorqueOverAllWheels - m_TractionControl * m_FullTorqueOverAllWheels;
}

// Fetched on first need, so callers need not wait for OnStart. May return nullptr, which each
// caller checks.
engine::RigidBody* CarController::Body() const {
    if (!m_Rigidbody) m_Rigidbody = GetComponent<engine::RigidBody>();
    return m_Rigidbody.Get();
}

// Car calls this whenever it is enabled, so a reused car does not keep its old gear, torque or
// steering. The brakes set here hold until the next Move, where ApplyDrive rewrites them on every
// wheel.
void CarController::ResetCar() {
    m_GearNum = 0;
    m_CurrentTorque = m_FullTorqueOverAllWheels - m_TractionControl * m_FullTorqueOverAllWheels;
    for (const auto& wheel : m_WheelColliders) {
        if (!wheel) continue;
        wheel->motorTorque = 0.0f;
        wheel->brakeTorque = m_MaxHandbrakeTorque;
        wheel->steerAngle = 0.0f;
    }
}

// The point Car steers by. Without both front wheels it falls back to the object's own position.
engine::Vec3 CarController::FrontAxisCenter() const {
    if (!Wheel(0) || !Wheel(1)) return Owner().Position();
    return (Wheel(0)->Owner().Position() + Wheel(1)->Owner().Position()) * 0.5f;
}

// Horizontal velocity, forward motion included; dropping y keeps falling or bobbing from counting
// as speed.
engine::Vec3 CarController::LateralVelocity() const {
    engine::RigidBody* body = Body();
    if (!body) return engine::Vec3(0.0f);
    engine::Vec3 v = body->Velocity();
    v.y = 0.0f;
    return v;
}

float CarController::CurrentSpeed() const { return glm::length(LateralVelocity()) * kMetresPerSecondToMph; }

// One signed value may be passed as both accel and footbrake, as Car does: 0.4 becomes throttle
// 0.4 and brake 0, while -0.4 becomes throttle 0 and brake 0.4.
void CarController::Move(float steering, float accel, float footbrake, float handbrake) {
    steering = std::clamp(steering, -1.0f, 1.0f);
    AccelInput = accel = Clamp01(accel);
    BrakeInput = footbrake = -1.0f * std::clamp(footbrake, -1.0f, 0.0f);
    handbrake = Clamp01(handbrake);

    m_SteerAngle = steering * m_MaximumSteerAngle;
    for (size_t i = 0; i < 2; ++i)
        if (Wheel(i)) Wheel(i)->steerAngle = m_SteerAngle;

    ApplyDrive(accel, footbrake);
    CapSpeed();
    // Must follow ApplyDrive, which writes the brake torque of every wheel and would release the
    // rear ones again.
    if (handbrake > 0.0f)
        for (size_t i = 2; i < 4; ++i)
            if (Wheel(i)) Wheel(i)->brakeTorque = handbrake * m_MaxHandbrakeTorque;

    for (size_t i = 0; i < 4; ++i) {
        if (!Wheel(i) || !WheelMesh(i)) continue;
        engine::Vec3 position;
        engine::Quat rotation;
        Wheel(i)->GetWorldPose(position, rotation);
        WheelMesh(i)->SetPositionAndRotation(position, rotation);
    }
    // Revs are worked out in the current gear before any shift, so a gear change shows in them
    // from the next call.
    CalculateRevs();
    GearChanging();
    AddDownForce();
    CheckForWheelSpin();
    TractionControl();
}

// Splits the torque evenly over the driven wheels: 1000 gives 250 each with four driven, 500 each
// with two.
void CarController::ApplyDrive(float accel, float footbrake) {
    auto drive = [&](size_t from, size_t to, float share) {
        for (size_t i = from; i < to; ++i)
            if (Wheel(i)) Wheel(i)->motorTorque = accel * m_CurrentTorque / share;
    };
    switch (m_CarDriveType) {
        case CarDriveType::FourWheelDrive: drive(0, 4, 4.0f); break;
        case CarDriveType::FrontWheelDrive: drive(0, 2, 2.0f); break;
        case CarDriveType::RearWheelDrive: drive(2, 4, 2.0f); break;
    }
    engine::RigidBody* body = Body();
    bool rollingForward = body && CurrentSpeed() > kBrakeAboveMph &&
                          AngleBetween(Owner().Forward(), body->Velocity()) < kBrakeWithinDegrees;
    for (const auto& wheel : m_WheelColliders) {
        if (!wheel) continue;
        if (rollingForward) {
            wheel->brakeTorque = m_BrakeTorque * footbrake;
        } else if (footbrake > 0.0f) {
            wheel->brakeTorque = 0.0f;
            // Reversing uses every wheel, whatever the drive type, and replaces the throttle
            // torque set above.
            wheel->motorTorque = -m_ReverseTorque * footbrake;
        } else {
            wheel->brakeTorque = 0.0f;
        }
    }
}

float CarController::SpeedFactor() const {
    switch (m_SpeedType) {
        case SpeedType::MPH: return kMetresPerSecondToMph;
        case SpeedType::KPH: return kMetresPerSecondToKph;
    }
    // CapSpeed takes 0 to mean no limit.
    return 0.0f;
}

void CarController::CapSpeed() {
    engine::RigidBody* body = Body();
    float factor = SpeedFactor();
    if (!body || factor <= 0.0f) return;
    engine::Vec3 v = body->Velocity();
    float speed = glm::length(v) * factor;
    // Scales the whole velocity, vertical part included, and keeps its direction; dividing by the
    // factor turns the limit back into metres per second.
    if (speed > m_Topspeed) body->SetVelocity(glm::normalize(v) * (m_Topspeed / factor));
}

// Places the speed within the current gear's band. With 5 gears, gear 2 spans 0.4 to 0.6 of top
// speed, so 0.5 aims for a factor of 0.5. The factor eases towards that aim, and the clamp stops a
// long step from overshooting.
void CarController::CalculateGearFactor() {
    float f = m_Topspeed > 0.0f ? std::abs(CurrentSpeed() / MaxSpeed()) : 0.0f;
    float gears = static_cast<float>(NoOfGears);
    float upper = (static_cast<float>(m_GearNum) + 1.0f) / gears;
    float lower = static_cast<float>(m_GearNum) / gears;
    float target = InverseLerp(lower, upper, f);
    m_GearFactor += (target - m_GearFactor) * Clamp01(engine::Time::deltaTime * kGearSmoothing);
}

// Higher gears start at higher revs. With a boundary of 1 and gear 2 of 5, the range runs from
// CurveFactor(0.4) = 0.64 to 1, so a gear factor of 0.5 gives 0.82.
void CarController::CalculateRevs() {
    CalculateGearFactor();
    float gearNumFactor = static_cast<float>(m_GearNum) / static_cast<float>(NoOfGears);
    float revsRangeMin = CurveFactor(gearNumFactor) * m_RevRangeBoundary;
    float revsRangeMax = m_RevRangeBoundary + gearNumFactor * (1.0f - m_RevRangeBoundary);
    Revs = revsRangeMin + m_GearFactor * (revsRangeMax - revsRangeMin);
}

// Shifts at most one gear per call. Both comparisons are strict, so a speed exactly on a band's
// edge keeps the gear.
void CarController::GearChanging() {
    float f = m_Topspeed > 0.0f ? std::abs(CurrentSpeed() / MaxSpeed()) : 0.0f;
    float gears = static_cast<float>(NoOfGears);
    float upgearlimit = (static_cast<float>(m_GearNum) + 1.0f) / gears;
    float downgearlimit = static_cast<float>(m_GearNum) / gears;
    if (m_GearNum > 0 && f < downgearlimit)
        --m_GearNum;
    else if (f > upgearlimit && m_GearNum < NoOfGears - 1)
        ++m_GearNum;
}

void CarController::AddDownForce() {
    engine::RigidBody* body = Body();
    if (!body) return;
    engine::Vec3 up = body->Rotation() * engine::math::kUp;
    // The cross product grows with the sine of the tilt: nothing when level, 1000 at 30 degrees,
    // the full 2000 on its side.
    body->AddTorque(glm::cross(up, engine::math::kUp) * kRightingTorque);
    // Presses along the car's own down direction, in proportion to speed, so a car at rest gets
    // none.
    body->AddForce(-Owner().Up() * m_Downforce * glm::length(body->Velocity()));
}

void CarController::CheckForWheelSpin() {
    for (size_t i = 0; i < 4; ++i) {
        WheelEffects* effects = i < m_WheelEffects.size() ? m_WheelEffects[i].Get() : nullptr;
        if (!effects || !Wheel(i)) continue;
        engine::WheelHit hit;
        Wheel(i)->GetGroundHit(hit);
        if (std::abs(hit.forwardSlip) >= m_SlipLimit || std::abs(hit.sidewaysSlip) >= m_SlipLimit) {
            effects->EmitTyreSmoke();
            // One skid sound serves the whole car; other slipping wheels only smoke while it
            // plays.
            bool anyPlaying = std::any_of(m_WheelEffects.begin(), m_WheelEffects.end(),
                                          [](const auto& e) { return e && e->PlayingAudio(); });
            if (!anyPlaying) effects->PlayAudio();
            continue;
        }
        // Once this wheel grips, its sound ends and another wheel still slipping can start its
        // own.
        if (effects->PlayingAudio()) effects->StopAudio();
        effects->EndSkidTrail();
    }
}

// Each driven wheel adjusts the one shared torque in turn, so four slipping wheels under full
// control take off 40 per call.
void CarController::TractionControl() {
    auto control = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            if (!Wheel(i)) continue;
            engine::WheelHit hit;
            Wheel(i)->GetGroundHit(hit);
            AdjustTorque(hit.forwardSlip);
        }
    };
    switch (m_CarDriveType) {
        case CarDriveType::FourWheelDrive: control(0, 4); break;
        case CarDriveType::RearWheelDrive: control(2, 4); break;
        case CarDriveType::FrontWheelDrive: control(0, 2); break;
    }
}

// Keeps the torque between 0 and the full value. At a control of 0.5 each call moves it by 5, down
// on slip and up on grip.
void CarController::AdjustTorque(float forwardSlip) {
    if (forwardSlip >= m_SlipLimit && m_CurrentTorque >= 0.0f) {
        m_CurrentTorque = std::max(0.0f, m_CurrentTorque - kTractionStep * m_TractionControl);
    } else {
        m_CurrentTorque = std::min(m_FullTorqueOverAllWheels, m_CurrentTorque + kTractionStep * m_TractionControl);
    }
}

void WheelEffects::Describe(engine::Type<WheelEffects>&) {}

// Called again on every check while the wheel slips, not just when slipping begins.
void WheelEffects::EmitTyreSmoke() {
    skidding = true;
    if (ObstacleEffect* smoke = GetComponent<ObstacleEffect>()) smoke->Play();
}

void WheelEffects::PlayAudio() {
    playingAudio = true;
    if (engine::AudioSource* s = GetComponent<engine::AudioSource>()) s->Play();
}

void WheelEffects::StopAudio() {
    playingAudio = false;
    if (engine::AudioSource* s = GetComponent<engine::AudioSource>()) s->Stop();
}

void WheelEffects::EndSkidTrail() { skidding = false; }

void CarEngineSound::Describe(engine::Type<CarEngineSound>& type) {
    type.Field("lowPitch", &CarEngineSound::lowPitch)
        .Field("highPitch", &CarEngineSound::highPitch)
        .Field("idleVolume", &CarEngineSound::idleVolume);
}

// Pitch follows revs and volume follows throttle: with an idle volume of 0.4, half throttle gives
// 0.7 and full throttle 1.
void CarEngineSound::OnFrame() {
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    CarController* car = Owner().GetComponentInParent<CarController>();
    if (!source || !car) return;
    source->pitch = lowPitch + car->Revs * (highPitch - lowPitch);
    source->volume = idleVolume + (1.0f - idleVolume) * car->AccelInput;
}
