/*
 * Checks that an object marked to be kept passes, with its whole tree, from one scene to the next
 * without a second create or a destroy. Components count their own hooks and routine steps, and
 * the tests compare those counts on either side of a load. Asking for a load changes nothing by
 * itself: the old scene still runs the following frame, and the new one is current once that frame
 * has returned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

/// Counts its hooks and the steps of a routine that waits a frame at a time.
class Survivor : public Component {
public:
    static void Describe(Type<Survivor>&) {}

    int creates = 0, starts = 0, frames = 0, destroys = 0, routineSteps = 0;

protected:
    void OnCreate() override { ++creates; }
    void OnStart() override {
        ++starts;
        // The routine's first step runs inside this call, so routineSteps is already 1 when
        // OnStart returns.
        StartRoutine(Tick());
    }
    void OnFrame() override { ++frames; }
    void OnDestroy() override { ++destroys; }

private:
    Routine Tick() {
        for (;;) {
            ++routineSteps;
            co_await NextFrame();
        }
    }
};

/// Adds a survivor to its target after the frame's hooks, on its second frame.
class LateAdder : public Component {
public:
    static void Describe(Type<LateAdder>&) {}
    Ref<SceneObject> target;

protected:
    void OnAfterFrame() override {
        // The test for exactly 2 makes the addition happen once, however many frames follow.
        if (++frames == 2) target->AddComponent<Survivor>();
    }

private:
    int frames = 0;
};

class KeepAcrossLoadsTest : public testing::Test {
protected:
    KeepAcrossLoadsTest() {
        // The registry is shared by the whole process, so a function static registers the types
        // for the first test alone; the comma expression ends in true just to give it a value.
        static bool registered = (TypeRegistry::Instance().Register<Survivor>("TestSurvivor"),
                                  TypeRegistry::Instance().Register<LateAdder>("TestLateAdder"), true);
        (void)registered;
    }
    void Frame() { engine.RunFrame({1.0f / 60.0f, false}); }
    void LoadSceneWith(const char* objectName) {
        // The lambda runs later, during the frame below, and holds only the pointer: the name must
        // outlive that frame, as a literal does.
        engine.LoadScene([objectName](Scene& s) { s.CreateObject(objectName); });
        Frame();
    }

    Engine engine;
};

TEST_F(KeepAcrossLoadsTest, KeptObjectsGoOnLivingInTheNextScene) {
    Scene& first = engine.CurrentScene();
    SceneObject& kept = first.CreateObject("Kept");
    SceneObject& child = first.CreateObject("Child", &kept);
    Survivor& survivor = kept.AddComponent<Survivor>();
    Survivor& onChild = child.AddComponent<Survivor>();
    Ref<SceneObject> dropped = &first.CreateObject("Dropped");
    first.KeepAcrossLoads(child);  // keeps the top-level object it belongs to
    Frame();
    int stepsBefore = survivor.routineSteps;

    LoadSceneWith("Next");
    Frame();

    Scene& next = engine.CurrentScene();
    EXPECT_NE(&next, &first);
    EXPECT_EQ(next.Find("Kept"), &kept);
    EXPECT_EQ(next.Find("Kept/Child"), &child);
    EXPECT_NE(next.Find("Next"), nullptr);
    EXPECT_FALSE(dropped);
    EXPECT_TRUE(kept.KeptAcrossLoads());
    for (Survivor* s : {&survivor, &onChild}) {
        EXPECT_EQ(s->creates, 1);
        EXPECT_EQ(s->starts, 1);
        EXPECT_EQ(s->destroys, 0);
        // One frame before the load, the old scene's last one, and one in the next scene.
        EXPECT_EQ(s->frames, 3);
        EXPECT_TRUE(s->IsLive());
    }
    EXPECT_EQ(survivor.routineSteps, stepsBefore + 2) << "its routine carries on";
    EXPECT_EQ(next.FindComponent<Survivor>(), &survivor);

    // Kept again at the next load, and destroyed like anything else.
    LoadSceneWith("Third");
    ASSERT_EQ(engine.CurrentScene().Find("Kept"), &kept);
    engine.CurrentScene().Destroy(kept);
    Frame();
    EXPECT_EQ(engine.CurrentScene().Find("Kept"), nullptr);
}

TEST_F(KeepAcrossLoadsTest, AComponentAddedJustBeforeTheLoadStartsInTheNextScene) {
    SceneObject& kept = engine.CurrentScene().CreateObject("Kept");
    engine.CurrentScene().KeepAcrossLoads(kept);
    // The adder itself is not kept, so it goes with the old scene.
    engine.CurrentScene().CreateObject("Adder").AddComponent<LateAdder>().target = &kept;
    Frame();
    engine.LoadScene([](Scene& s) { s.CreateObject("Next"); });
    Frame();
    // Added after the last starts of the old scene's final frame.
    auto* late = kept.GetComponent<Survivor>();
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->creates, 1);
    EXPECT_EQ(late->starts, 0);
    Frame();
    EXPECT_EQ(late->starts, 1);
    EXPECT_EQ(late->frames, 1);
}

}  // namespace
