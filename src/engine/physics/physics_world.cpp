#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <chrono>

#include "engine/physics/physics_internal.h"
#include "engine/platform/log.h"

namespace engine {

namespace {
// Measured on a 14-body walking figure: ten iterations in each of two sub-steps hold its joints closest for the time.
constexpr int kSolverIterations = 10;

bool ChildPairCallback(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ca = static_cast<const ChildInfo*>(a->getUserPointer());
    const auto* cb = static_cast<const ChildInfo*>(b->getUserPointer());
    if (!ca || !cb) return true;  // a query shape
    return ca->holder->world->ChildrenMayTouch(*ca, *cb);
}

// Bullet keeps a pool of contact manifolds and of collision algorithms, and falls back on the heap only when one
// runs out. Its own default of 4096 of each is some 5 MB held for nothing: the busiest moments of the game (a
// fall among boxes, the prize machine) touch a few dozen pairs.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = PhysicsWorld::Impl::kContactPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = PhysicsWorld::Impl::kContactPoolSize;
    return info;
}
}  // namespace

PhysicsWorld::Impl::Impl()
    : configuration(PoolSizes()),
      dispatcher(&configuration),
      world(&dispatcher, &broadphase, &solver, &configuration),
      filter(*this) {
    for (uint32_t& row : layerRows) row = kAllLayers;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setForceUpdateAllAabbs(false);
    world.getSolverInfo().m_numIterations = kSolverIterations;
    world.setGravity(ToBt(gravity));
    // Bullet asks these of every pair of colliders inside two bodies; they only read the shapes' own records.
    gCompoundChildShapePairCallback = ChildPairCallback;
    gCompoundCompoundChildShapePairCallback = ChildPairCallback;
}

PhysicsWorld::Impl::~Impl() {
    // Components still live (there should be none: the engine ends its scene first) are let go of.
    for (auto& j : joints) {
        DestroyConstraint(*j);
        j->component->record = nullptr;
    }
    for (auto& c : colliders) {
        if (c->own) RemoveFromWorld(*c->own);
        c->component->record = nullptr;
    }
    for (auto& b : bodies) {
        RemoveFromWorld(b->trigger);
        RemoveFromWorld(b->solid);
        b->component->record = nullptr;
    }
}

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
    impl->lastBulletMicroseconds = 0.0f;
    auto start = std::chrono::steady_clock::now();
    impl->Step(dt);
    std::chrono::duration<float, std::micro> took = std::chrono::steady_clock::now() - start;
    impl->lastStepMicroseconds = took.count();
}

void PhysicsWorld::DeliverContacts() { impl->contacts.Deliver(); }
void PhysicsWorld::Interpolate(float alpha) { impl->Interpolate(alpha); }
float PhysicsWorld::LastStepMicroseconds() const { return impl->lastStepMicroseconds; }
float PhysicsWorld::LastBulletMicroseconds() const { return impl->lastBulletMicroseconds; }
size_t PhysicsWorld::AwakeBodies() const {
    return static_cast<size_t>(
        std::count_if(impl->bodies.begin(), impl->bodies.end(), [](const auto& b) { return !b->still; }));
}

Vec3 PhysicsWorld::Gravity() const { return impl->gravity; }

void PhysicsWorld::SetGravity(const Vec3& acceleration) {
    impl->gravity = acceleration;
    impl->world.setGravity(ToBt(acceleration));
    for (auto& b : impl->bodies) impl->ApplyGravity(*b);
}

bool PhysicsWorld::QueriesHitTriggers() const { return impl->queriesHitTriggers; }
void PhysicsWorld::SetQueriesHitTriggers(bool hit) { impl->queriesHitTriggers = hit; }

}  // namespace engine
