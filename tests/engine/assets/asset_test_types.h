#pragma once

// Component and asset types that the asset tests load from tests/data. Each hook a component receives is counted,
// so that a test can tell an inert template from a live copy.

#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/scene/component.h"
#include "engine/scene/method_binding.h"
#include "engine/scene/scene.h"

namespace asset_test {

/// The layer that the fixtures call "TestFigure".
constexpr int kFigureLayer = 21;

enum class Mood { Calm, Cheerful, Grumpy };

/// A value struct, nested inside the types below.
struct Stride {
    static void Describe(engine::Type<Stride>& type);
    float length = 0.0f;
    int count = 0;
    engine::Color tint;
};

/// A data asset with a field of each kind that a data file can hold.
class Tuning final : public engine::Asset {
public:
    static void Describe(engine::Type<Tuning>& type);
    float speed = 0.0f;
    int lives = 0;
    std::string title;
    Mood mood = Mood::Calm;
    engine::Vec3 gravity{0.0f};
    engine::Curve ease;
    std::vector<Stride> strides;
    std::vector<bool> flags;
    Tuning* fallback = nullptr;
    engine::Ref<engine::SceneObject> anchor;  ///< Always an error in a data file: it has no objects.
};

/// A plain text asset read from ".note" files by a loader that the tests register.
class Note final : public engine::Asset {
public:
    std::string text;
};

/// Counts its hooks, and notes what it could see when it was created.
class HookCounter : public engine::Component {
public:
    static int hooksRun;
    bool sawSceneAtCreate = false;
    bool targetWasPlacedAtCreate = false;

protected:
    void OnCreate() override;
    void OnEnable() override { ++hooksRun; }
    void OnStart() override { ++hooksRun; }
    void OnFrame() override { ++hooksRun; }
    virtual engine::SceneObject* Target() const { return nullptr; }
};

/// A component with a field of every kind a template can hold.
class Walker final : public HookCounter {
public:
    static void Describe(engine::Type<Walker>& type);
    bool brave = false;
    int32_t steps = 0;
    uint32_t coins = 0;
    int64_t distance = 0;
    float speed = 0.0f;
    double precise = 0.0;
    std::string greeting;
    engine::Vec2 offset{0.0f};
    engine::Vec3 reach{0.0f};
    engine::Vec4 weights{0.0f};
    engine::Quat facing = engine::math::Identity();
    engine::Color shirt;
    engine::Curve gait;
    engine::Gradient glow;
    Mood mood = Mood::Calm;
    std::vector<float> pauses;
    Stride stride;
    std::vector<Stride> strides;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Walker> partner;
    std::vector<engine::Ref<engine::SceneObject>> feet;
    Tuning* tuning = nullptr;

private:
    engine::SceneObject* Target() const override { return target.Get(); }
};

/// A prop with a field declared by its base type.
class Prop : public engine::Component {
public:
    static void Describe(engine::Type<Prop>& type);
    float weight = 0.0f;
};

class Crate final : public Prop {
public:
    static void Describe(engine::Type<Crate>& type);
    std::string label;
};

/// A lamp that points at its bulb, for copies and instances.
class Lamp final : public HookCounter {
public:
    static void Describe(engine::Type<Lamp>& type);
    void SetBrightness(float value) { brightness = value; }
    void SwitchOff() { brightness = 0.0f; }

    engine::Ref<engine::SceneObject> bulb;
    float brightness = 0.0f;

private:
    engine::SceneObject* Target() const override { return bulb.Get(); }
};

/// Calls what it is bound to when pressed.
class Button final : public engine::Component {
public:
    static void Describe(engine::Type<Button>& type);
    std::vector<engine::MethodBinding> onPress;
};

/// Registers the types above, the ".note" loader and the layer names the fixtures use, once; points `Resources`
/// at tests/data and forgets what earlier tests loaded.
void UseTestData();

}  // namespace asset_test
