/*
 * Pins down the order of component hooks within a frame, and how handles, clones, parenting and
 * routines behave around them. Recorder components append "label.hook" to one shared journal, and
 * tests compare it whole, so a missing, extra or misplaced call fails. The fixture empties the
 * journal and builds a new engine for each test; a test then changes the scene, runs frames of a
 * sixtieth of a second and reads the result. Tests often clear the journal again after their
 * setup, to leave creation and enabling out of the comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "test_support.h"

using namespace engine;

namespace {

// Global because hooks have no other way to reach the running test; it outlives each test, so the
// fixture has to clear it.
std::vector<std::string> journal;

/// Writes each hook it receives to the journal.
class Recorder : public Component {
public:
    // The callback onStart is not described here, so only the three plain fields are known to the
    // type system.
    static void Describe(Type<Recorder>& type) {
        type.Field("label", &Recorder::label).Field("partner", &Recorder::partner).Field("count", &Recorder::count);
    }

    std::string label;
    Ref<SceneObject> partner;
    int count = 0;
    std::function<void(Recorder&)> onStart;

protected:
    // The label is read when the hook runs. A hook that comes before the label is set is written
    // with nothing in front of the dot, as in ".create".
    void Note(const char* hook) { journal.push_back(label + "." + hook); }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override {
        Note("start");
        if (onStart) onStart(*this);
    }
    void OnPhysicsStep() override { Note("step"); }
    void OnFrame() override { Note("frame"); }
    void OnAfterFrame() override { Note("after"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
};

/// Uses a reference every frame, whether or not it is still there.
class Dereferencer : public Component {
public:
    static void Describe(Type<Dereferencer>&) {}
    Ref<SceneObject> target;
    int framesSeen = 0;

protected:
    void OnFrame() override {
        // An empty target throws here, which leaves framesSeen as it was: the counter tells
        // completed hooks from broken ones.
        target->Name();
        ++framesSeen;
    }
};

/// Has something to do after the frame alone.
class AfterOnly : public Component {
public:
    static void Describe(Type<AfterOnly>&) {}

protected:
    void OnAfterFrame() override { journal.push_back("late.after"); }
};

// Registers in its constructor, so that one function static in the fixture does it once for the
// whole process.
struct Registered {
    Registered() {
        TypeRegistry::Instance().Register<Recorder>("TestRecorder");
        TypeRegistry::Instance().Register<Dereferencer>("TestDereferencer");
        TypeRegistry::Instance().Register<AfterOnly>("TestAfterOnly");
    }
};

class SceneTest : public testing::Test {
protected:
    SceneTest() {
        static Registered registered;
        journal.clear();
    }
    Engine engine;
    // Bound once, when the fixture is built, so it must be declared after the engine. It would not
    // follow a load to another scene; the tests here stay in the first.
    Scene& scene = engine.CurrentScene();
    void Frame() { engine.RunFrame({1.0f / 60.0f, false}); }
};

}  // namespace

TEST_F(SceneTest, HooksRunInTheOrderOfAFrame) {
    SceneObject& o = scene.CreateObject("A");
    o.AddComponent<Recorder>().label = "a";
    // Adding to a live object runs creation and enable at once, before the label was even set.
    EXPECT_EQ(journal, (std::vector<std::string>{".create", ".enable"}));
    journal.clear();
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.start", "a.step", "a.frame", "a.after"}));
    journal.clear();
    scene.Destroy(o);
    EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
    Frame();
    // The doomed object still gets its step and both frame hooks; disable and destroy come after
    // them.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.step", "a.frame", "a.after", "a.disable", "a.destroy"}));
}

// Components with nothing to do at a hook stop being called there; the rest keep their order through it all.
TEST_F(SceneTest, EachStepAndFrameHookKeepsItsOrderAsIdleComponentsDropOut) {
    SceneObject& a = scene.CreateObject("A");
    a.AddComponent<Recorder>().label = "a";
    // Placed between A and C on purpose: "late.after" must show up between "a.after" and
    // "c.after", although this component takes no part in the step or frame hooks.
    scene.CreateObject("B").AddComponent<AfterOnly>();
    SceneObject& c = scene.CreateObject("C");
    c.AddComponent<Recorder>().label = "c";
    // Uses up the starts, so that the frames compared below hold only the recurring hooks.
    Frame();
    const std::vector<std::string> steady{"a.step", "c.step", "a.frame", "c.frame", "a.after", "late.after", "c.after"};
    for (int i = 0; i < 3; ++i) {
        journal.clear();
        Frame();
        EXPECT_EQ(journal, steady) << "frame " << i;
    }
    a.SetActive(false);
    Frame();
    a.SetActive(true);
    // Cleared after switching back on, so the disable and enable entries do not count. A must then
    // come first again, not behind C.
    journal.clear();
    Frame();
    EXPECT_EQ(journal, steady) << "back in its place once active again";
    scene.Destroy(c);
    Frame();
    Recorder& d = scene.CreateObject("D").AddComponent<Recorder>();
    d.label = "d";
    // D's start falls in this frame, which is not compared; the next one shows D in last place,
    // where C was.
    Frame();
    journal.clear();
    Frame();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.step", "d.step", "a.frame", "d.frame", "a.after", "late.after", "d.after"}));
}

TEST_F(SceneTest, DeactivationRunsDisableThroughTheSubtreeAtOnce) {
    SceneObject& parent = scene.CreateObject("P");
    SceneObject& child = scene.CreateObject("C", &parent);
    parent.AddComponent<Recorder>().label = "p";
    child.AddComponent<Recorder>().label = "c";
    journal.clear();
    parent.SetActive(false);
    // No frame runs in between: the hooks have been called, parent before child, by the time
    // SetActive returns.
    EXPECT_EQ(journal, (std::vector<std::string>{"p.disable", "c.disable"}));
    EXPECT_FALSE(child.ActiveInHierarchy());
    journal.clear();
    parent.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.enable", "c.enable"}));
}

TEST_F(SceneTest, StartRunsBeforeTheFirstPhysicsStepEvenForObjectsMadeInAStart) {
    SceneObject& o = scene.CreateObject("A");
    Recorder& r = o.AddComponent<Recorder>();
    r.label = "a";
    // Creates an object while starts are being run. Its start must still come before "a.step", so
    // the engine has to pick up newcomers before it goes on to physics.
    r.onStart = [this](Recorder&) {
        Recorder& late = scene.CreateObject("B").AddComponent<Recorder>();
        late.label = "b";
    };
    journal.clear();
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.start", ".create", ".enable", "b.start", "a.step", "b.step",
                                                 "a.frame", "b.frame", "a.after", "b.after"}));
}

TEST_F(SceneTest, AHandleReadsEmptyOnceItsTargetIsDestroyed) {
    SceneObject& o = scene.CreateObject("A");
    Ref<SceneObject> ref = &o;
    Ref<Recorder> comp = &o.AddComponent<Recorder>();
    EXPECT_TRUE(ref);
    scene.Destroy(o);
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_FALSE(comp);
    // Following an empty handle throws instead of reading a dead object.
    EXPECT_THROW(ref->Name(), EmptyRefError);
    // A new object in the same slot does not revive the old handle.
    SceneObject& other = scene.CreateObject("B");
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Ref<SceneObject>(&other));
}

TEST_F(SceneTest, AnEmptyHandleCostsOneHookAndOneLoggedError) {
    SceneObject& target = scene.CreateObject("T");
    Dereferencer& d = scene.CreateObject("D").AddComponent<Dereferencer>();
    d.target = &target;
    Frame();
    EXPECT_EQ(d.framesSeen, 1);
    scene.Destroy(target);
    // The target lasts until the end of this frame, so the hook succeeds a second time and
    // framesSeen reaches 2.
    Frame();
    {
        // Two frames with an empty target give one error each. The component is still called in
        // the second, so the first failure did not switch it off.
        testing_support::ExpectLoggedErrors expect(2);
        Frame();
        Frame();
    }
    EXPECT_EQ(d.framesSeen, 2);
}

TEST_F(SceneTest, CloningCopiesFieldsAndRemapsInnerReferences) {
    // A template outside the scene is inert: no hooks.
    SceneObject templ("Lamp");
    Recorder& post = templ.AddComponent<Recorder>();
    post.label = "post";
    post.count = 7;
    EXPECT_TRUE(journal.empty());

    SceneObject& external = scene.CreateObject("External");
    Scene& s = scene;
    // With a null parent the copy becomes a top-level object, which is how Find("Lamp") reaches it
    // at the end.
    SceneObject& live = s.Instantiate(templ, nullptr);
    (void)live;
    // Build a template with a child and references to it and to something outside.
    SceneObject& root = s.CreateObject("Root");
    SceneObject& bulb = s.CreateObject("Bulb", &root);
    Recorder& rootRec = root.AddComponent<Recorder>();
    // One reference points inside the tree to be copied and the other, on the bulb, points outside
    // it; the copy must treat them differently.
    rootRec.partner = &bulb;
    Recorder& bulbRec = bulb.AddComponent<Recorder>();
    bulbRec.partner = &external;
    bulbRec.label = "bulb";

    SceneObject& copy = s.Instantiate(root, nullptr);
    SceneObject* copiedBulb = copy.Find("Bulb");
    ASSERT_NE(copiedBulb, nullptr);
    EXPECT_NE(copiedBulb, &bulb);
    EXPECT_EQ(copy.GetComponent<Recorder>()->partner.Get(), copiedBulb) << "inner reference follows the copy";
    EXPECT_EQ(copiedBulb->GetComponent<Recorder>()->partner.Get(), &external) << "outer reference stays";
    EXPECT_EQ(copiedBulb->GetComponent<Recorder>()->label, "bulb");
    EXPECT_EQ(s.Find("Lamp")->GetComponent<Recorder>()->count, 7);
}

TEST_F(SceneTest, ACloneRunsNoHookBeforeItIsPlacedAndParented) {
    SceneObject templ("T");
    templ.AddComponent<Recorder>().label = "t";
    SceneObject& parent = scene.CreateObject("Parent");
    parent.SetLocalPosition({5, 0, 0});
    journal.clear();
    SceneObject& c = scene.Instantiate(templ, &parent, {1, 2, 3}, math::Identity());
    // The hooks already carry the label "t", unlike those of AddComponent: the fields were copied
    // before OnCreate ran.
    EXPECT_EQ(journal, (std::vector<std::string>{"t.create", "t.enable"}));
    EXPECT_EQ(c.Parent(), &parent);
    // The position passed in is relative to the parent: 5 + 1 = 6 along x, and 2 and 3 unchanged.
    EXPECT_EQ(c.Position(), Vec3(6, 2, 3));
}

TEST_F(SceneTest, ReparentingKeepsWorldPlacementAndAppendsAsLastChild) {
    SceneObject& a = scene.CreateObject("A");
    a.SetLocalPosition({10, 0, 0});
    a.SetLocalRotation(math::Euler(0, 90, 0));
    SceneObject& first = scene.CreateObject("First", &a);
    SceneObject& b = scene.CreateObject("B");
    b.SetLocalPosition({1, 2, 3});
    // By default the world placement is kept and the local one recomputed; passing false below
    // does the reverse.
    b.SetParent(&a);
    EXPECT_EQ(&a.Child(1), &b);
    EXPECT_NEAR(glm::distance(b.Position(), Vec3(1, 2, 3)), 0.0f, 1e-4f);
    Vec3 local = b.LocalPosition();
    b.SetParent(&first, false);
    EXPECT_EQ(b.LocalPosition(), local);
    // First has no offset or turn of its own, so the world position is A's position plus A's turn
    // applied to the local one.
    EXPECT_NEAR(glm::distance(b.Position(), Vec3(10, 0, 0) + math::Euler(0, 90, 0) * local), 0.0f, 1e-4f);
    EXPECT_EQ(a.Find("First/B"), &b);
}

namespace {
// The log is held by reference across every wait, so it must outlive the routine.
Routine Steps(std::vector<std::string>& log) {
    log.push_back("first");
    co_await NextFrame{};
    log.push_back("second");
    co_await WaitSeconds{0.5f};
    log.push_back("half a second");
    co_await WaitPhysicsStep{};
    log.push_back("physics");
}
Routine Outer(std::vector<std::string>& log) {
    co_await Steps(log);
    log.push_back("outer done");
}
}  // namespace

TEST_F(SceneTest, RoutinesRunTheirFirstStepAtOnceAndWaitOnScaledTime) {
    Recorder& r = scene.CreateObject("A").AddComponent<Recorder>();
    Frame();
    std::vector<std::string> log;
    r.StartRoutine(Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    Frame();
    EXPECT_EQ(log.size(), 2u);
    // 29 sixtieths are about 0.483 seconds, just short of the wait. The two frames after that
    // leave room for the wait to end and for the physics step behind it.
    for (int i = 0; i < 29; ++i) Frame();
    EXPECT_EQ(log.size(), 2u) << "29 frames are under half a second";
    Frame();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "half a second", "physics", "outer done"}));
}

TEST_F(SceneTest, DisablingStopsRoutinesAndTimeScaleZeroStopsStepsNotFrames) {
    Recorder& r = scene.CreateObject("A").AddComponent<Recorder>();
    Frame();
    std::vector<std::string> log;
    r.StartRoutine(Steps(log));
    r.SetEnabled(false);
    r.SetEnabled(true);
    // Sixty frames are a full second, twice the wait in Steps, yet only "first" is logged:
    // enabling again does not revive a stopped routine.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(log.size(), 1u);

    journal.clear();
    Time::timeScale = 0.0f;
    Frame();
    // The scale is shared by everything in the process, so it is put back before the check.
    Time::timeScale = 1.0f;
    EXPECT_EQ(journal, (std::vector<std::string>{".frame", ".after"}));
}
