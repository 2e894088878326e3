#include "app/first_scene.h"

#include "app/engine_test_scene.h"
#include "app/test_walker.h"
#include "engine/assets/template.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/type.h"

namespace app {

namespace {
std::string currentSceneName;
}  // namespace

void RegisterAppTypes() {
    engine::TypeRegistry::Instance().Register<TestWalker>("TestWalker");
    RegisterEngineTestSceneTypes();
}

void LoadFirstScene(engine::Engine& engine, const std::string& name) {
    currentSceneName = name;
    engine.LoadScene([name](engine::Scene& scene) { engine::LoadSceneInto(scene, "Scenes/" + name); });
}

const std::string& CurrentSceneName() { return currentSceneName; }

}  // namespace app
