#pragma once

#include <limits>

#include "engine/math/math.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/component.h"

namespace engine {

class RigidBody;
struct JointRecord;

enum class JointMotion { Locked, Limited, Free };

/// A bound on one kind of motion. For angles, degrees.
struct SoftJointLimit {
    static void Describe(Type<SoftJointLimit>& type);
    float limit = 0.0f;
    float bounciness = 0.0f;  ///< 0 stops dead at the limit, 1 bounces back at the speed it arrived.
};

/// Makes a limit soft: a spring that pulls back only beyond it, so that a load of F settles F / spring past the
/// limit. Both 0: a hard limit. Springs too stiff for the step are held to the stiffest that stays steady.
struct SoftJointLimitSpring {
    static void Describe(Type<SoftJointLimitSpring>& type);
    float spring = 0.0f;  ///< Newtons per unit, or newton-metres per radian.
    float damper = 0.0f;  ///< Newton-seconds per unit, or per radian.
};

/// A spring towards a target, held like a limit spring to what the step can take.
struct JointDrive {
    static void Describe(Type<JointDrive>& type);
    float spring = 0.0f;                                     ///< Newton-metres per radian.
    float damper = 0.0f;                                     ///< Newton-metres per rad/s.
    float maximumForce = std::numeric_limits<float>::max();  ///< Newton-metres.
};

/// Holds this object's body to `connectedBody` (or to the world when there is none) at a pair of anchors, six
/// ways at once. The joint's frame is built from `axis` (its x) and `secondaryAxis` (its y, made square to x),
/// both in this object's space; each way along or about those axes is locked, limited or free.
///
/// The neutral pose is how the two bodies sit when the joint is made (when it becomes live and both bodies are,
/// or when its anchors or axes change). Angles are this body's turn relative to the connected body since then,
/// in the joint's frame, positive as `math::AngleAxis` (clockwise looking along the axis):
///   - about x, between `lowAngularXLimit` and `highAngularXLimit`: a body turned clockwise about `axis` goes
///     towards the high limit, turned the other way towards the low one. The two need not be symmetric.
///   - about y, within +-`angularYLimit` (measured -90..90 degrees: keep it below 90).
///   - about z, within +-`angularZLimit`.
/// Along each axis, a limited motion keeps this anchor within `linearLimit` of the connected anchor.
///
/// The two bodies do not touch each other unless `enableCollision` is set. Destroying the joint frees both.
class Joint final : public Component {
public:
    static void Describe(Type<Joint>& type);
    ~Joint() override;

    RigidBody* ConnectedBody() const;
    /// Remakes the joint from the present pose.
    void SetConnectedBody(RigidBody* body);
    /// In this object's local space.
    const Vec3& Anchor() const { return anchor; }
    void SetAnchor(const Vec3& local);
    /// In the connected body's local space, or world space without one. Worked out when the joint is made if
    /// `autoConfigureConnectedAnchor` is set.
    const Vec3& ConnectedAnchor() const { return connectedAnchor; }
    void SetConnectedAnchor(const Vec3& local);
    void SetAxes(const Vec3& primary, const Vec3& secondary);

    /// Along the joint's x, y, z (index 0..2).
    JointMotion LinearMotion(int axis) const;
    void SetLinearMotion(int axis, JointMotion motion);
    /// About the joint's x, y, z (index 0..2).
    JointMotion AngularMotion(int axis) const;
    void SetAngularMotion(int axis, JointMotion motion);
    void SetLinearLimit(const SoftJointLimit& limit, const SoftJointLimitSpring& spring = {});
    /// Degrees; see the class comment for which way is low.
    void SetAngularXLimits(const SoftJointLimit& low, const SoftJointLimit& high,
                           const SoftJointLimitSpring& spring = {});
    void SetAngularYZLimits(const SoftJointLimit& y, const SoftJointLimit& z, const SoftJointLimitSpring& spring = {});

    /// Turn of this body relative to the connected one, in the joint's frame, that the slerp drive pulls towards;
    /// the identity is the neutral pose.
    const Quat& TargetRotation() const { return targetRotation; }
    void SetTargetRotation(const Quat& q) { targetRotation = q; }
    const JointDrive& SlerpDrive() const { return slerpDrive; }
    void SetSlerpDrive(const JointDrive& drive) { slerpDrive = drive; }

    /// When the anchors drift further apart than `projectionDistance`, this body is put back to that distance.
    bool Projection() const { return projection; }
    void SetProjection(bool on, float distance);
    bool EnableCollision() const { return enableCollision; }
    void SetEnableCollision(bool collide);
    /// Rounds of the solver that work on this joint in each sub-step; 0 (or less) for the world's own count. Fewer
    /// rounds cost less and hold a little looser: enough for a figure nobody steers. Other joints keep their own
    /// rounds.
    int SolverIterations() const { return solverIterations; }
    void SetSolverIterations(int rounds);

    /// Whether the joint is holding now: live, with both bodies live.
    bool IsHolding() const;
    /// Units between the two anchors in the world, as last simulated; 0 while not holding.
    float AnchorGap() const;
    /// Degrees about the joint's x, y, z (index 0..2), as last simulated.
    float Angle(int axis) const;

private:
    friend struct PhysicsWorld::Impl;

    void OnEnable() override;
    void OnDisable() override;
    void Remake();
    void LimitsChanged();
    JointMotion* Motion(int index);  ///< 0..2 linear, 3..5 angular; nullptr beyond.
    bool ValidAxis(int axisIndex) const;

    Ref<RigidBody> connectedBody;
    bool autoConfigureConnectedAnchor = true;
    Vec3 anchor{0.0f};
    Vec3 connectedAnchor{0.0f};
    Vec3 axis{1.0f, 0.0f, 0.0f};
    Vec3 secondaryAxis{0.0f, 1.0f, 0.0f};
    JointMotion xMotion = JointMotion::Locked;
    JointMotion yMotion = JointMotion::Locked;
    JointMotion zMotion = JointMotion::Locked;
    JointMotion angularXMotion = JointMotion::Free;
    JointMotion angularYMotion = JointMotion::Free;
    JointMotion angularZMotion = JointMotion::Free;
    SoftJointLimit linearLimit;
    SoftJointLimitSpring linearLimitSpring;
    SoftJointLimit lowAngularXLimit;
    SoftJointLimit highAngularXLimit;
    SoftJointLimitSpring angularXLimitSpring;
    SoftJointLimit angularYLimit;
    SoftJointLimit angularZLimit;
    SoftJointLimitSpring angularYZLimitSpring;
    Quat targetRotation = math::Identity();
    JointDrive slerpDrive;
    bool projection = false;
    float projectionDistance = 0.1f;
    bool enableCollision = false;
    int solverIterations = 0;
    JointRecord* record = nullptr;  ///< The world's side of this joint while it is live.
};

}  // namespace engine
