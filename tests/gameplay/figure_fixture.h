#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/engine.h"
#include "engine/math/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "game/game.h"
#include "gameplay/figure.h"
#include "gameplay/ground.h"

namespace gameplay_test {

/// The real game's first character on a plain lane of slabs, stepped one physics step per frame.
class FigureFixture : public ::testing::Test {
public:
    /// The figure stands with both feet in the middle of the second slab, which runs from -0.6 to 0.6; the first
    /// is there to fall back on. The first joint ahead is crack 2, from 0.6 to 0.65.
    static constexpr float kGap = 0.05f;
    static constexpr float kBehind = 1.3f;
    static constexpr float kLaneStart = -0.6f - kGap - kBehind;
    static constexpr size_t kFirstJointAhead = 2;

protected:
    void SetUp() override { Build({kBehind, 1.2f, 1.25f, 1.3f, 1.2f, 1.4f, 1.25f, 1.3f, 1.2f}); }

    /// `laneStart`: where the lane's first slab begins, relative to the figure; by default one slab and a joint behind
    /// the slab the figure stands in.
    void Build(const std::vector<float>& slabs, float laneStart = kLaneStart) {
        engine::Resources::SetRoot(WENDLE_ASSET_DIR);
        engine::Scene& scene = engine.CurrentScene();
        if (!game) {
            // The real game scene, run until live play is possible, as a player would find it. Its own figure and
            // street make way for the ones each test builds.
            engine::LoadSceneInto(scene, "Scenes/Game");
            game = ::Game::Instance();
            for (int i = 0; i < 600 && !game->IsInGameplay(); ++i) engine.RunFrame({engine::Time::kPhysicsStep, false});
            for (const char* name : {"Menus/TurnTable", "Street"})
                if (engine::SceneObject* o = scene.Find(name)) scene.Destroy(*o);
            engine.RunFrame({engine::Time::kPhysicsStep, false});
            engine::Random::Seed(1);
        }
        gameplay::WalkTuning::Load().ApplyTo(*game);
        lane = gameplay::Ground::MakeLane(laneStart + standZ, slabs, kGap);
        lane->BuildSlabColliders(scene);
        auto f = std::make_unique<gameplay::Figure>(character, figureType);
        f->Create(scene, engine::Vec3(0.0f, gameplay::Foot::kGroundHeight, standZ));
        f->legs().SetGround(lane.get());
        figure = f.get();
        scene.CreateObject("Figure").AddComponent<gameplay::FigureDriver>().SetFigure(std::move(f));
        // A press in the first moments of a run is ignored.
        Run(false, 30);
    }

    /// Takes the figure and the lane out of the scene and builds them again.
    void Rebuild(const std::vector<float>& slabs, float laneStart = kLaneStart) {
        engine::Scene& scene = engine.CurrentScene();
        for (const char* name : {"Figure", "Paving"})
            if (engine::SceneObject* o = scene.Find(name)) scene.Destroy(*o);
        Step(false);
        Build(slabs, laneStart);
    }

    void Step(bool held) {
        game->SetInputHeld(held);
        engine.RunFrame({engine::Time::kPhysicsStep, false});
    }
    void Run(bool held, int steps) {
        for (int i = 0; i < steps; ++i) Step(held);
    }
    gameplay::BiPed& legs() { return figure->legs(); }
    gameplay::Foot& foot(int i) { return *legs().feet()[static_cast<size_t>(i)]; }

    static collection::CharacterProperties LoadWendle() {
        engine::Resources::SetRoot(WENDLE_ASSET_DIR);
        return gameplay::Figure::LoadCharacter("Wendle");
    }

    /// Where along the street the figure and its lane stand; the slabs above are relative to it.
    float standZ = 0.0f;
    /// Who the figure is: the player unless a test says otherwise before building.
    gameplay::CharacterType figureType = gameplay::CharacterType::MainPlayer;
    engine::Engine engine;
    collection::CharacterProperties character = LoadWendle();
    ::Game* game = nullptr;
    std::unique_ptr<gameplay::Ground> lane;
    gameplay::Figure* figure = nullptr;
};

}  // namespace gameplay_test
