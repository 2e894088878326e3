/*
 * Loads template, data and scene files and compares the resulting objects with the values expected
 * from them. Templates come from Resources as inert object trees; the tests copy them into the
 * engine's current scene and look at the copies as well as the originals. The walker helpers take
 * a root, so the same expectations serve a template and its copy, and references are compared with
 * objects found under that root. Hook counts and the flags noted in OnCreate show when a copy
 * comes to life. The last test covers layer names, which are shared by the whole program.
 */
#include <gtest/gtest.h>

#include "asset_test_types.h"
#include "engine/assets/template.h"
#include "engine/engine.h"
#include "engine/scene/layers.h"
#include "test_support.h"

using namespace engine;
using asset_test::Crate;
using asset_test::HookCounter;
using asset_test::Lamp;
using asset_test::Mood;
using asset_test::Tuning;
using asset_test::Walker;

namespace {

constexpr float kClose = 1e-5f;

class TemplateTest : public testing::Test {
protected:
    TemplateTest() { asset_test::UseTestData(); }

    // Throws where a test would use ASSERT, because GoogleTest's fatal assertions need a function
    // that returns void and this one returns a reference.
    static const SceneObject& Root(const char* path) {
        const Template* t = Resources::Load<Template>(path);
        if (!t) throw std::runtime_error(std::string("no template at ") + path);
        return t->Root();
    }
    void Frame() { engine.RunFrame({1.0f / 60.0f, false}); }

    Engine engine;
    // Must stay below engine: members are initialized in the order they are declared, and this one
    // is bound to a scene that the engine supplies.
    Scene& scene = engine.CurrentScene();
};

void ExpectNear(const Vec3& actual, const Vec3& expected, const char* what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], kClose) << what << "[" << i << "]";
}

// A quaternion and its negative describe the same rotation, so the dot product of two equal
// rotations may be 1 or -1. Taking the absolute value accepts both.
void ExpectSameRotation(const Quat& actual, const Quat& expected, const char* what) {
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, kClose) << what;
}

/// The values written in Props/Walker.json, checked on the template and on a copy of it alike.
void ExpectWalkerValues(const Walker& w, const SceneObject& root) {
    EXPECT_TRUE(w.brave);
    EXPECT_EQ(w.steps, -12);
    // Too large for a signed 32-bit integer, which ends at 2147483647, so reading it through one
    // would spoil it. The distance below does not fit in 32 bits at all.
    EXPECT_EQ(w.coins, 4000000000u);
    EXPECT_EQ(w.distance, 5000000000);
    EXPECT_FLOAT_EQ(w.speed, 1.25f);
    // Compared as a double: a value that had passed through a float would be about 0.1000000015
    // and fail.
    EXPECT_DOUBLE_EQ(w.precise, 0.1);
    EXPECT_EQ(w.greeting, "hi");
    EXPECT_EQ(w.offset, Vec2(1, 2));
    EXPECT_EQ(w.reach, Vec3(3, 4, 5));
    EXPECT_EQ(w.weights, Vec4(0.1f, 0.2f, 0.3f, 0.4f));
    ExpectSameRotation(w.facing, math::Euler(10, 20, 30), "facing");
    // 128 of 255 is about 0.502, not 0.5, so this exact comparison tells a byte channel from the
    // plain 0.5 in the stride's tint below.
    EXPECT_EQ(w.shirt, (Color{1.0f, 128.0f / 255.0f, 0.0f, 1.0f}));
    // Keys given without slopes get the slope between their neighbours: a straight line here.
    EXPECT_FLOAT_EQ(w.gait.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(w.gait.Evaluate(1.0f), 2.0f);
    EXPECT_NEAR(w.glow.Evaluate(0.5f).g, 0.5f, kClose);
    EXPECT_EQ(w.mood, Mood::Grumpy);
    EXPECT_EQ(w.pauses, (std::vector<float>{0.5f, 1.5f}));
    EXPECT_FLOAT_EQ(w.stride.length, 0.8f);
    EXPECT_EQ(w.stride.count, 3);
    EXPECT_EQ(w.stride.tint, (Color{0.0f, 0.5f, 1.0f, 1.0f}));
    ASSERT_EQ(w.strides.size(), 2u);
    EXPECT_FLOAT_EQ(w.strides[1].length, 2.0f);
    EXPECT_EQ(w.strides[1].tint, (Color{0.0f, 1.0f, 0.0f, 128.0f / 255.0f}));
    // The lookup starts at the root passed in. For a copy, a reference that still pointed into the
    // template would therefore fail here.
    EXPECT_EQ(w.target.Get(), root.Find("Body/ArmL"));
    EXPECT_EQ(w.partner.Get(), root.Find("Body")->GetComponent<Walker>());
    ASSERT_EQ(w.feet.size(), 3u);
    EXPECT_EQ(w.feet[0].Get(), root.Find("Body/LegL"));
    EXPECT_EQ(w.feet[1].Get(), root.Find("Body/LegR"));
    // An empty reference keeps its place in the list, so the size is 3 and not 2.
    EXPECT_EQ(w.feet[2].Get(), nullptr);
    // Assets are shared, not copied with the tree: the template and its copy both hold the pointer
    // that Resources gives out.
    EXPECT_EQ(w.tuning, Resources::Load<Tuning>("Data/Tuning"));
}

void ExpectWalkerTree(const SceneObject& root) {
    EXPECT_EQ(root.Name(), "Stroller");
    EXPECT_EQ(root.Layer(), asset_test::kFigureLayer);
    EXPECT_EQ(root.Tag(), "Walker");
    ExpectNear(root.LocalPosition(), {1, 2, 3}, "position");
    // A quarter turn about y points the object's forward along +x.
    ExpectNear(root.LocalRotation() * math::kForward, math::kRight, "rotation");
    ExpectNear(root.LocalScale(), Vec3(2), "scale");
    ASSERT_EQ(root.ComponentCount(), 2u);
    const auto* crate = root.GetComponent<Crate>();
    ASSERT_NE(crate, nullptr);
    // The weight is declared in Prop, so this shows that a crate also reads the fields of its base
    // type.
    EXPECT_FLOAT_EQ(crate->weight, 7.0f);
    EXPECT_EQ(crate->label, "spare shoes");
    EXPECT_FALSE(crate->Enabled());
    const SceneObject* body = root.Find("Body");
    ASSERT_NE(body, nullptr);
    // An inactive object is still found by path, as the lookup above shows.
    EXPECT_FALSE(body->ActiveSelf());
    EXPECT_EQ(body->Layer(), 5);
    ASSERT_NE(body->GetComponent<Walker>(), nullptr);
    // A reference can point upward too, here from the child back to the root.
    EXPECT_EQ(body->GetComponent<Walker>()->target.Get(), &root);
    EXPECT_EQ(body->GetComponent<Walker>()->partner.Get(), nullptr);
    // Comes last because it follows Body and its Walker without a test of its own; the assertions
    // above return early if either is missing.
    ExpectWalkerValues(*root.GetComponent<Walker>(), root);
}

}  // namespace

TEST_F(TemplateTest, ReadsEveryKindOfField) { ExpectWalkerTree(Root("Props/Walker")); }

TEST_F(TemplateTest, ACopyKeepsEveryFieldAndPointsIntoItself) {
    const SceneObject& original = Root("Props/Walker");
    SceneObject& copy = scene.Instantiate(original);
    ExpectWalkerTree(copy);
    // Equal names would hide a reference into the template, so the objects themselves are
    // compared.
    EXPECT_NE(copy.GetComponent<Walker>()->target.Get(), original.Find("Body/ArmL"));
}

TEST_F(TemplateTest, ReadsEveryKindOfFieldOfADataAsset) {
    const Tuning* t = Resources::Load<Tuning>("Data/Tuning");
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->speed, 2.5f);
    EXPECT_EQ(t->lives, 3);
    EXPECT_EQ(t->title, "Morning walk");
    EXPECT_EQ(t->mood, Mood::Cheerful);
    EXPECT_EQ(t->gravity, Vec3(0, -9.5f, 0));
    EXPECT_FLOAT_EQ(t->ease.Evaluate(1.0f), 2.0f);
    ASSERT_EQ(t->strides.size(), 2u);
    EXPECT_FLOAT_EQ(t->strides[0].length, 0.6f);
    EXPECT_EQ(t->strides[0].count, 2);
    EXPECT_EQ(t->strides[0].tint, (Color{1.0f, 128.0f / 255.0f, 0.0f, 1.0f}));
    EXPECT_EQ(t->strides[1].count, 0) << "an unwritten field keeps its default";
    EXPECT_EQ(t->flags, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(t->fallback, Resources::Load<Tuning>("Data/Fallback"));
    EXPECT_EQ(t->Path(), "Data/Tuning");
}

TEST_F(TemplateTest, IsInertUntilInstantiated) {
    const SceneObject& lamp = Root("Props/Lamp");
    // The fixture set the count to 0, so this shows that loading ran no hook at all.
    EXPECT_EQ(HookCounter::hooksRun, 0);
    EXPECT_EQ(lamp.GetScene(), nullptr);
    EXPECT_FALSE(lamp.GetComponent<Lamp>()->IsLive());

    SceneObject& copy = scene.Instantiate(lamp);
    // Hooks that wait for a frame need this one; with it the lamp's count is 1 create + 1 enable +
    // 1 start + 1 frame = 4.
    Frame();
    EXPECT_EQ(HookCounter::hooksRun, 4) << "create, enable, start, one frame";
    const Lamp* live = copy.GetComponent<Lamp>();
    EXPECT_TRUE(live->sawSceneAtCreate);
    // The target is the bulb, a child of the lamp. It was already in the scene when the lamp's
    // OnCreate ran, so a hook can use its references at once.
    EXPECT_TRUE(live->targetWasPlacedAtCreate);
    EXPECT_EQ(live->bulb.Get(), copy.Find("Bulb"));
    EXPECT_FALSE(lamp.GetComponent<Lamp>()->IsLive()) << "the template itself stays inert";
}

TEST_F(TemplateTest, ExtendsAnotherAndNestsInstances) {
    const SceneObject& base = Root("Characters/Base");
    const SceneObject& wendle = Root("Characters/Wendle");

    EXPECT_EQ(wendle.Name(), "Wendle") << "a template is named after its own file";
    EXPECT_EQ(wendle.Layer(), asset_test::kFigureLayer);
    EXPECT_EQ(wendle.Tag(), "Player");
    const Walker* walker = wendle.GetComponent<Walker>();
    ASSERT_NE(walker, nullptr);
    EXPECT_FLOAT_EQ(walker->speed, 2.0f);
    EXPECT_EQ(walker->target.Get(), wendle.Find("Body/Head")) << "the base's reference follows the copy";

    ExpectNear(wendle.Find("Body/Head")->LocalScale(), Vec3(1.5f), "head scale");
    ASSERT_NE(wendle.Find("Body/Head/Nose"), nullptr);
    EXPECT_NE(wendle.Find("Body/LeftArm"), nullptr);
    // Paths use the names of the finished tree: here the arm answers to LeftArm, while the base,
    // looked at below, still has ArmL.
    EXPECT_EQ(wendle.Find("Body/ArmL"), nullptr);
    ExpectNear(wendle.Find("Body/ArmR")->LocalPosition(), {0.3f, 0.2f, 0}, "untouched arm");
    // Two lamps live in this tree and each keeps its own bulb: the root's is the nose, and the
    // torch's is the Bulb beneath the torch itself.
    EXPECT_EQ(wendle.GetComponent<Lamp>()->bulb.Get(), wendle.Find("Body/Head/Nose"));

    const SceneObject* torch = wendle.Find("Torch");
    ASSERT_NE(torch, nullptr);
    ExpectNear(torch->LocalPosition(), {1, 0, 0}, "torch");
    EXPECT_FALSE(torch->Find("Bulb")->ActiveSelf());
    // The torch has 7 while Props/Lamp keeps its 1, as the last line of this test confirms: values
    // set on an instance do not reach the template it came from.
    EXPECT_FLOAT_EQ(torch->GetComponent<Lamp>()->brightness, 7.0f);
    EXPECT_EQ(torch->GetComponent<Lamp>()->bulb.Get(), torch->Find("Bulb"));

    EXPECT_FLOAT_EQ(base.GetComponent<Walker>()->speed, 1.0f) << "the base is left as it was";
    EXPECT_NE(base.Find("Body/ArmL"), nullptr);
    EXPECT_EQ(base.Find("Body/Head/Nose"), nullptr);
    EXPECT_FLOAT_EQ(Root("Props/Lamp").GetComponent<Lamp>()->brightness, 1.0f);
}

TEST_F(TemplateTest, ASceneFilePlacesItsChildrenAtTheTopLevelBeforeAnyHook) {
    ASSERT_TRUE(LoadSceneInto(scene, "Scenes/Street"));
    SceneObject* lamp = scene.Find("LampA");
    SceneObject* watcher = scene.Find("Watcher");
    ASSERT_NE(lamp, nullptr);
    ASSERT_NE(watcher, nullptr);
    // No parent means that the root of the scene file is not placed in the scene as an object of
    // its own.
    EXPECT_EQ(lamp->Parent(), nullptr);
    EXPECT_EQ(watcher->Parent(), nullptr);
    ExpectNear(lamp->Position(), {0, 0, 5}, "lamp");
    const Walker* w = watcher->GetComponent<Walker>();
    EXPECT_EQ(w->target.Get(), scene.Find("LampA/Bulb")) << "a reference between top-level objects";
    // The flag was noted in OnCreate, and the target sits under a different top-level object. It
    // can be true only if LampA was placed before the watcher's hook ran.
    EXPECT_TRUE(w->targetWasPlacedAtCreate);
    EXPECT_TRUE(w->IsLive());
}

TEST_F(TemplateTest, ASceneMustBeAPlainHolderOfObjects) {
    // One error for each refused file.
    testing_support::ExpectLoggedErrors errors(2);
    EXPECT_FALSE(LoadSceneInto(scene, "Props/Lamp")) << "its root has a component";
    EXPECT_FALSE(LoadSceneInto(scene, "Scenes/Nowhere"));
    // A refused scene must leave nothing behind, not even part of its objects.
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(TemplateTest, BindsMethodsByNameAndACopyCallsItsOwnTargets) {
    const SceneObject& original = Root("Props/Switch");
    SceneObject& copy = scene.Instantiate(original);
    const auto& calls = copy.GetComponent<asset_test::Button>()->onPress;
    ASSERT_EQ(calls.size(), 2u);
    Lamp* lamp = copy.Find("Lamp")->GetComponent<Lamp>();
    // The binding was copied with the tree and now leads to the copy's lamp, so pressing a copied
    // button cannot change the template.
    EXPECT_EQ(calls[0].Target(), lamp);
    EXPECT_TRUE(calls[0].Invoke());
    EXPECT_FLOAT_EQ(lamp->brightness, 4.0f);
    // The copy went to 4 and the template is still at 1.
    EXPECT_FLOAT_EQ(original.Find("Lamp")->GetComponent<Lamp>()->brightness, 1.0f);
    // The order matters: the lamp stands at 4 from the first call, so a 0 afterwards has to come
    // from this one.
    EXPECT_TRUE(calls[1].Invoke());
    EXPECT_FLOAT_EQ(lamp->brightness, 0.0f);
    EXPECT_FALSE(MethodBinding().Invoke()) << "an unset call does nothing";
}

TEST(Layers, MapNamesToIndices) {
    Layers::SetName(30, "TestWater");
    EXPECT_EQ(Layers::IndexOf("TestWater"), 30);
    EXPECT_EQ(Layers::Name(30), "TestWater");
    EXPECT_EQ(Layers::IndexOf("Default"), 0);
    EXPECT_EQ(Layers::IndexOf("TestLava"), -1);
    // Bit n stands for layer n, so layers 0 and 30 give 1 + 1073741824 = 1073741825.
    EXPECT_EQ(Layers::Mask({"Default", "TestWater"}), (1u << 0) | (1u << 30));
    EXPECT_THROW(Layers::SetName(31, "TestWater"), std::invalid_argument) << "one name, one layer";
    EXPECT_THROW(Layers::SetName(32, "TestAir"), std::invalid_argument);
    // IndexOf answers an unknown name with -1, which cannot be a bit position, so Mask throws
    // instead.
    EXPECT_THROW(Layers::Mask({"TestLava"}), std::invalid_argument);
    // An empty name frees the layer again. Names outlive a test, so without this TestWater would
    // remain for tests that run later in the same process.
    Layers::SetName(30, "");
    EXPECT_EQ(Layers::IndexOf("TestWater"), -1);
}
