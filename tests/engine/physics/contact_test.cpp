/*
 * Drops and slides boxes against one another and checks the begin, stay and end contact hooks
 * heard on both sides. ContactRecorder stores each contact in arrival order with its own body's
 * velocity at that moment; the tests run frames and then read the list through Count and First. A
 * recorder must be added before the frames whose contacts it should hear. It can also run a
 * one-time handler, which lets a test change joints and bodies while contacts are still being
 * delivered.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/type.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

enum class Kind { Begin, Stay, End };

struct Heard {
    Kind kind;
    Contact contact;
    Vec3 ownVelocity;  ///< Of the body on this side, when the hook ran.
};

/// Keeps every contact hook it receives, and may act on the first begin.
class ContactRecorder : public Component {
public:
    static void Describe(Type<ContactRecorder>&) {}

    std::vector<Heard> heard;
    std::function<void(const Contact&)> onBegin;

    // Trigger and solid contacts are counted apart: without the second argument a trigger contact
    // is left out, so zero solid begins can be asserted beside two trigger begins.
    int Count(Kind kind, bool trigger = false) const {
        int n = 0;
        for (const Heard& h : heard) n += h.kind == kind && h.contact.isTrigger == trigger;
        return n;
    }
    // The pointer goes into the vector, so a hook recorded in a later frame may invalidate it.
    // Read what is needed before running more frames. Triggers are not told apart here, unlike in
    // Count.
    const Heard* First(Kind kind) const {
        for (const Heard& h : heard)
            if (h.kind == kind) return &h;
        return nullptr;
    }

protected:
    void Note(Kind kind, const Contact& c) {
        // An object with a collider but no body, such as the ground, records a zero velocity.
        RigidBody* own = Owner().GetComponent<RigidBody>();
        heard.push_back({kind, c, own ? own->Velocity() : Vec3(0.0f)});
    }
    void OnContactBegin(const Contact& c) override {
        Note(Kind::Begin, c);
        // The handler is moved out and the member emptied before the call, so it acts once however
        // many begins follow. The begin is noted first, so it counts even when the handler tears
        // things down.
        if (onBegin) std::exchange(onBegin, nullptr)(c);
    }
    void OnContactStay(const Contact& c) override { Note(Kind::Stay, c); }
    void OnContactEnd(const Contact& c) override { Note(Kind::End, c); }
};

class ContactTest : public PhysicsTest {
protected:
    ContactTest() { TypeRegistry::Instance().Register<ContactRecorder>("PhysicsTestContactRecorder"); }
};

TEST_F(ContactTest, BeginStayEndArriveAfterTheSolverWithPointsAndTheClosingSpeed) {
    SceneObject& ground = Ground();
    ground.SetTag("Pavement");
    ground.SetLayer(3);
    auto& groundHears = ground.AddComponent<ContactRecorder>();
    RigidBody& box = BodyBox("Box", {0, 0.6f, 0}, {1, 1, 1});
    auto& boxHears = box.Owner().AddComponent<ContactRecorder>();
    // The box's underside starts 0.1 above the ground and falls at 3 units/s, or 0.05 a step, so
    // it lands within the first few of the 30 frames and leaves more than 20 for stays.
    box.SetVelocity({0, -3, 0});
    Frames(30);

    ASSERT_EQ(boxHears.Count(Kind::Begin), 1);
    const Heard& begin = *boxHears.First(Kind::Begin);
    EXPECT_TRUE(begin.contact.otherCollider == ground.GetComponent<BoxCollider>());
    EXPECT_TRUE(begin.contact.collider == box.GetComponent<BoxCollider>());
    EXPECT_EQ(begin.contact.otherBody, nullptr);
    EXPECT_EQ(begin.contact.otherTag, "Pavement");
    EXPECT_EQ(begin.contact.otherLayer, 3);
    EXPECT_LT(std::abs(begin.ownVelocity.y), 0.5f) << "the solver has already stopped the fall";
    // The relative velocity is the other side's minus this side's: 0 - (-3) gives +3 for the box,
    // and gravity adds a little. The ground sees the same contact with velocity and normal
    // reversed, hence the negative bounds further down.
    EXPECT_GT(begin.contact.relativeVelocity.y, 3.0f) << "yet the contact tells how fast it came";
    ASSERT_GE(begin.contact.pointCount, 1u);
    for (const ContactPoint& p : begin.contact.Points()) {
        EXPECT_GT(p.normal.y, 0.99f) << "pushing the box up";
        EXPECT_NEAR(p.point.y, 0.0f, 0.02f);
        EXPECT_LT(std::abs(p.point.x), 0.51f);
    }
    EXPECT_GT(boxHears.Count(Kind::Stay), 20);

    ASSERT_EQ(groundHears.Count(Kind::Begin), 1);
    const Contact& seenByGround = groundHears.First(Kind::Begin)->contact;
    EXPECT_TRUE(seenByGround.otherBody == &box);
    EXPECT_LT(seenByGround.Points()[0].normal.y, -0.99f);
    EXPECT_LT(seenByGround.relativeVelocity.y, -3.0f);

    // Teleporting the box away ends the contact without a bounce. One frame is enough for both
    // sides to hear it, and an end carries no points.
    box.SetPosition({0, 5, 0});
    Frames(1);
    ASSERT_EQ(boxHears.Count(Kind::End), 1);
    EXPECT_EQ(boxHears.First(Kind::End)->contact.pointCount, 0u);
    EXPECT_EQ(groundHears.Count(Kind::End), 1);
}

TEST_F(ContactTest, HandlersMayBreakJointsAndChangeBodiesDuringDelivery) {
    struct Setup {
        // Refs rather than plain pointers, because a case may destroy the box and the cleanup then
        // has to see that it is gone.
        Ref<RigidBody> box, bob;
        Ref<Joint> joint;
    };
    const struct {
        const char* what;
        std::function<void(Scene&, Setup&)> act;
    } cases[] = {
        {"destroys the joint", [](Scene&, Setup& s) { s.bob->Owner().DestroyComponent(*s.joint); }},
        {"disables the joint", [](Scene&, Setup& s) { s.joint->SetEnabled(false); }},
        {"switches the body kinematic", [](Scene&, Setup& s) { s.box->SetIsKinematic(true); }},
        {"deactivates the partner", [](Scene&, Setup& s) { s.bob->Owner().SetActive(false); }},
        {"deactivates the body", [](Scene&, Setup& s) { s.box->Owner().SetActive(false); }},
        {"destroys the body", [](Scene& scene, Setup& s) { scene.Destroy(s.box->Owner()); }},
    };
    for (const auto& [what, act] : cases) {
        SceneObject& ground = Ground();
        Setup s;
        s.box = &BodyBox("Box", {0, 0.6f, 0}, {1, 1, 1});
        // Bob's underside is at 0.35 - 0.25 = 0.1, the same height as the box's at 0.6 - 0.5,
        // which is what makes both land together.
        s.bob = &BodyBox("Bob", {2, 0.35f, 0}, {0.5f, 0.5f, 0.5f});
        s.joint = &s.bob->Owner().AddComponent<Joint>();
        s.joint->SetConnectedBody(s.box.Get());
        // Both touch the ground in the same step; the first handler acts before the second hears of it.
        ground.AddComponent<ContactRecorder>().onBegin = [&, act = act](const Contact&) { act(scene, s); };
        Frames(60);
        // One begin is all that can be asked for: a handler that deactivates or destroys the other
        // body may keep its begin from coming.
        EXPECT_GE(ground.GetComponent<ContactRecorder>()->Count(Kind::Begin), 1) << what;
        EXPECT_TRUE(math::IsFinite(s.bob->Position())) << what;
        // An inactive bob is no longer simulated, so its height says nothing. An active one rests
        // with its centre at 0.25, just above the bound.
        if (s.bob->Owner().ActiveSelf()) {
            EXPECT_GT(s.bob->Position().y, 0.2f) << what << ": still on the ground";
        }
        scene.Destroy(ground);
        if (s.box) scene.Destroy(s.box->Owner());
        scene.Destroy(s.bob->Owner());
        Frames(1);
    }
}

TEST_F(ContactTest, TriggersReportEnterAndExitAndPushNothing) {
    // A body passes through a static trigger; then a trigger carried by a body passes over a static box.
    SceneObject& gate = StaticBox("Gate", {3, 0, 0}, {1, 1, 1});
    gate.GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto& gateHears = gate.AddComponent<ContactRecorder>();
    StaticBox("Kerb", {3, -3, 0}, {1, 1, 1});

    RigidBody& runner = BodyBox("Runner", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    SceneObject& feeler = scene.CreateObject("Feeler", &runner.Owner());
    // The sphere's centre lies on the kerb's top face at y = -2.5, so it dips 0.5 into the kerb
    // while the runner's own box passes far above it.
    feeler.SetLocalPosition({0, -2.5f, 0});
    auto& sphere = feeler.AddComponent<SphereCollider>();
    sphere.SetRadius(0.5f);
    sphere.SetIsTrigger(true);
    // The recorder sits on the body's object and the sphere on a child, so the kerb's contact has
    // to travel up to the body to be counted.
    auto& runnerHears = runner.Owner().AddComponent<ContactRecorder>();
    runner.SetUseGravity(false);
    runner.SetDrag(0.0f);
    // At 5 units/s for 1.5 seconds the runner covers 7.5 units. It overlaps the gate from x = 2.25
    // to 3.75 and is well clear at the end. With gravity and drag off, a change in speed could
    // only come from a push.
    runner.SetVelocity({5, 0, 0});
    Frames(90);

    EXPECT_EQ(gateHears.Count(Kind::Begin, true), 1);
    EXPECT_EQ(gateHears.Count(Kind::End, true), 1);
    EXPECT_EQ(runnerHears.Count(Kind::Begin, true), 2) << "the gate, and the kerb under the feeler";
    EXPECT_EQ(runnerHears.Count(Kind::End, true), 2);
    EXPECT_EQ(runnerHears.Count(Kind::Begin, false), 0);
    EXPECT_NEAR(runner.Velocity().x, 5.0f, 1e-4f) << "nothing pushed back";
    EXPECT_NEAR(runner.Position().y, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace physics_test
