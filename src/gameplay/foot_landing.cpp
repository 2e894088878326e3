#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "gameplay/biped.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/foot.h"
#include "gameplay/movement_properties.h"

namespace gameplay {

namespace math = engine::math;

namespace {
// Ten seconds of falling: a foot that has not come down by then never will (no downward pull at all).
constexpr int kMaxLandingSteps = 600;
}  // namespace

// The drop simulated one physics step at a time, from the foot's pose and speed now.
Foot::FootTransform Foot::CalculateLanding(const Foot& foot) {
    const MovementProperties& m = foot.Tuning();
    float dt = foot.StepTime();
    const Foot* other = foot.otherFoot();
    FootTransform t;
    t.rotation = foot.rotation;
    t.position = foot.basePosition;
    t.scale = foot.bodyContainer.Owner().LocalScale();
    t.heelAnchor = foot.heelAnchor;
    t.toeAnchor = foot.toeAnchor;
    t.footLength = foot.footLength;
    t.forwardDirection = foot.forwardDirection();
    const engine::Vec3 otherSole = other ? other->solePos() : foot.solePos();
    const engine::Quat flat = foot.defaultRotation();
    const float fullTiltStride = foot.biPed.averageLegLength * m.spreadLengthOfFullAngle;
    const float rate = GetRotationChangeRate(dt);
    const float airFriction = GetFrictionChange(m.zFrictionWhenDroppingFoot, dt);
    engine::Vec3 v = foot.currentVelocity;
    for (int step = 1; step <= kMaxLandingSteps; ++step) {
        engine::Vec3 sole = t.solePos();
        if (!math::IsFinite(sole)) break;
        float h = math::Clamp(glm::dot(sole - otherSole, t.forwardDirection) / fullTiltStride, -1.0f, 1.0f);
        t.rotation =
            math::Slerp(t.rotation, flat * math::AngleAxis(-(m.footAngleWhenFullyStretched * h), math::kRight), rate);
        v.y -= dt * m.downSpeed;
        t.position.y += dt * v.y;
        t.position.x += dt * v.x;
        v.z *= airFriction;
        t.position.z += dt * v.z;
        t.frameCount = step;
        float lowest = t.lowestFootHeight();
        if (lowest <= kGroundHeight) {
            t.position.y -= lowest;
            break;
        }
    }
    return t;
}

}  // namespace gameplay
