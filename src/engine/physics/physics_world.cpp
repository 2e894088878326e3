#include "engine/physics/physics_world.h"

namespace engine {

PhysicsWorld::PhysicsWorld() = default;
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::Step(float) {}
void PhysicsWorld::DeliverContacts() {}
void PhysicsWorld::Interpolate(float) {}

}  // namespace engine
