#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace app {

/// Asks the engine for the scene a run starts in: the one at resource path "Scenes/<name>".
void LoadFirstScene(engine::Engine& engine, const std::string& name);
/// The name of the scene last asked for, as tools report it.
const std::string& CurrentSceneName();

}  // namespace app
