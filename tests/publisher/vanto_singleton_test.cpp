/*
 * Checks how a singleton component is found, made and removed. Instance takes the first one in the
 * scene or else makes an object of its own, which lives through scene loads. The tests run a frame
 * after each load, removal or quit before looking at the outcome.
 */
#include "publisher/vanto_singleton.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

using namespace engine;

namespace {

class Keeper final : public VantoSingleton<Keeper> {
public:
    static void Describe(Type<Keeper>&) {}
    int label = 0;
};

class VantoSingletonTest : public testing::Test {
protected:
    VantoSingletonTest() {
        // The fixture is built anew for each test, but the static registers the type once in the
        // whole process.
        static bool registered = (TypeRegistry::Instance().Register<Keeper>("TestKeeper"), true);
        (void)registered;
    }
    void Frame() { engine.RunFrame({1.0f / 60.0f, false}); }
    Engine engine;
};

TEST_F(VantoSingletonTest, MakesItsOwnObjectWhenThereIsNoneAndKeepsItAcrossLoads) {
    Keeper& made = Keeper::Instance();
    // The name uses the registered TestKeeper, not the class name.
    EXPECT_EQ(made.Owner().Name(), "Vanto_TestKeeper_Singleton");
    EXPECT_EQ(&Keeper::Instance(), &made);
    engine.LoadScene([](Scene& s) { s.CreateObject("Next"); });
    Frame();
    EXPECT_EQ(&Keeper::Instance(), &made);
    EXPECT_EQ(engine.CurrentScene().Find("Vanto_TestKeeper_Singleton"), &made.Owner());
}

TEST_F(VantoSingletonTest, TakesTheFirstInTheSceneAndRemovesTheOthers) {
    Scene& scene = engine.CurrentScene();
    Keeper& first = scene.CreateObject("First").AddComponent<Keeper>();
    // A Ref turns false once its component is gone, where a plain reference would dangle.
    Ref<Keeper> second = &scene.CreateObject("Second").AddComponent<Keeper>();
    EXPECT_EQ(&Keeper::Instance(), &first);
    Frame();
    EXPECT_FALSE(second);
    EXPECT_NE(scene.Find("Second"), nullptr) << "only the component goes";
    EXPECT_EQ(scene.Find("Vanto_TestKeeper_Singleton"), nullptr);
}

TEST_F(VantoSingletonTest, ComesBackAfterItsObjectIsDestroyedAndGoesAtQuit) {
    Ref<Keeper> first = &Keeper::Instance();
    engine.CurrentScene().Destroy(first->Owner());
    Frame();
    EXPECT_FALSE(first);
    Ref<Keeper> second = &Keeper::Instance();
    EXPECT_TRUE(second);
    Frame();
    engine.CurrentScene().SendQuit();
    Frame();
    EXPECT_FALSE(second);
}

}  // namespace
