/*
 * Simulates a wheel without a shape: each physics step casts a ray down from the owner, turns the
 * spring's compression into a load on the nearest body above, and lets ApplyTyre add drive,
 * braking and side grip limited by that load. The compression is kept from step to step because
 * the damper works on its change. OnPhysicsStep fills the contact and force of `lastHit` before
 * ApplyTyre reads the contact and adds the slips.
 */
#include "engine/physics/wheel_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

namespace engine {

namespace {
constexpr float kRadiansToDegrees = 57.2957795f;
// Below this speed a tyre's slide is measured against this speed instead, so a wheel at rest does not read as
// sliding at every tiny wobble.
constexpr float kSlipReferenceSpeed = 1.0f;
}  // namespace

void WheelCollider::Describe(Type<WheelCollider>& type) {
    type.Field("radius", &WheelCollider::radius)
        .Field("suspensionDistance", &WheelCollider::suspensionDistance)
        .Field("spring", &WheelCollider::spring)
        .Field("damper", &WheelCollider::damper)
        .Field("grip", &WheelCollider::grip)
        .Field("rollingResistance", &WheelCollider::rollingResistance);
}

void WheelCollider::OnEnable() {
    // Forgetting the body makes a wheel enabled again under another parent look it up afresh.
    body = nullptr;
    grounded = false;
    compression = 0.0f;
    spinSpeed = 0.0f;
}

// A body once found is kept, while a failed search is repeated at the next call.
RigidBody* WheelCollider::Body() {
    if (!body) body = Owner().GetComponentInParent<RigidBody>();
    return body.Get();
}

// Leaves `hit` untouched when it returns false.
bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded) return false;
    hit = lastHit;
    return true;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
    const SceneObject& o = Owner();
    Vec3 up = o.Up();
    // With 0.2 of travel and 0.05 of compression the wheel sits 0.15 below the owner.
    position = o.Position() - up * (suspensionDistance - compression);
    // The spin applies first, about the wheel's own axle, and the steering then turns that axle;
    // swapped, the spin would tilt a steered wheel.
    rotation = o.Rotation() * math::AngleAxis(steerAngle, math::kUp) * math::AngleAxis(spinAngle, math::kRight);
}

void WheelCollider::OnPhysicsStep() {
    RigidBody* rb = Body();
    if (!rb || !Engine::Exists()) return;
    float dt = Time::deltaTime;
    // The damper and tyre forces divide by the step length.
    if (!(dt > 0.0f)) return;
    const SceneObject& o = Owner();
    Vec3 up = o.Up();
    Vec3 origin = o.Position();
    float reach = suspensionDistance + radius;
    // Clears the bit of the body's layer, so other objects on that layer are not ground for this
    // wheel either.
    uint32_t mask = PhysicsWorld::kAllLayers & ~(1u << rb->Owner().Layer());
    auto ray = Engine::Instance().Physics().Raycast(origin, -up, reach, mask);
    float previous = compression;
    grounded = ray.has_value();
    if (!grounded) {
        compression = 0.0f;
        // In the air the spin loses one percent a step, whatever the step's length.
        spinSpeed *= 0.99f;
        spinAngle = std::fmod(spinAngle + spinSpeed * dt, 360.0f);
        return;
    }
    compression = std::clamp(reach - ray->distance, 0.0f, suspensionDistance);
    // With a reach of 0.5 and a hit at 0.4, compression is 0.1 and the default spring gives 3500
    // N; coming from 0.09 in 0.02 s, the damper adds 2250 N. The floor at zero keeps a fast
    // rebound from pulling the body down.
    float load = std::max(0.0f, spring * compression + damper * (compression - previous) / dt);
    lastHit.point = ray->point;
    lastHit.normal = ray->normal;
    lastHit.force = load;
    rb->AddForceAtPosition(up * load, origin);
    ApplyTyre(*rb, up, load, dt);
}

void WheelCollider::ApplyTyre(RigidBody& rb, const Vec3& up, float load, float dt) {
    const SceneObject& o = Owner();
    Quat steer = o.Rotation() * math::AngleAxis(steerAngle, math::kUp);
    Vec3 forward = steer * math::kForward;
    forward = glm::normalize(forward - up * glm::dot(forward, up));
    Vec3 side = glm::normalize(glm::cross(up, forward));
    Vec3 contact = lastHit.point;
    Vec3 v = rb.PointVelocity(contact);
    float vForward = glm::dot(v, forward);
    float vSide = glm::dot(v, side);
    float maxGrip = grip * load;

    // The share of the body this wheel holds: a quarter of it, as on a car.
    float shareOfMass = rb.Mass() * 0.25f;
    // The force that would end the sideways slide in one step: 300 kg sliding at 0.1 over 0.02 s
    // needs 1500 N.
    float sideForce = -vSide * shareOfMass / dt;
    float driveForce = motorTorque / radius;
    // Brakes and rolling resistance oppose the roll, never reversing it within one step.
    float stopForce = std::abs(brakeTorque) / radius + rollingResistance * load;
    float stopAll = std::abs(vForward) * shareOfMass / dt;
    driveForce -= std::copysign(std::min(stopForce, stopAll), vForward);

    float asked = std::hypot(driveForce, sideForce);
    // Scales both forces alike, which keeps their direction: 3000 forward and 4000 sideways ask
    // for 5000, so a grip of 2500 halves each. Without load the scale is 0.
    float scale = asked > maxGrip && asked > 0.0f ? maxGrip / asked : 1.0f;
    lastHit.forwardSlip = maxGrip > 0.0f ? std::max(0.0f, std::abs(driveForce) - maxGrip) / maxGrip : 0.0f;
    lastHit.sidewaysSlip = std::abs(vSide) / std::max(glm::length(v), kSlipReferenceSpeed);
    // Pushed at the axle rather than the road, so hard cornering leans the car less.
    Vec3 axle = o.Position() - up * (suspensionDistance - compression);
    rb.AddForceAtPosition((forward * driveForce + side * sideForce) * scale, axle);

    // The spin follows the ground speed, so a slipping tyre does not turn faster and a braked one
    // does not lock.
    spinSpeed = vForward / radius * kRadiansToDegrees;
    spinAngle = std::fmod(spinAngle + spinSpeed * dt, 360.0f);
}

}  // namespace engine
