#include "app/first_scene.h"

#include "app/test_walker.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/type.h"

namespace app {

namespace {
// Not built yet: the asset loader's scenes. This will become Scenes/EngineTest, and the game's launch scene after it.
constexpr const char* kFirstSceneName = "EngineTest";
std::string currentSceneName;
}  // namespace

void RegisterAppTypes() { engine::TypeRegistry::Instance().Register<TestWalker>("TestWalker"); }

void LoadFirstScene(engine::Engine& engine) {
    currentSceneName = kFirstSceneName;
    engine.LoadScene(BuildEngineTestScene);
}

const std::string& CurrentSceneName() { return currentSceneName; }

void BuildEngineTestScene(engine::Scene& scene) {
    engine::SceneObject& ground = scene.CreateObject("Ground");
    ground.SetLocalScale({4.0f, 0.1f, 40.0f});
    engine::SceneObject& walker = scene.CreateObject("Walker");
    walker.SetLocalPosition({0.0f, 0.5f, 0.0f});
    engine::SceneObject& head = scene.CreateObject("Head", &walker);
    head.SetLocalPosition({0.0f, 1.2f, 0.0f});
    walker.AddComponent<TestWalker>();
}

}  // namespace app
