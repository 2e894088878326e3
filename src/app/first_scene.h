#pragma once

#include <string>

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace app {

/// Registers the types that the app's own scenes use.
void RegisterAppTypes();

/// Asks the engine for the scene a run starts in.
void LoadFirstScene(engine::Engine& engine);
/// The name of the scene last asked for, as tools report it.
const std::string& CurrentSceneName();

/// A scene for trying the engine by hand: a walker that goes while the button or the pointer is held, turns with
/// drags and the arrow keys, and goes back to its start on Escape.
void BuildEngineTestScene(engine::Scene& scene);

}  // namespace app
