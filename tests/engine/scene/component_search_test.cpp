/*
 * Checks that a scene's search by component type returns the right components in the right order
 * while objects are added, switched off, destroyed or carried into another scene. Lamps turns a
 * search into a string of object names, so one comparison covers both membership and order. A
 * counter of whole-scene walks shows that only a type's first search walks the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

class Lamp : public Component {
public:
    static void Describe(Type<Lamp>&) {}
};

class Torch final : public Lamp {
public:
    // Naming the base here is what tells the type system that a Torch is also a Lamp.
    static void Describe(Type<Torch>& type) { type.Base<Lamp>(); }
};

class Bench final : public Component {
public:
    static void Describe(Type<Bench>&) {}
};

class ComponentSearchTest : public testing::Test {
protected:
    ComponentSearchTest() {
        // The fixture is built anew for each test but the registry is shared, so a static makes
        // registration happen once.
        static bool registered =
            (TypeRegistry::Instance().Register<Lamp>("TestLamp"), TypeRegistry::Instance().Register<Torch>("TestTorch"),
             TypeRegistry::Instance().Register<Bench>("TestBench"), true);
        (void)registered;
    }
    void Frame() { engine.RunFrame({1.0f / 60.0f, false}); }

    /// The names of the objects of the lamps found, in the order found.
    std::string Lamps(bool includeInactive = false) {
        std::vector<Lamp*> found;
        engine.CurrentScene().FindComponents(found, includeInactive);
        std::string names;
        for (Lamp* l : found) names += l->Owner().Name();
        return names;
    }

    template <class T>
    T& Add(const char* name, SceneObject* parent = nullptr) {
        return engine.CurrentScene().CreateObject(name, parent).AddComponent<T>();
    }

    Engine engine;
};

}  // namespace

TEST_F(ComponentSearchTest, ASearchedTypeFollowsComponentsAsTheyComeAndGoInCreationOrder) {
    Scene& scene = engine.CurrentScene();
    Add<Lamp>("a");
    Add<Bench>("-");
    Torch& b = Add<Torch>("b");
    Lamp& c = Add<Lamp>("c");
    EXPECT_EQ(Lamps(), "abc") << "subtypes in their place among the rest";
    Frame();  // The frame's own first searches (cameras, lights, ...) walk the scene too, once.
    // The counter is static and has already counted earlier walks, so later checks compare against
    // this value.
    uint64_t scans = Scene::WholeSceneScans();

    Add<Torch>("d");
    b.SetEnabled(false);
    EXPECT_EQ(Lamps(), "acd");
    EXPECT_EQ(Lamps(true), "abcd");
    c.Owner().SetActive(false);
    EXPECT_EQ(Lamps(), "ad");
    b.SetEnabled(true);
    c.Owner().SetActive(true);

    // Destroyed objects go at the end of the frame, children with them; the scene then closes up its list.
    SceneObject& e = scene.CreateObject("e");
    e.AddComponent<Lamp>();
    Add<Torch>("f", &e);
    Add<Lamp>("g");
    EXPECT_EQ(Lamps(), "abcdefg");
    scene.Destroy(b.Owner());
    scene.Destroy(e);
    EXPECT_EQ(Lamps(), "abcdefg") << "until the end of the frame";
    // From here b and e refer to destroyed objects and must not be used; f went with its parent e.
    Frame();
    EXPECT_EQ(Lamps(), "acdg");
    // After closing up, the removal still finds the right one.
    c.Owner().DestroyComponent(c);
    // Only the component is gone; the object named c remains.
    Frame();
    EXPECT_EQ(Lamps(), "adg");
    Add<Lamp>("h");
    EXPECT_EQ(Lamps(), "adgh");
    EXPECT_EQ(scene.FindComponent<Lamp>()->Owner().Name(), "a");
    EXPECT_EQ(Scene::WholeSceneScans(), scans) << "searched before, so never walked again";

    // Has to follow the check above, since this search adds a walk of its own.
    EXPECT_EQ(scene.FindComponent<Bench>()->Owner().Name(), "-");
    EXPECT_EQ(Scene::WholeSceneScans(), scans + 1) << "a type's first search walks the scene once";
}

TEST_F(ComponentSearchTest, AnObjectKeptAcrossALoadIsFoundInTheNewSceneAlone) {
    Scene& first = engine.CurrentScene();
    Add<Lamp>("x");
    SceneObject& kept = first.CreateObject("k");
    kept.AddComponent<Torch>();
    Add<Lamp>("m", &kept);
    first.KeepAcrossLoads(kept);
    EXPECT_EQ(Lamps(), "xkm");

    engine.LoadScene([](Scene& s) { s.CreateObject("n").AddComponent<Lamp>(); });
    Frame();
    EXPECT_EQ(Lamps(), "kmn") << "kept objects come ahead of the new scene's own";
    // The old reference still works because the object itself was carried over. Its child m goes
    // with it.
    engine.CurrentScene().Destroy(kept);
    Frame();
    EXPECT_EQ(Lamps(), "n");
}
