#pragma once

namespace engine {

/// The rigid-body world. The engine's frame drives it; bodies and joints are components.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();

    /// Advances the simulation by one step of `dt` scaled seconds, after the physics-step hooks.
    void Step(float dt);
    /// Calls the contact hooks of this step's touches, after the solver.
    void DeliverContacts();
    /// Writes body poses to their transforms, blended `alpha` of the way from the last step to the next.
    void Interpolate(float alpha);
};

}  // namespace engine
