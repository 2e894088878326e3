// Rays and overlap tests against the colliders as the physics has them.

#include <algorithm>

#include "engine/physics/physics_internal.h"

namespace engine {

namespace {
// Bullet's rays need two ends; "as far as it goes" stops here.
constexpr float kMaxRayLength = 10000.0f;

// A first sieve over whole holders: one shared layer bit lets a holder through, so the child
// actually hit must still pass SeenChild.
bool Seen(const PhysicsWorld::Impl& w, const btBroadphaseProxy* proxy, uint32_t layerMask) {
    const Holder* h = HolderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!h || (h->IsTrigger() && !w.queriesHitTriggers)) return false;
    return (h->layers & layerMask) != 0;
}

// Null when the index has no child, the child has no collider, or its layer isn't in the mask.
// Layer 3 needs bit 8 set.
const ChildInfo* SeenChild(const Holder* h, int index, uint32_t layerMask) {
    const ChildInfo* c = ChildAt(h, index);
    return c && c->collider && (layerMask & (1u << c->layer)) ? c : nullptr;
}

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, const PhysicsWorld::Impl& w, uint32_t mask)
        : ClosestRayResultCallback(from, to), w(w), mask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Seen(w, proxy, mask); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // Inside a compound, Bullet names the child as the "triangle".
        int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
        const ChildInfo* c = SeenChild(HolderOf(result.m_collisionObject), index, mask);
        // Returning the fraction unchanged doesn't shorten the ray, so a collider behind the
        // ignored child can still be found.
        if (!c) return m_closestHitFraction;
        // Bullet reports only hits nearer than the closest so far, so the last child accepted is
        // the nearest.
        hit = c;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    const PhysicsWorld::Impl& w;
    uint32_t mask;
    const ChildInfo* hit = nullptr;
};

// Gathers each touched collider once into the caller's span, and ignores whatever comes after it
// is full.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const PhysicsWorld::Impl& w, const btCollisionObject& query, uint32_t mask,
                    std::span<Collider*> out)
        : w(w), query(query), mask(mask), out(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Seen(w, proxy, mask); }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Contacts with a gap still between the shapes are reported as well; only a distance of
        // zero or less is an overlap.
        if (point.getDistance() > 0.0f || count == out.size()) return 0;
        // Bullet may hand over the query object on either side.
        const btCollisionObjectWrapper* other = a->getCollisionObject() == &query ? b : a;
        const ChildInfo* c = SeenChild(HolderOf(other->getCollisionObject()), other->m_index, mask);
        if (!c) return 0;
        Collider* collider = c->collider->component;
        // One collider can yield several contact points. Only the filled part of `out` is
        // searched, as the rest holds whatever the caller left there.
        if (std::find(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(count), collider) ==
            out.begin() + static_cast<std::ptrdiff_t>(count))
            out[count++] = collider;
        return 0;
    }
    const PhysicsWorld::Impl& w;
    const btCollisionObject& query;
    uint32_t mask;
    std::span<Collider*> out;
    size_t count = 0;
};

// `query` is never added to the world and only borrows the shape, so both may live on the stack. A
// result equal to out.size() may mean that more were touched.
size_t Overlap(PhysicsWorld::Impl& w, btCollisionShape& shape, const btTransform& pose, uint32_t mask,
               std::span<Collider*> out, bool sync = true) {
    // Sync may rebuild bodies and joints; without it the test sees the colliders as Bullet holds
    // them now.
    if (sync) w.Sync();
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(pose);
    OverlapCallback callback(w, query, mask, out);
    w.world.contactTest(&query, callback);
    return callback.count;
}
}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                uint32_t layerMask) {
    float length = glm::length(direction);
    // Written as negations so that a NaN length or distance is refused too. An infinite
    // maxDistance is fine, being cut to kMaxRayLength below.
    if (!(length > 0.0f) || !(maxDistance > 0.0f) || !math::IsFinite(origin) || !math::IsFinite(direction))
        return std::nullopt;
    impl->Sync();
    float reach = std::min(maxDistance, kMaxRayLength);
    // The direction needn't be unit length: (0, 0, 5) with a reach of 20 ends 20 along z.
    btVector3 from = ToBt(origin), to = ToBt(origin + direction / length * reach);
    RayCallback callback(from, to, *impl, layerMask);
    impl->world.rayTest(from, to, callback);
    if (!callback.hasHit() || !callback.hit) return std::nullopt;
    RaycastHit hit;
    hit.point = ToVec3(callback.m_hitPointWorld);
    hit.normal = glm::normalize(ToVec3(callback.m_hitNormalWorld));
    // The fraction is of the shortened reach, not of maxDistance: 0.25 of a reach of 50 is 12.5.
    hit.distance = callback.m_closestHitFraction * reach;
    hit.collider = callback.hit->collider->component;
    if (BodyRecord* body = callback.hit->holder->body) hit.body = body->component;
    return hit;
}

size_t PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, uint32_t layerMask,
                                std::span<Collider*> results) {
    // Negative extents count by size, and a flat box keeps a sliver of thickness.
    Vec3 half = glm::max(glm::abs(halfExtents), Vec3(1e-4f));
    btBoxShape box(ToBt(half));
    // Bullet's margin lies inside the box, so one wider than the thinnest half extent would turn
    // the core inside out. Half extents of (1, 0.01, 1) allow 0.01 at most.
    box.setMargin(std::min(box.getMargin(), std::min({half.x, half.y, half.z})));
    return Overlap(*impl, box, btTransform(ToBt(rotation), ToBt(center)), layerMask, results);
}

size_t PhysicsWorld::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask, std::span<Collider*> results) {
    // A zero or negative radius becomes a tiny sphere, in effect a test of the point.
    btSphereShape sphere(std::max(radius, 1e-4f));
    return Overlap(*impl, sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), layerMask, results);
}

size_t PhysicsWorld::OverlapSphereAsLastStepped(const Vec3& center, float radius, uint32_t layerMask,
                                                std::span<Collider*> results) {
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The false skips Sync, so component changes still waiting for it are neither applied nor
    // seen.
    return Overlap(*impl, sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), layerMask, results, false);
}

}  // namespace engine
