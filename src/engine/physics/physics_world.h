#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>

#include "engine/math/math.h"
#include "engine/physics/contact.h"

namespace engine {

class Collider;

/// The rigid-body world. The engine's frame drives it; bodies, colliders and joints are components
/// (`RigidBody`, `BoxCollider` and friends, `Joint`) that join it while they are live.
///
/// Each step of 1/60 s is solved in two sub-steps of ten solver iterations. Kinematic bodies are swept: they stay at
/// their old pose during each solve, carrying the velocity that takes them to the new one, and are moved after it,
/// so that what hangs from them by joints keeps up. Bodies never sleep (a kinematic body standing still is only
/// passed over by this world's own bookkeeping). The same calls in the same order give
/// bit-identical results.
class PhysicsWorld {
public:
    static constexpr int kLayerCount = 32;
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Advances the simulation by one step of `dt` scaled seconds, after the physics-step hooks.
    void Step(float dt);
    /// Calls the contact hooks of this step's touches, after the solver.
    void DeliverContacts();
    /// Writes body poses to their transforms, blended `alpha` of the way from the last step to the next.
    void Interpolate(float alpha);

    /// Units/s², for every body that uses gravity. (0, -9.81, 0) unless set.
    Vec3 Gravity() const;
    void SetGravity(const Vec3& acceleration);

    /// Whether colliders on layers `a` and `b` touch; all pairs do unless set. Changing it takes effect for pairs
    /// already touching as well, at the next step.
    bool LayerCollision(int a, int b) const;
    void SetLayerCollision(int a, int b, bool collide);
    /// Keeps two particular colliders from touching (or lets them again), whatever their bodies do meanwhile.
    void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
    bool IsIgnoringCollision(const Collider& a, const Collider& b) const;

    /// Whether rays and overlap queries see trigger colliders; true unless set.
    bool QueriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);

    /// The first collider on a layer in `layerMask` along the ray; `direction` need not be unit. Rays starting
    /// inside a collider do not see it.
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                      uint32_t layerMask = kAllLayers);
    /// Colliders on a layer in `layerMask` that overlap the box, written to `results`; returns how many were
    /// written (no more than fit).
    size_t OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, uint32_t layerMask,
                      std::span<Collider*> results);
    size_t OverlapSphere(const Vec3& center, float radius, uint32_t layerMask, std::span<Collider*> results);
    /// The same against the colliders as the last step left them, without first taking in what moved or joined
    /// since. For queries made while the frame is drawn: bodies then stand at their blended poses, and taking
    /// those in would move the simulation.
    size_t OverlapSphereAsLastStepped(const Vec3& center, float radius, uint32_t layerMask,
                                      std::span<Collider*> results);

    /// Wall-clock microseconds that the last `Step` took.
    float LastStepMicroseconds() const;
    /// Of those, the microseconds inside Bullet's own sub-steps: collision, solve and integration, without this
    /// world's bookkeeping around them.
    float LastBulletMicroseconds() const;
    /// Bodies the step works on: a kinematic body that stood exactly still through a step is passed by, and
    /// comes back when it is placed, moved (or its parent is), or switched.
    size_t AwakeBodies() const;

    /// The Bullet side, for the physics components' own source files.
    struct Impl;
    Impl& Internal() { return *impl; }

private:
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
