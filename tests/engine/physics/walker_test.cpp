// A 14-body figure walked by its kinematic feet, as the game will: its joints must hold, and this is where their
// gap and the cost of a step are measured.

#include <cmath>
#include <cstdio>
#include <vector>

#include "physics_fixture.h"

namespace physics_test {
namespace {

constexpr int kFigureLayer = 8;
constexpr float kFootSpeed = 5.0f;  // units/s
constexpr float kLift = 0.15f;      // a foot's highest point in a stride, units
constexpr float kLeg = 1.0f;        // hip to ankle
constexpr float kFootTop = 0.1f;

struct Part {
    const char* name;
    Vec3 center;
    Vec3 size;  // a box; a sphere when y is 0 (radius in x)
    float mass;
};

Vec3 UprightError(const Quat& q) {
    Quat e = glm::inverse(q);
    if (e.w < 0.0f) e = -e;
    Vec3 axis(e.x, e.y, e.z);
    float s = glm::length(axis);
    return s > 1e-6f ? axis / s * (2.0f * std::atan2(s, e.w)) : Vec3(0.0f);
}

/// The bodies the walk moves or holds; the rest hang on their joints.
struct Figure {
    RigidBody* pelvis = nullptr;
    RigidBody* chest = nullptr;
    RigidBody* feet[2] = {nullptr, nullptr};
};

constexpr float kUpperMass = 8 + 6 + 10 + 4 + 2 * (2 + 1.5f);  // everything above the legs

/// Moves one kinematic foot at a time along a low arc, to half a stride past the other.
class Strides {
public:
    void Advance(RigidBody* feet[2], float dt) {
        if (strideLeft <= 0.0f) {
            // Strides 0.6 to 1.5 long, in a fixed order that never repeats.
            strideLength = 0.6f + 0.9f * std::fmod(static_cast<float>(count) * 0.618034f, 1.0f);
            strideFrom = feet[moving]->Position();
            strideLeft = strideLength;
            ++count;
        }
        strideLeft -= kFootSpeed * dt;
        float done = std::min(1.0f, 1.0f - strideLeft / strideLength);
        float targetZ = feet[1 - moving]->Position().z + strideLength * 0.5f;
        Vec3 foot = strideFrom;
        foot.z = math::Lerp(strideFrom.z, targetZ, done);
        foot.y = 0.05f + kLift * std::sin(math::kPi * done);
        feet[moving]->MovePosition(foot);
        if (strideLeft <= 0.0f) moving = 1 - moving;
    }
    int Count() const { return count; }

private:
    int count = 0;
    int moving = 0;  // the foot that strides next
    float strideLeft = 0.0f, strideLength = 0.0f;
    Vec3 strideFrom{0.0f};
};

class Walker : public PhysicsTest {
protected:
    RigidBody& Add(const Part& p) {
        SceneObject& o = scene.CreateObject(p.name);
        o.SetPosition(p.center);
        o.SetLayer(kFigureLayer);
        if (p.size.y > 0.0f)
            o.AddComponent<BoxCollider>().SetSize(p.size);
        else
            o.AddComponent<SphereCollider>().SetRadius(p.size.x);
        RigidBody& body = o.AddComponent<RigidBody>();
        body.SetMass(p.mass);
        return body;
    }

    /// Joins `child` to `parent` at `anchor` (in the child's space), each turn limited to +-`swing` degrees or
    /// to a knee's range about x.
    Joint& Join(RigidBody& child, RigidBody& parent, const Vec3& anchor, float swing, float xLow, float xHigh) {
        Joint& j = child.Owner().AddComponent<Joint>();
        j.SetConnectedBody(&parent);
        j.SetAnchor(anchor);
        for (int i = 0; i < 3; ++i) j.SetAngularMotion(i, JointMotion::Limited);
        j.SetAngularXLimits({xLow, 0.0f}, {xHigh, 0.0f});
        j.SetAngularYZLimits({swing, 0.0f}, {swing, 0.0f});
        joints.push_back(&j);
        return j;
    }

    /// Pelvis, belly, chest and head on sprung joints; arms and legs on limited ones, with kinematic feet.
    Figure BuildFigure() {
        Figure f;
        RigidBody& pelvis = Add({"Pelvis", {0, 1.2f, 0}, {0.4f, 0.2f, 0.25f}, 8});
        RigidBody& belly = Add({"Belly", {0, 1.45f, 0}, {0.36f, 0.3f, 0.22f}, 6});
        RigidBody& chest = Add({"Chest", {0, 1.8f, 0}, {0.4f, 0.4f, 0.25f}, 10});
        RigidBody& head = Add({"Head", {0, 2.2f, 0}, {0.15f, 0, 0}, 4});
        Join(belly, pelvis, {0, -0.15f, 0}, 30, -30, 30).SetSlerpDrive({100, 10});
        Join(chest, belly, {0, -0.2f, 0}, 30, -30, 30).SetSlerpDrive({100, 10});
        Join(head, chest, {0, -0.2f, 0}, 30, -30, 30).SetSlerpDrive({20, 2});
        for (int side = 0; side < 2; ++side) {
            float x = side == 0 ? -1.0f : 1.0f;
            RigidBody& upperArm = Add({"UpperArm", {0.28f * x, 1.75f, 0}, {0.1f, 0.45f, 0.1f}, 2});
            RigidBody& lowerArm = Add({"LowerArm", {0.28f * x, 1.3f, 0}, {0.09f, 0.45f, 0.09f}, 1.5f});
            RigidBody& thigh = Add({"Thigh", {0.15f * x, 0.85f, 0}, {0.12f, 0.5f, 0.12f}, 7});
            RigidBody& shin = Add({"Shin", {0.15f * x, 0.35f, 0}, {0.1f, 0.5f, 0.1f}, 4});
            RigidBody& foot = Add({"Foot", {0.15f * x, 0.05f, 0.05f}, {0.12f, 0.1f, 0.3f}, 1});
            foot.SetIsKinematic(true);
            f.feet[side] = &foot;
            Join(upperArm, chest, {0, 0.225f, 0}, 80, -120, 120);
            Join(lowerArm, upperArm, {0, 0.225f, 0}, 5, -140, 5);
            Join(thigh, pelvis, {0, 0.25f, 0}, 30, -90, 30);
            Join(shin, thigh, {0, 0.25f, 0}, 5, -5, 140);
            Join(shin, foot, {0, -0.25f, 0}, 40, -40, 40);
        }
        f.pelvis = &pelvis;
        f.chest = &chest;
        return f;
    }

    /// Posture: the pelvis held over the feet as high as the legs reach, pelvis and chest kept upright.
    void HoldPosture(Figure& f) {
        float apart = std::abs(f.feet[0]->Position().z - f.feet[1]->Position().z);
        float reach = kLeg * std::sqrt(std::max(0.3f, 1.0f - apart * apart * 0.25f)) * 0.97f;
        Vec3 target(0.0f, kFootTop + reach + 0.1f, 0.5f * (f.feet[0]->Position().z + f.feet[1]->Position().z));
        Vec3 pull = 100.0f * (target - f.pelvis->Position()) - 20.0f * f.pelvis->Velocity() - world.Gravity();
        f.pelvis->AddForce(kUpperMass * pull);
        for (RigidBody* b : {f.pelvis, f.chest})
            b->AddTorque(100.0f * UprightError(b->Rotation()) - 20.0f * b->AngularVelocity(), ForceMode::Acceleration);
    }

    std::vector<Joint*> joints;
};

TEST_F(Walker, FigureWalkedByItsFeetStaysJoined) {
    world.SetLayerCollision(kFigureLayer, kFigureLayer, false);
    Ground();
    Figure figure = BuildFigure();
    Frames(1);

    float gapSum = 0.0f, worstGap = 0.0f, stepSum = 0.0f, worstStep = 0.0f;
    int samples = 0;
    Strides strides;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        strides.Advance(figure.feet, kStep);
        HoldPosture(figure);
        Frames(1);
        stepSum += world.LastStepMicroseconds();
        worstStep = std::max(worstStep, world.LastStepMicroseconds());
        for (const Joint* j : joints) {
            gapSum += j->AnchorGap();
            worstGap = std::max(worstGap, j->AnchorGap());
            ++samples;
        }
    }
    float meanGap = gapSum / static_cast<float>(samples);
    float meanStep = stepSum / (60.0f * 60.0f);
    std::printf("walker: %d strides, joint gap mean %.4f worst %.4f, step mean %.1f us worst %.1f us\n",
                strides.Count(), meanGap, worstGap, meanStep, worstStep);
    RecordProperty("meanGap", std::to_string(meanGap));
    RecordProperty("worstGap", std::to_string(worstGap));
    RecordProperty("stepMicroseconds", std::to_string(meanStep));
    EXPECT_GT(figure.pelvis->Position().z, 30.0f) << "walked on";
    EXPECT_LT(meanGap, 0.01f);
    EXPECT_LT(worstGap, 0.05f);
}

}  // namespace
}  // namespace physics_test
