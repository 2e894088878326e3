/*
 * Describes the test types to the engine's type registry and sets up the state that each asset
 * test starts from. The Describe functions tie the field and method names used in data files to
 * C++ members, and RegisterOnce gives the types the names that files refer to them by. Fixtures
 * call UseTestData, which registers on its first call and on each call resets the loaded assets
 * and the hook count. The count is one static shared by the components derived from HookCounter.
 */
#include "asset_test_types.h"

#include "engine/scene/layers.h"

using namespace engine;

namespace asset_test {

int HookCounter::hooksRun = 0;

void HookCounter::OnCreate() {
    ++hooksRun;
    sawSceneAtCreate = GetScene() != nullptr;
    SceneObject* t = Target();
    // Stays false without a target. With one, it tells whether the target was already in this
    // component's scene when the hook ran.
    targetWasPlacedAtCreate = t && t->GetScene() == GetScene();
}

void Stride::Describe(Type<Stride>& type) {
    type.Field("length", &Stride::length).Field("count", &Stride::count).Field("tint", &Stride::tint);
}

void Tuning::Describe(Type<Tuning>& type) {
    type.Field("speed", &Tuning::speed)
        .Field("lives", &Tuning::lives)
        .Field("title", &Tuning::title)
        .Field("mood", &Tuning::mood)
        .Field("gravity", &Tuning::gravity)
        .Field("ease", &Tuning::ease)
        .Field("strides", &Tuning::strides)
        .Field("flags", &Tuning::flags)
        .Field("fallback", &Tuning::fallback)
        .Field("anchor", &Tuning::anchor);
}

void Walker::Describe(Type<Walker>& type) {
    type.Field("brave", &Walker::brave)
        .Field("steps", &Walker::steps)
        .Field("coins", &Walker::coins)
        .Field("distance", &Walker::distance)
        .Field("speed", &Walker::speed)
        .Field("precise", &Walker::precise)
        .Field("greeting", &Walker::greeting)
        .Field("offset", &Walker::offset)
        .Field("reach", &Walker::reach)
        .Field("weights", &Walker::weights)
        .Field("facing", &Walker::facing)
        .Field("shirt", &Walker::shirt)
        .Field("gait", &Walker::gait)
        .Field("glow", &Walker::glow)
        .Field("mood", &Walker::mood)
        .Field("pauses", &Walker::pauses)
        .Field("stride", &Walker::stride)
        .Field("strides", &Walker::strides)
        .Field("target", &Walker::target)
        .Field("partner", &Walker::partner)
        .Field("feet", &Walker::feet)
        .Field("tuning", &Walker::tuning);
}

void Prop::Describe(Type<Prop>& type) { type.Field("weight", &Prop::weight); }

// Base<Prop>() brings in the fields of Prop, so a TestCrate can set weight as well as label.
void Crate::Describe(Type<Crate>& type) { type.Base<Prop>().Field("label", &Crate::label); }

void Lamp::Describe(Type<Lamp>& type) {
    type.Field("bulb", &Lamp::bulb)
        .Field("brightness", &Lamp::brightness)
        .Method("SetBrightness", &Lamp::SetBrightness)
        .Method("SwitchOff", &Lamp::SwitchOff);
}

void Button::Describe(Type<Button>& type) { type.Field("onPress", &Button::onPress); }

namespace {
void RegisterOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    // These are the spellings a data file may use; another one, such as 'Sleepy' in
    // Broken/BadEnum, is an error.
    SetEnumNames<Mood>({{"Calm", 0}, {"Cheerful", 1}, {"Grumpy", 2}});
    TypeRegistry& r = TypeRegistry::Instance();
    r.Register<Tuning>("TestTuning");
    r.Register<Note>("TestNote");
    r.Register<Walker>("TestWalker");
    r.Register<Prop>("TestProp");
    r.Register<Crate>("TestCrate");
    r.Register<Lamp>("TestLamp");
    r.Register<Button>("TestButton");
    // The text keeps the file's bytes as they are, including a final newline: Notes/Hello gives
    // "hello\n".
    Resources::RegisterLoader(".note", [](const AssetSource& source) {
        auto note = MakeAsset<Note>();
        note->text = source.bytes;
        return note;
    });
    Layers::SetName(kFigureLayer, "TestFigure");
}
}  // namespace

// Call it before loading anything in a test; assets from an earlier test are dropped here, so
// pointers to them must not be kept.
void UseTestData() {
    RegisterOnce();
    Resources::SetRoot(WENDLE_TEST_DATA);
    Resources::ClearForTests();
    HookCounter::hooksRun = 0;
}

}  // namespace asset_test
