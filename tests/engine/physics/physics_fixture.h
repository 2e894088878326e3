/*
 * Gives each physics test its own running engine, with helpers that add boxes and advance time in
 * fixed steps. Objects are created in the engine's current scene, which the helpers and the tests
 * share, and the physics moves them only when Frames is called.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene.h"

namespace physics_test {

using namespace engine;

/// A real engine and its scene, with helpers to put boxes in it.
class PhysicsTest : public testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    // Must stay declared before the two references below: members are initialised in order of
    // declaration, and both are taken from it.
    Engine engine;
    Scene& scene = engine.CurrentScene();
    PhysicsWorld& world = engine.Physics();

    void Frames(int count) {
        // The step is fixed, so Frames(60) is one simulated second however fast the machine runs.
        for (int i = 0; i < count; ++i) engine.RunFrame({kStep, false});
    }

    SceneObject& StaticBox(const std::string& name, const Vec3& position, const Vec3& size) {
        SceneObject& o = scene.CreateObject(name);
        o.SetPosition(position);
        o.AddComponent<BoxCollider>().SetSize(size);
        return o;
    }

    /// A wide slab whose top is at y = 0.
    SceneObject& Ground() { return StaticBox("Ground", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}); }

    RigidBody& BodyBox(const std::string& name, const Vec3& position, const Vec3& size, float mass = 1.0f) {
        SceneObject& o = scene.CreateObject(name);
        o.SetPosition(position);
        o.AddComponent<BoxCollider>().SetSize(size);
        RigidBody& body = o.AddComponent<RigidBody>();
        body.SetMass(mass);
        return body;
    }
};

}  // namespace physics_test
