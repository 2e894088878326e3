/*
 * Steps small physics scenes frame by frame and compares the motion with values worked out by
 * hand: drag, push modes, spin limits, blasts, mass, kinematic sweeps, recovery from NaN and
 * repeatability. Bodies come from BodyBox, or from Floating when gravity would blur the effect
 * being measured. Pushes and moves take effect in the next step, so most checks follow a Frames
 * call; the few made before one are about what must hold at once. Tests that build new bodies for
 * each table row destroy them at its end, since the scene lasts for the whole test.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "physics_fixture.h"
#include "test_support.h"

namespace physics_test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class BodyTest : public PhysicsTest {
protected:
    // A body with gravity and angular drag switched off, so a velocity or spin given to it changes
    // only through what the test does next. Tests about falling use BodyBox directly.
    RigidBody& Floating(const Vec3& position, const Vec3& size, float mass = 1.0f) {
        RigidBody& body = BodyBox("Floating", position, size, mass);
        body.SetUseGravity(false);
        body.SetAngularDrag(0.0f);
        return body;
    }
};

// Compares by the length of the difference, so one tolerance covers all three axes together. A NaN
// in either vector fails the check, because no comparison with NaN is true. A failure does not
// stop the test, and `what` tells which call or table row it came from.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance, const char* what) {
    EXPECT_LT(glm::length(actual - expected), tolerance)
        << what << ": " << actual.x << " " << actual.y << " " << actual.z << " for " << expected.x << " " << expected.y
        << " " << expected.z;
}

TEST_F(BodyTest, DragTakesItsShareOfTheVelocityEachStep) {
    const struct {
        float drag, factor;
    } cases[] = {
        {0.0f, 1.0f},
        {0.6f, 1.0f - 0.6f / 60.0f},
        {2.0f, 1.0f - 2.0f / 60.0f},
        {90.0f, 0.0f},  // never past a standstill
    };
    // One step of 1/60 s scales the velocity by 1 - drag/60: a drag of 0.6 leaves 0.99 of it, so
    // (3, 0, -1) becomes (2.97, 0, -0.99). A drag of 90 would give 1 - 1.5 = -0.5 and reverse the
    // motion, hence the expected floor of 0.
    for (const auto& [drag, factor] : cases) {
        RigidBody& body = Floating({0, 0, 0}, {1, 1, 1});
        body.SetDrag(drag);
        body.SetAngularDrag(drag);
        body.SetVelocity({3, 0, -1});
        body.SetAngularVelocity({0, 2, 0});
        Frames(1);
        ExpectNear(body.Velocity(), Vec3(3, 0, -1) * factor, 1e-5f, "velocity");
        ExpectNear(body.AngularVelocity(), Vec3(0, 2, 0) * factor, 1e-5f, "angular velocity");
        // The next row puts its body in the same place, so one left behind would overlap it and
        // the contact would disturb the measured velocity.
        scene.Destroy(body.Owner());
    }
}

TEST_F(BodyTest, PushesChangeVelocityByTheirMode) {
    // 2 kg, 1 x 2 x 3: about its own x the inertia is 2/12 (2² + 3²).
    constexpr float kMass = 2.0f;
    constexpr float kInertiaX = kMass / 12.0f * (4.0f + 9.0f);
    const Vec3 force(6, 0, 0), torque(0.6f, 0, 0);
    // Two choices make up the four modes: whether mass counts and whether the push is spread over
    // the step. With 6 along x on 2 kg, Force gives 6/2/60 = 0.05, Acceleration 6/60 = 0.1,
    // Impulse 6/2 = 3 and VelocityChange the full 6.
    const struct {
        ForceMode mode;
        Vec3 velocity, localSpin;
    } cases[] = {
        {ForceMode::Force, force / kMass * kStep, torque / kInertiaX * kStep},
        {ForceMode::Acceleration, force * kStep, torque * kStep},
        {ForceMode::Impulse, force / kMass, torque / kInertiaX},
        {ForceMode::VelocityChange, force, torque},
    };
    // The quarter turn tells the two frames of reference apart: AddForce takes world axes, so the
    // velocity stays along world x, while AddRelativeTorque takes the body's axes, so the expected
    // spin is turned with the body. The uneven 1 x 2 x 3 box would also show an inertia taken
    // about the wrong axis.
    const Quat turned = math::AngleAxis(90.0f, math::kUp);
    for (const auto& [mode, velocity, localSpin] : cases) {
        RigidBody& body = Floating({0, 0, 0}, {1, 2, 3}, kMass);
        body.Owner().SetRotation(turned);
        Frames(1);
        body.AddForce(force, mode);
        body.AddRelativeTorque(torque, mode);
        Frames(1);
        ExpectNear(body.Velocity(), velocity, 1e-5f, "velocity");
        ExpectNear(body.AngularVelocity(), turned * localSpin, 1e-4f, "spin about the body's own x");
        // No push is added before this second step; a force that was not cleared after use would
        // add to the velocity again.
        Frames(1);
        ExpectNear(body.Velocity(), velocity, 1e-5f, "a push lasts one step");
        scene.Destroy(body.Owner());
    }
}

TEST_F(BodyTest, AngularSpeedStaysUnderTheCap) {
    // The rows cover the default cap, a raised one, and a spin of 3 under a cap of 4, which must
    // pass through unchanged rather than be brought up to the cap.
    const struct {
        float cap, spin, expected;
    } cases[] = {{4.0f, 10.0f, 4.0f}, {7.0f, 10.0f, 7.0f}, {4.0f, 3.0f, 3.0f}};
    for (const auto& [cap, spin, expected] : cases) {
        RigidBody& body = Floating({0, 0, 0}, {1, 1, 1});
        EXPECT_EQ(body.MaxAngularVelocity(), 4.0f);
        body.SetMaxAngularVelocity(cap);
        body.SetAngularVelocity({0, spin, 0});
        Frames(1);
        EXPECT_NEAR(glm::length(body.AngularVelocity()), expected, 1e-4f) << cap << " " << spin;
        scene.Destroy(body.Owner());
    }
}

TEST_F(BodyTest, ExplosionPushesAwayAndFadesToNothingAtItsRadius) {
    // 10 N s on 2 kg, from the origin; the body sits along +x.
    const struct {
        float distance, radius, upwards;
        Vec3 velocity;
    } cases[] = {
        {1.0f, 4.0f, 0.0f, {10.0f * 0.75f / 2.0f, 0, 0}},
        {3.0f, 4.0f, 0.0f, {10.0f * 0.25f / 2.0f, 0, 0}},
        {5.0f, 4.0f, 0.0f, {0, 0, 0}},
        {5.0f, 0.0f, 0.0f, {5.0f, 0, 0}},
        {1.0f, 4.0f, 1.0f, glm::normalize(Vec3(1, 1, 0)) * (10.0f * 0.75f / 2.0f)},
    };
    for (const auto& [distance, radius, upwards, velocity] : cases) {
        RigidBody& body = Floating({distance, 0, 0}, {0.5f, 0.5f, 0.5f}, 2.0f);
        Frames(1);
        body.AddExplosionForce(10.0f, {0, 0, 0}, radius, upwards, ForceMode::Impulse);
        Frames(1);
        ExpectNear(body.Velocity(), velocity, 1e-4f, "after the blast");
        // The push acts through the centre of mass, even when tilted upwards, so it must not start
        // a spin.
        EXPECT_LT(glm::length(body.AngularVelocity()), 1e-6f);
        scene.Destroy(body.Owner());
    }
}

TEST_F(BodyTest, AnAccelerationAtAPointMovesLightAndHeavyBodiesAlikeAndGravityIsEachBodysOwn) {
    RigidBody& light = Floating({0, 0, 0}, {1, 1, 1}, 1.0f);
    RigidBody& heavy = Floating({5, 0, 0}, {1, 1, 1}, 50.0f);
    RigidBody& falling = BodyBox("Falling", {10, 5, 0}, {1, 1, 1}, 1.0f);
    Frames(1);
    // Pushed along +z at a point above the centre: both move the same and both turn.
    for (RigidBody* body : {&light, &heavy})
        body->AddForceAtPosition({0, 0, 6}, body->WorldCenterOfMass() + Vec3(0, 0.5f, 0), ForceMode::Acceleration);
    Frames(1);
    ExpectNear(light.Velocity(), Vec3(0, 0, 6 * kStep), 1e-5f, "light");
    ExpectNear(heavy.Velocity(), Vec3(0, 0, 6 * kStep), 1e-5f, "heavy");
    EXPECT_GT(glm::length(light.AngularVelocity()), 1e-3f) << "a push off the centre turns the body";
    EXPECT_NEAR(glm::length(heavy.AngularVelocity()), glm::length(light.AngularVelocity()), 1e-4f);
    EXPECT_LT(falling.Velocity().y, 0.0f) << "the body with gravity on falls";
    EXPECT_EQ(light.Velocity().y, 0.0f) << "the bodies with it off do not";
    falling.SetUseGravity(false);
    // Read after gravity is switched off but before the next step, so three steps without gravity
    // must leave this speed as it is.
    float before = falling.Velocity().y;
    Frames(3);
    EXPECT_FLOAT_EQ(falling.Velocity().y, before) << "switched off in flight, it stops gaining speed";
}

TEST_F(BodyTest, MassAndCentreFollowTheCollidersUnlessSet) {
    RigidBody& body = Floating({0, 0, 0}, {1, 1, 1});
    // The arm has a collider but no body of its own, so as a child object it adds its box to the
    // parent's body. Two unit cubes at density 2 weigh 4, and their centres at x = 0 and x = 3
    // average to 1.5.
    SceneObject& arm = scene.CreateObject("Arm", &body.Owner());
    arm.SetLocalPosition({3, 0, 0});
    arm.AddComponent<BoxCollider>().SetSize({1, 1, 1});
    body.SetDensity(2.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(body.Mass(), 4.0f);
    ExpectNear(body.CenterOfMass(), {1.5f, 0, 0}, 1e-5f, "between the two equal boxes");
    // Values set by hand take over from those computed from the colliders, which would still give
    // 4 and 1.5.
    body.SetCenterOfMass({0.5f, 0, 0});
    body.SetMass(3.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(body.Mass(), 3.0f);
    ExpectNear(body.CenterOfMass(), {0.5f, 0, 0}, 1e-6f, "as set");
    ExpectNear(body.Position(), {0, 0, 0}, 1e-5f, "the object stays put while its centre moves");
}

TEST_F(BodyTest, TransformIsBlendedBetweenStepsWhileTheBodyKeepsItsOwnPose) {
    RigidBody& body = BodyBox("Falling", {0, 10, 0}, {1, 1, 1});
    RigidBody& lift = BodyBox("Lift", {5, 0, 0}, {1, 1, 1});
    lift.SetIsKinematic(true);
    Frames(10);
    // After whole frames the transform shows the pose of the step before the latest, so the poses
    // on both sides of one step are kept as the ends of the blend.
    Vec3 before = body.Position();
    Frames(1);
    Vec3 after = body.Position();
    ExpectNear(body.Owner().Position(), before, 1e-5f, "a whole step behind");
    // Half a step of time runs no new step: the body stays at `after` while the transform moves to
    // the midpoint.
    engine.RunFrame({kStep * 0.5f, false});
    ExpectNear(body.Owner().Position(), (before + after) * 0.5f, 1e-5f, "halfway to the next step");
    ExpectNear(body.Position(), after, 1e-6f, "the body's own pose");

    // A kinematic body follows its transform, swept there by the step.
    lift.Owner().SetPosition({5, 1, 0});
    engine.RunFrame({kStep * 0.5f, false});
    ExpectNear(lift.Position(), {5, 1, 0}, 1e-5f, "arrived");
    ExpectNear(lift.Velocity(), {0, 60, 0}, 1e-2f, "swept, not jumped");
    ExpectNear(lift.Owner().Position(), {5, 1, 0}, 1e-6f, "left where the game put it");
}

TEST_F(BodyTest, AKinematicBodyIsSweptEachTimeItMovesAndStandsStillBetween) {
    RigidBody& lift = BodyBox("Lift", {0, 0, 0}, {1, 1, 1});
    lift.SetIsKinematic(true);
    Frames(5);
    const float kQuarterTurnPerStep = 90.0f * math::kDegToRad / kStep;
    // The rows run in order on one lift, so each velocity is the change from the row before
    // divided by the step. The standing rows make sure a sweep's velocity does not linger. The
    // quarter turn gives about 94 rad/s, far above the default cap of 4, so the cap must not hold
    // back a kinematic sweep.
    const struct {
        Vec3 position, degrees, velocity, angularVelocity;
        const char* what;
    } moves[] = {
        {{0, 1, 0}, {0, 0, 0}, {0, 60, 0}, {0, 0, 0}, "up a unit in a step"},
        {{0, 1, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, "standing"},
        {{0, 0, 0}, {0, 0, 0}, {0, -60, 0}, {0, 0, 0}, "back down to where it stood before"},
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, "standing there again"},
        {{0, 0, 0}, {0, 90, 0}, {0, 0, 0}, {0, kQuarterTurnPerStep, 0}, "a quarter turn"},
        {{0, 0, 0}, {0, 90, 0}, {0, 0, 0}, {0, 0, 0}, "turned and still"},
    };
    for (const auto& m : moves) {
        lift.Owner().SetPositionAndRotation(m.position, math::Euler(m.degrees));
        Frames(1);
        ExpectNear(lift.Velocity(), m.velocity, 1e-2f, m.what);
        ExpectNear(lift.AngularVelocity(), m.angularVelocity, 1e-2f, m.what);
        ExpectNear(lift.Position(), m.position, 1e-5f, m.what);
    }
}

TEST_F(BodyTest, AKinematicBodyStandingStillIsPassedByUntilMovedInAnyWay) {
    Ground();
    const struct {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; the lift and its
        // parent differ per row and are passed in.
        void (*move)(RigidBody& lift, SceneObject& parent);
        Vec3 where;  ///< Where the lift is a few frames later.
    } moves[] = {
        {"its transform set",
         [](RigidBody& l, SceneObject&) {
             l.Owner().SetPosition({0, 2, 0});
         },
         {0, 2, 0}},
        {"its parent moved",
         [](RigidBody&, SceneObject& p) {
             p.SetPosition({1, 0, 0});
         },
         {1, 1, 0}},
        {"MovePosition",
         [](RigidBody& l, SceneObject&) {
             l.MovePosition({0, 3, 0});
         },
         {0, 3, 0}},
        {"MoveRotation, in place",
         [](RigidBody& l, SceneObject&) { l.MoveRotation(math::AngleAxis(90, math::kUp)); },
         {0, 1, 0}},
        {"SetPosition",
         [](RigidBody& l, SceneObject&) {
             l.SetPosition({0, 4, 0});
         },
         {0, 4, 0}},
    };
    for (const auto& m : moves) {
        SceneObject& parent = scene.CreateObject("Parent");
        RigidBody& lift = BodyBox("Lift", {0, 1, 0}, {1, 1, 1});
        lift.Owner().SetParent(&parent);
        lift.SetIsKinematic(true);
        RigidBody& rider = BodyBox("Rider", {0, 2.5f, 0}, {0.5f, 0.5f, 0.5f});
        // Gives the rider time to drop from 2.5 onto the lift, whose top is at 1.5. The rider
        // still counts as awake, which leaves the kinematic lift as the one set aside.
        Frames(60);
        EXPECT_EQ(world.AwakeBodies(), 1u) << m.what << ": only the rider, settled on the lift, is stepped";
        lift.SetIsKinematic(true);
        Frames(1);
        EXPECT_EQ(world.AwakeBodies(), 1u) << m.what << ": asked to stay as it is, it stays aside";

        m.move(lift, parent);
        // Checked before any frame runs: the move itself must bring the lift back, since a body
        // left out of the step could not notice the change there.
        EXPECT_EQ(world.AwakeBodies(), 2u) << m.what << ": back in the step at once";
        Frames(3);
        ExpectNear(lift.Position(), m.where, 1e-4f, m.what);
        ExpectNear(lift.Owner().Position(), m.where, 1e-4f, m.what);
        // The lift is a child of this object and goes with it, so it is not destroyed separately.
        scene.Destroy(parent);
        scene.Destroy(rider.Owner());
        Frames(1);
    }
}

TEST_F(BodyTest, AStillKinematicBodySwitchedToSimulatedFalls) {
    RigidBody& lift = BodyBox("Lift", {0, 5, 0}, {1, 1, 1});
    lift.SetIsKinematic(true);
    Frames(10);
    // Starting from a body that has been set aside matters: switching it to simulated has to put
    // it back in the step, or it would hang in the air.
    EXPECT_EQ(world.AwakeBodies(), 0u);
    lift.SetIsKinematic(false);
    EXPECT_EQ(world.AwakeBodies(), 1u);
    Frames(10);
    EXPECT_LT(lift.Position().y, 4.9f);
    EXPECT_LT(lift.Owner().Position().y, 4.9f);
}

TEST_F(BodyTest, BuriedBodyRisesNoFasterThanItsDepenetrationVelocity) {
    for (float limit : {1.0f, 3.0f}) {
        SceneObject& ground = Ground();
        RigidBody& box = BodyBox("Buried", {0, 0.2f, 0}, {1, 1, 1});  // 0.3 deep
        EXPECT_EQ(box.MaxDepenetrationVelocity(), 1.0f);
        box.SetMaxDepenetrationVelocity(limit);
        box.SetUseGravity(false);
        float fastest = 0.0f;
        // The speed is measured from the change in position, so it shows how fast the box really
        // comes out. Rising 0.3 takes about 18 steps at limit 1 and 6 at limit 3, well within the
        // 60. The lower bound of 1.5 for limit 3 is above the default of 1, so it also shows that
        // the setter has an effect.
        for (int i = 0; i < 60; ++i) {
            float before = box.Position().y;
            Frames(1);
            fastest = std::max(fastest, (box.Position().y - before) / kStep);
        }
        EXPECT_LE(fastest, limit * 1.01f) << limit;
        EXPECT_GT(fastest, limit * 0.5f) << limit;
        EXPECT_GT(box.Position().y, 0.49f) << limit << ": out in the end";
        scene.Destroy(ground);
        scene.Destroy(box.Owner());
        Frames(1);
    }
}

TEST_F(BodyTest, MovePositionJumpsASimulatedBodyAtTheNextStep) {
    RigidBody& body = Floating({0, 0, 0}, {1, 1, 1});
    body.SetVelocity({0, 0, 1});
    // Unlike a kinematic body, a simulated one is not swept: 3 units in a step would otherwise
    // show up as a velocity of 180. It jumps first and then moves on with its own velocity, ending
    // at z = 1/60.
    body.MovePosition({3, 0, 0});
    body.MoveRotation(math::AngleAxis(30, math::kUp));
    ExpectNear(body.Position(), {0, 0, 0}, 1e-6f, "not before the step");
    Frames(1);
    ExpectNear(body.Position(), Vec3(3, 0, 0) + Vec3(0, 0, 1) * kStep, 1e-5f, "jumped, and moved on from there");
    EXPECT_LT(math::Angle(body.Rotation(), math::AngleAxis(30, math::kUp)), 1e-3f);
    ExpectNear(body.Velocity(), {0, 0, 1}, 1e-5f, "keeping its velocity");
}

TEST_F(BodyTest, BodyThatWentNonFiniteComesBackWhenGivenAFinitePoseOrVelocity) {
    enum class Break { Velocity, Position };
    enum class Fix { Position, Velocity };
    const struct {
        Break broken;
        // A broken position is paired only with a new position, as a finite velocity could not
        // tell where the body should be. When the velocity is broken, a new position alone must
        // also be enough, so the NaN velocity cannot be kept.
        Fix fix;
    } cases[] = {{Break::Velocity, Fix::Position}, {Break::Position, Fix::Position}, {Break::Velocity, Fix::Velocity}};
    for (const auto& [broken, fix] : cases) {
        RigidBody& body = BodyBox("Wild", {0, 5, 0}, {1, 1, 1});
        RigidBody& bob = BodyBox("Bob", {0, 4, 0}, {0.5f, 0.5f, 0.5f});
        bob.Owner().AddComponent<Joint>().SetConnectedBody(&body);
        Frames(5);
        // The last good pose on show before the break; while the body is non-finite its transform
        // must stay within half a unit of it.
        Vec3 held = body.Owner().Position();
        if (broken == Break::Velocity)
            body.SetVelocity({kNaN, 0, 0});
        else
            body.SetPosition({kNaN, 5, 0});
        Frames(10);
        EXPECT_TRUE(math::IsFinite(bob.Position())) << "its partner is untouched";
        EXPECT_TRUE(math::IsFinite(body.Owner().Position())) << "nothing non-finite reaches the transform";
        EXPECT_LT(glm::length(body.Owner().Position() - held), 0.5f);

        if (fix == Fix::Position)
            body.SetPosition({0, 5, 0});
        else
            body.SetVelocity({0, 0, 0});
        Frames(30);
        EXPECT_TRUE(math::IsFinite(body.Position()));
        EXPECT_LT(body.Position().y, 4.9f) << "falls again";
        EXPECT_TRUE(bob.GetComponent<Joint>()->IsHolding()) << "and holds its partner again";
        EXPECT_LT(bob.GetComponent<Joint>()->AnchorGap(), 0.05f);
        scene.Destroy(body.Owner());
        scene.Destroy(bob.Owner());
        Frames(1);
    }
}

/// A small scene with tumbling boxes, a contact-rich pile and a joint, run for two seconds.
std::vector<float> RunTumble() {
    // Each run has its own engine, so nothing from the first run can carry over into the second.
    Engine engine;
    Scene& scene = engine.CurrentScene();
    scene.CreateObject("Ground").AddComponent<BoxCollider>().SetSize({20, 1, 20});
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < 6; ++i) {
        SceneObject& o = scene.CreateObject("Box");
        // Neighbouring boxes are shifted and turned differently, so they topple into each other
        // and the result depends on many contacts, where a change in solving order would soon
        // show.
        o.SetPosition({0.3f * static_cast<float>(i % 2), 1.0f + 0.8f * static_cast<float>(i), 0.1f * i});
        o.SetRotation(math::Euler(17.0f * i, 31.0f * i, 5.0f));
        o.AddComponent<BoxCollider>().SetSize({0.6f, 0.5f, 0.7f});
        bodies.push_back(&o.AddComponent<RigidBody>());
    }
    bodies[5]->Owner().AddComponent<Joint>().SetConnectedBody(bodies[4]);
    for (int i = 0; i < 120; ++i) engine.RunFrame({1.0f / 60.0f, false});
    std::vector<float> state;
    for (const RigidBody* b : bodies)
        for (float v : {b->Position().x, b->Position().y, b->Position().z, b->Rotation().x, b->Rotation().w,
                        b->Velocity().x, b->AngularVelocity().z})
            state.push_back(v);
    return state;
}

TEST(Determinism, SameInputsGiveBitIdenticalResults) {
    std::vector<float> first = RunTumble();
    std::vector<float> second = RunTumble();
    ASSERT_EQ(first.size(), second.size());
    // Compares bits rather than values, so even 0 against -0 counts as a difference. The sizes are
    // checked first because memcmp reads the same number of bytes from both.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace physics_test
