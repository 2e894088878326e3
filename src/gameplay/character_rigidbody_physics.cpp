// Not built yet: the engine's rigid bodies and joints. Until they are there a body is a kinematic pose only.
#include "engine/scene/scene_object.h"
#include "gameplay/character_rigidbody.h"

namespace gameplay {

using engine::Quat;
using engine::Vec3;

struct CharacterRigidbody::Physics {
    bool kinematic = true;
    bool jointed = false;
    Vec3 velocity{0.0f};
    Vec3 angularVelocity{0.0f};
    float mass = 1.0f;
};

CharacterRigidbody::CharacterRigidbody() = default;
CharacterRigidbody::~CharacterRigidbody() = default;

void CharacterRigidbody::CreateBody(int) { physics = std::make_unique<Physics>(); }
void CharacterRigidbody::CreateJoint() {
    if (physics && parentConnection) physics->jointed = true;
}
bool CharacterRigidbody::isKinematic() const { return !physics || physics->kinematic; }
void CharacterRigidbody::SetKinematic(bool kinematic) {
    if (physics) physics->kinematic = kinematic;
}
bool CharacterRigidbody::jointIsConnected() const { return physics && physics->jointed; }
void CharacterRigidbody::SetJointIsConnected(bool connected) {
    if (physics) physics->jointed = connected && parentConnection;
}
Vec3 CharacterRigidbody::Position() const { return Owner().Position(); }
Quat CharacterRigidbody::Rotation() const { return Owner().Rotation(); }
Vec3 CharacterRigidbody::Velocity() const { return physics ? physics->velocity : Vec3(0.0f); }
Vec3 CharacterRigidbody::AngularVelocity() const { return physics ? physics->angularVelocity : Vec3(0.0f); }
void CharacterRigidbody::SetVelocity(const Vec3& v) {
    if (physics) physics->velocity = v;
}
void CharacterRigidbody::SetAngularVelocity(const Vec3& w) {
    if (physics) physics->angularVelocity = w;
}
float CharacterRigidbody::Mass() const { return physics ? physics->mass : 0.0f; }
void CharacterRigidbody::MovePosition(const Vec3& p) { Owner().SetPosition(p); }
void CharacterRigidbody::MoveRotation(const Quat& q) { Owner().SetRotation(q); }
void CharacterRigidbody::Teleport(const Vec3& p, const Quat& q) { Owner().SetPositionAndRotation(p, q); }
void CharacterRigidbody::AddAccelerationAtPosition(const Vec3&, const Vec3&) {}
void CharacterRigidbody::AddRelativeAngularAcceleration(const Vec3&) {}
void CharacterRigidbody::IgnoreCollision(CharacterRigidbody&) {}
void CharacterRigidbody::ApplyPhysicalProperties(float mass, float, float) {
    if (physics) physics->mass = mass;
}

}  // namespace gameplay
