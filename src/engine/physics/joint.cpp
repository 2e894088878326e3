/*
 * Keeps a joint's settings in the component and passes changes on to the physics world through
 * `record`, which is set only while the joint is live. Setters store their values first, so a
 * joint that is not live simply keeps them. On a live joint, a change to its body, anchors, axes
 * or collision drops the constraint to be built anew, while a change to motions or limits only
 * marks them for updating. The readings at the end come straight from the Bullet constraint and
 * give 0 while the joint is not holding.
 */
#include "engine/physics/joint.h"

#include "engine/engine.h"
#include "engine/physics/physics_internal.h"
#include "engine/platform/log.h"

namespace engine {

void SoftJointLimit::Describe(Type<SoftJointLimit>& type) {
    type.Field("limit", &SoftJointLimit::limit).Field("bounciness", &SoftJointLimit::bounciness);
}

void SoftJointLimitSpring::Describe(Type<SoftJointLimitSpring>& type) {
    type.Field("spring", &SoftJointLimitSpring::spring).Field("damper", &SoftJointLimitSpring::damper);
}

void JointDrive::Describe(Type<JointDrive>& type) {
    type.Field("spring", &JointDrive::spring)
        .Field("damper", &JointDrive::damper)
        .Field("maximumForce", &JointDrive::maximumForce);
}

void Joint::Describe(Type<Joint>& type) {
    // The numbers must match the order of the enumerators in `JointMotion`, which has no explicit
    // values.
    SetEnumNames<JointMotion>({{"Locked", 0}, {"Limited", 1}, {"Free", 2}});
    type.Field("connectedBody", &Joint::connectedBody)
        .Field("autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor)
        .Field("anchor", &Joint::anchor)
        .Field("connectedAnchor", &Joint::connectedAnchor)
        .Field("axis", &Joint::axis)
        .Field("secondaryAxis", &Joint::secondaryAxis)
        .Field("xMotion", &Joint::xMotion)
        .Field("yMotion", &Joint::yMotion)
        .Field("zMotion", &Joint::zMotion)
        .Field("angularXMotion", &Joint::angularXMotion)
        .Field("angularYMotion", &Joint::angularYMotion)
        .Field("angularZMotion", &Joint::angularZMotion)
        .Field("linearLimit", &Joint::linearLimit)
        .Field("linearLimitSpring", &Joint::linearLimitSpring)
        .Field("lowAngularXLimit", &Joint::lowAngularXLimit)
        .Field("highAngularXLimit", &Joint::highAngularXLimit)
        .Field("angularXLimitSpring", &Joint::angularXLimitSpring)
        .Field("angularYLimit", &Joint::angularYLimit)
        .Field("angularZLimit", &Joint::angularZLimit)
        .Field("angularYZLimitSpring", &Joint::angularYZLimitSpring)
        .Field("targetRotation", &Joint::targetRotation)
        .Field("slerpDrive", &Joint::slerpDrive)
        .Field("projection", &Joint::projection)
        .Field("projectionDistance", &Joint::projectionDistance)
        .Field("enableCollision", &Joint::enableCollision)
        .Field("solverIterations", &Joint::solverIterations);
}

Joint::~Joint() {
    // A joint destroyed while it is not live has no record, and so no world to leave.
    if (record) record->world->RemoveJoint(*this);
}

void Joint::OnEnable() {
    if (Engine::Exists()) Engine::Instance().Physics().Internal().AddJoint(*this);
}

void Joint::OnDisable() {
    if (record) record->world->RemoveJoint(*this);
}

RigidBody* Joint::ConnectedBody() const { return connectedBody.Get(); }

void Joint::SetConnectedBody(RigidBody* body) {
    connectedBody = body;
    // Set before the remake, so that a joint given a body is not held to the world instead;
    // passing null asks for the world.
    if (record) record->wantsBody = body != nullptr;
    Remake();
}

void Joint::SetAnchor(const Vec3& local) {
    anchor = local;
    Remake();
}

void Joint::SetConnectedAnchor(const Vec3& local) {
    connectedAnchor = local;
    // Otherwise the next build would work the anchor out again and overwrite the one given here.
    autoConfigureConnectedAnchor = false;
    Remake();
}

void Joint::SetAxes(const Vec3& primary, const Vec3& secondary) {
    axis = primary;
    secondaryAxis = secondary;
    Remake();
}

JointMotion* Joint::Motion(int index) {
    // Linear motions come first, then angular ones, so an angular axis is found at 3 + its index:
    // about y is 3 + 1 = 4.
    JointMotion* motions[] = {&xMotion, &yMotion, &zMotion, &angularXMotion, &angularYMotion, &angularZMotion};
    return index >= 0 && index < 6 ? motions[index] : nullptr;
}

JointMotion Joint::LinearMotion(int axisIndex) const {
    // The axis is checked before the lookup because `Motion` takes 0..5: a linear axis of 4 would
    // otherwise read `angularYMotion`. A bad axis becomes -1, finds nullptr and reads as Free.
    const JointMotion* m = const_cast<Joint*>(this)->Motion(ValidAxis(axisIndex) ? axisIndex : -1);
    return m ? *m : JointMotion::Free;
}

JointMotion Joint::AngularMotion(int axisIndex) const {
    const JointMotion* m = const_cast<Joint*>(this)->Motion(ValidAxis(axisIndex) ? 3 + axisIndex : -1);
    return m ? *m : JointMotion::Free;
}

void Joint::SetLinearMotion(int axisIndex, JointMotion motion) {
    // Past this check `Motion` cannot return nullptr, so its result is dereferenced directly.
    if (!ValidAxis(axisIndex)) return;
    *Motion(axisIndex) = motion;
    LimitsChanged();
}

void Joint::SetAngularMotion(int axisIndex, JointMotion motion) {
    if (!ValidAxis(axisIndex)) return;
    *Motion(3 + axisIndex) = motion;
    LimitsChanged();
}

bool Joint::ValidAxis(int axisIndex) const {
    if (axisIndex >= 0 && axisIndex < 3) return true;
    Log::Error("Joint on '{}': no axis {} (0..2)", Owner().PathName(), axisIndex);
    return false;
}

void Joint::SetLinearLimit(const SoftJointLimit& limit, const SoftJointLimitSpring& spring) {
    linearLimit = limit;
    // With the default argument this clears an earlier spring, which makes the limit hard again.
    linearLimitSpring = spring;
    LimitsChanged();
}

void Joint::SetAngularXLimits(const SoftJointLimit& low, const SoftJointLimit& high,
                              const SoftJointLimitSpring& spring) {
    lowAngularXLimit = low;
    highAngularXLimit = high;
    angularXLimitSpring = spring;
    LimitsChanged();
}

void Joint::SetAngularYZLimits(const SoftJointLimit& y, const SoftJointLimit& z, const SoftJointLimitSpring& spring) {
    angularYLimit = y;
    angularZLimit = z;
    angularYZLimitSpring = spring;
    LimitsChanged();
}

void Joint::SetProjection(bool on, float distance) {
    projection = on;
    projectionDistance = distance;
}

void Joint::SetEnableCollision(bool collide) {
    // Setting the same value again must not remake the joint, since that would take a new neutral
    // pose from wherever the bodies are.
    if (collide == enableCollision) return;
    enableCollision = collide;
    Remake();
}

void Joint::SetSolverIterations(int rounds) {
    solverIterations = rounds;
    if (record) record->world->ApplySolverIterations(*record);
}

void Joint::Remake() {
    // Made again at the next step, from the pose the bodies have then.
    if (record) record->world->DestroyConstraint(*record);
}

void Joint::LimitsChanged() {
    // The constraint stays, and with it the neutral pose that angles are measured from.
    if (record) record->limitsDirty = true;
}

bool Joint::IsHolding() const { return record && record->inWorld; }

float Joint::AnchorGap() const {
    if (!IsHolding()) return 0.0f;
    const btGeneric6DofSpring2Constraint& c = *record->constraint;
    // Each frame offset is relative to its body's centre of mass, so the body's world transform
    // carries the anchor into world space. Anchors at (0, 1, 0) and (0, 1.3, 0.4) are 0.5 apart.
    btVector3 a = c.getRigidBodyA().getWorldTransform() * c.getFrameOffsetA().getOrigin();
    btVector3 b = c.getRigidBodyB().getWorldTransform() * c.getFrameOffsetB().getOrigin();
    return (a - b).length();
}

float Joint::Angle(int axisIndex) const {
    // `IsHolding` comes first: it guards the use of `record` below, and a joint that is not
    // holding returns 0 without logging a bad axis.
    if (!IsHolding() || !ValidAxis(axisIndex)) return 0.0f;
    btGeneric6DofSpring2Constraint& c = *record->constraint;
    // `getAngle` only returns a stored value, so the angles are worked out afresh from where the
    // bodies are now.
    c.calculateTransforms();
    // A Bullet angle of -0.5 radians comes out as about +28.6 degrees.
    return -c.getAngle(axisIndex) * math::kRadToDeg;  // Bullet's sense is the opposite of math::AngleAxis
}

}  // namespace engine
