#pragma once

#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/scene/scene.h"
#include "foundation/seeded_random.h"
#include "gameplay/character_rigidbody.h"
#include "gameplay/crack.h"
#include "gameplay/figure_fixture.h"
#include "level/obstacles/obstacle.h"
#include "level/obstacles/obstacle_effect.h"
#include "level/obstacles/obstacle_object.h"

namespace obstacle_test {

/// Steps one obstacle as its crack does: frame work every frame, physics work every physics step.
class CrackStepper final : public engine::Component {
public:
    static void Describe(engine::Type<CrackStepper>&) {}
    ObstacleObject* obstacle = nullptr;

private:
    void OnFrame() override {
        if (obstacle) obstacle->FrameWork();
    }
    void OnPhysicsStep() override {
        if (obstacle) obstacle->PhysicsStepWork();
    }
};

/// The real figure on its lane, with one obstacle of a kind made here standing in a joint of our own.
class ObstacleFixture : public gameplay_test::FigureFixture {
protected:
    static constexpr size_t kSlots = 5;

    void SetUp() override {
        FigureFixture::SetUp();
        if (!engine::TypeRegistry::Instance().Find("CrackStepper"))
            engine::TypeRegistry::Instance().Register<CrackStepper>("CrackStepper");
    }
    void TearDown() override {
        ObstacleObject::ReleaseObstacle(obstacle);
        before.RemoveFromList();
        joint.RemoveFromList();
        delete sentinel;
    }

    /// An obstacle in `joint`, with a visual of `kSlots` effects and sound sources in child order.
    ObstacleObject& Place(gameplay::Crack::CrackType type, std::vector<Obstacle::Stats> stats) {
        kind = engine::MakeAsset<Obstacle>();
        kind->stats = std::move(stats);
        obstacle = GetFresh();
        obstacle->Init(kind.get());
        joint.crackType = type;
        obstacle->parentCrack = &joint;
        engine::Scene& scene = engine.CurrentScene();
        if (stepper) {
            stepper->obstacle = nullptr;
            scene.Destroy(stepper->Owner());
        }
        if (engine::SceneObject* old = scene.Find("ObstacleVisual")) scene.Destroy(*old);
        engine::SceneObject& v = scene.CreateObject("ObstacleVisual");
        for (size_t i = 0; i < kSlots; ++i) {
            engine::SceneObject& slot = scene.CreateObject("Slot", &v);
            effects[i] = &slot.AddComponent<ObstacleEffect>();
            scene.CreateObject("Shape", &slot);
            sources[i] = &slot.AddComponent<engine::AudioSource>();
        }
        obstacle->visual = &v;
        stepper = &scene.CreateObject("Stepper").AddComponent<CrackStepper>();
        stepper->obstacle = obstacle;
        return *obstacle;
    }

    static ObstacleObject* GetFresh() {
        SeededRandom r(1);
        return ObstacleObject::GetNewObstacle("Web", r);
    }

    /// A joint whose gap runs from `from` to `to`, on the main lane: the slab before it ends at `from`.
    void SetJoint(float from, float to) {
        if (!sentinel) {
            sentinel = gameplay::Crack::NewSentinel();
            before.InsertAfterCrack(sentinel);
            joint.InsertAfterCrack(&before);
        }
        before.length = 1.0f;
        before.SetMaxPos(from - before.length);
        joint.SetMaxPos(to);
    }

    std::unique_ptr<Obstacle> kind;
    gameplay::Crack* sentinel = nullptr;
    gameplay::Crack before, joint;
    ObstacleObject* obstacle = nullptr;
    CrackStepper* stepper = nullptr;
    std::array<ObstacleEffect*, kSlots> effects{};
    std::array<engine::AudioSource*, kSlots> sources{};
};

}  // namespace obstacle_test
