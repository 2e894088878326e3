#pragma once

// The game scene for tests: the real scene file and shared table from assets/, the real engine and save store, and
// worlds made in code so that each test states the lengths its rule is about.

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/time.h"
#include "engine/scene/type.h"
#include "foundation/save_test_support.h"
#include "game/game.h"
#include "game/world/world.h"
#include "presentation/camera/main_camera.h"

namespace testing_support {

/// Puts the shipped worlds back in the world table. A test that hands the table worlds of its own calls this when
/// it ends, so that the table never points at freed worlds and the tests after it, in the same process, find the
/// worlds they would find alone.
inline void LoadShippedWorlds() {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    World::LoadWorlds([](const std::string& path) { return engine::Resources::Load<World>(path); });
}

/// The seven worlds, each with the same lengths unless a test changes them before the scene loads.
struct TestWorlds {
    std::map<std::string, std::unique_ptr<World>> byPath;
    std::vector<World*> inOrder;

    TestWorlds(int32_t chunkLength, int32_t checkpointLength) {
        for (const WorldTypeName& t : kWorldTypeNames) {
            if (static_cast<int32_t>(t.type) > static_cast<int32_t>(WorldType::Moxbellow)) break;
            auto w = engine::MakeAsset<World>();
            w->worldType = t.type;
            w->SetName(std::string(t.name));
            w->chunkLength = chunkLength;
            w->checkpointLength = checkpointLength;
            w->incrementalSpeeds = {1.0f, 1.1f, 1.2f};
            inOrder.push_back(w.get());
            byPath["Environments/" + std::string(t.name) + "/" + std::string(t.name)] = std::move(w);
        }
    }
    // The world table must not outlive the worlds it points at.
    // The shipped worlds come back for whatever test runs next in this process.
    ~TestWorlds() { LoadShippedWorlds(); }
    World& operator[](WorldType type) { return *inOrder[static_cast<size_t>(type)]; }
    void Load() {
        World::LoadWorlds([this](const std::string& path) -> World* {
            auto it = byPath.find(path);
            return it == byPath.end() ? nullptr : it->second.get();
        });
    }
};

/// A fresh save, the worlds, an engine and the game scene. Saved values a test wants at creation go in `before`.
class GameScene {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit GameScene(int32_t chunkLength = 10, int32_t checkpointLength = 30,
                       const std::function<void(TestWorlds&)>& before = {})
        : worlds(chunkLength, checkpointLength) {
        engine::Resources::SetRoot(WENDLE_ASSET_DIR);
        worlds.Load();
        if (before) before(worlds);
        engine::LoadSceneInto(engine.CurrentScene(), "Scenes/Game");
        game = Game::Instance();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame({kFrame, false});
    }
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }
    /// Runs frames until the start-up view has blended out and live play is possible.
    void UntilInGameplay() {
        for (int i = 0; i < 600 && !game->IsInGameplay(); ++i) Frames(1);
    }
    /// Holds the one button down or lets it go, as a player's key would: only a change is sent.
    void HoldButton(bool press) {
        if (press == buttonHeld) return;
        engine.GetInput().Feed(
            {press ? engine::InputEvent::Kind::KeyDown : engine::InputEvent::Kind::KeyUp, engine::Key::Space});
        buttonHeld = press;
    }

    FreshSave save;
    TestWorlds worlds;
    engine::Engine engine;
    Game* game = nullptr;
    bool buttonHeld = false;
};

/// Keeps what the frame asked to draw, as the main camera is about to cull it.
class FrameDraws final : public engine::Component {
public:
    std::vector<engine::ImmediateDraw> draws;

private:
    void OnBeforeCull() override {
        auto queued = engine::Graphics::QueuedDraws();
        draws.assign(queued.begin(), queued.end());
    }
};

/// Keeps what a frame asked to draw from code, in place of drawing it.
class KeepDraws final : public engine::Renderer {
public:
    void RenderCameras(engine::Scene&, bool) override {
        auto queued = engine::Graphics::QueuedDraws();
        kept.assign(queued.begin(), queued.end());
        engine::Graphics::ClearQueuedDraws();
    }
    std::vector<engine::ImmediateDraw> kept;
};

/// Puts a draw recorder on the main camera of the scene being played.
inline FrameDraws& RecordFrameDraws() {
    engine::TypeRegistry::Instance().Register<FrameDraws>("FrameDraws");
    return MainCamera::InstanceTransform()->AddComponent<FrameDraws>();
}

}  // namespace testing_support
