// The camera follower's spring: fixed sub-steps, damping, the short way round, outside moves and snaps.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "presentation/camera/lag_to_transform.h"

namespace {

using engine::Quat;
using engine::Vec3;
namespace math = engine::math;

constexpr float kSubStep = 1.0f / 120.0f;
constexpr float kFrame = 1.0f / 60.0f;

/// A follower at the origin, started and at rest, chasing a target its test sets.
struct Follower {
    explicit Follower(engine::Engine& engine, const char* name = "Camera", bool start = true) {
        object = &engine.CurrentScene().CreateObject(name);
        lag = &object->AddComponent<LagToTransform>();
        lag->callback = [this](LagToTransform&, Vec3& p, Quat& q, float&, bool&) {
            ++targetsAsked;
            p = target;
            q = targetRotation;
        };
        if (!start) return;
        // Its first frame starts it; from then on only the test's own calls move it.
        engine.RunFrame({0.0f, false});
        AtRest();
    }
    void AtRest() {
        lag->setToFinalForNextNFrames = 0;
        object->SetPositionAndRotation(Vec3(0.0f), math::Identity());
        lag->ClearVelocities();
        targetsAsked = 0;
    }
    Vec3 Position() const { return object->Position(); }

    engine::SceneObject* object = nullptr;
    LagToTransform* lag = nullptr;
    Vec3 target{0.0f};
    Quat targetRotation = math::Identity();
    int targetsAsked = 0;
};

/// The spring as the rule states it, along one axis: each sub-step adds the pull and keeps the square root of the
/// drag of the speed.
struct Spring {
    float x = 0.0f, v = 0.0f;
    void SubStep(float target, float drag, float acceleration) {
        v = (v + (target - x) * kSubStep * acceleration * 0.5f) * std::sqrt(drag);
        x += v;
    }
};

}  // namespace

TEST(LagToTransform, AStalledFrameTakesSevenAndAHalfSubStepsAndShowsTheStateBetweenTheLastTwo) {
    engine::Engine engine;
    Follower f(engine);
    f.target = {10.0f, 0.0f, 0.0f};
    f.lag->UpdateInternal(0.2f);
    EXPECT_EQ(f.targetsAsked, 7) << "a frame counts for no more than a sixteenth of a second";
    Spring s;
    float before = 0.0f;
    for (int i = 0; i < 7; ++i) {
        before = s.x;
        s.SubStep(10.0f, f.lag->m_drag, f.lag->m_acceleration);
    }
    EXPECT_NEAR(f.Position().x, (before + s.x) * 0.5f, 1e-5f);
}

TEST(LagToTransform, DragAndAccelerationShapeTheChase) {
    const struct {
        const char* why;
        float drag, acceleration;
        bool moves, keepsItsSpeed;
    } cases[] = {
        {"no drag and no pull: it coasts on for ever", 1.0f, 0.0f, true, true},
        {"all drag: every sub-step stops it dead", 0.0f, 5.0f, false, false},
        {"near critical damping: it closes in", 0.7f, 2.0f, true, false},
    };
    for (const auto& c : cases) {
        engine::Engine engine;
        Follower f(engine);
        f.target = {10.0f, 0.0f, 0.0f};
        // A push to start with, then the case's own spring.
        f.lag->UpdateInternal(kFrame * 10.0f);
        f.lag->m_drag = c.drag;
        f.lag->m_acceleration = c.acceleration;
        f.lag->UpdateInternal(kFrame);
        float start = f.Position().x;
        f.lag->UpdateInternal(kFrame);
        float first = f.Position().x - start;
        f.lag->UpdateInternal(kFrame);
        float second = f.Position().x - start - first;
        EXPECT_EQ(std::fabs(first) + std::fabs(second) > 1e-6f, c.moves) << c.why;
        if (c.keepsItsSpeed) {
            EXPECT_NEAR(second, first, 1e-5f) << c.why;
        }
        if (c.moves && !c.keepsItsSpeed) {
            EXPECT_GT(f.Position().x, start) << c.why;
        }
    }
}

TEST(LagToTransform, TurnsTheShortWayRound) {
    engine::Engine engine;
    Follower f(engine);
    f.targetRotation = math::AngleAxis(270.0f, math::kUp);
    for (int i = 0; i < 4; ++i) f.lag->UpdateInternal(kFrame);
    Vec3 facing = f.object->Rotation() * math::kForward;
    // 270 one way is 90 the other: it sets off to the left, not round by the right and the back.
    EXPECT_LT(facing.x, -0.001f);
    EXPECT_GT(facing.z, 0.9f);
}

TEST(LagToTransform, AMoveFromOutsideCarriesTheWholeStateWithIt) {
    engine::Engine engine;
    Follower still(engine, "Still", false), moved(engine, "Moved", false);
    engine.RunFrame({0.0f, false});
    still.AtRest();
    moved.AtRest();
    const Vec3 shift{0.0f, 0.0f, -30.0f};
    for (Follower* f : {&still, &moved}) {
        f->target = {4.0f, 2.0f, 1.0f};
        f->lag->UpdateInternal(kFrame * 5.0f);
    }
    // The street and the camera move back together, as a new run does.
    moved.object->SetPosition(moved.object->Position() + shift);
    moved.target += shift;
    for (int i = 0; i < 10; ++i)
        for (Follower* f : {&still, &moved}) f->lag->UpdateInternal(kFrame);
    Vec3 gap = moved.Position() - still.Position();
    EXPECT_NEAR(gap.x, shift.x, 1e-4f);
    EXPECT_NEAR(gap.y, shift.y, 1e-4f);
    EXPECT_NEAR(gap.z, shift.z, 1e-4f);
}

TEST(LagToTransform, AnInstantUpdateLandsOnTheTargetAtOnce) {
    engine::Engine engine;
    Follower f(engine);
    f.target = {3.0f, -2.0f, 7.0f};
    f.targetRotation = math::AngleAxis(40.0f, math::kRight);
    f.lag->InstantUpdate();
    EXPECT_EQ(f.Position(), f.target);
    EXPECT_LT(math::Angle(f.object->Rotation(), f.targetRotation), 0.01f);
}
