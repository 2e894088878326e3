#pragma once

#include <string_view>

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

/// Where the live events find and put their pieces in the running scene.
namespace vanto_scene {

/// The scene being played; nothing before the engine runs.
engine::Scene* CurrentScene();
/// An object at `path` under the game's root, or anywhere in the scene.
engine::SceneObject* FindInGame(std::string_view path);
/// A clone of the events' template "Vanto/`name`" under `parent`, or nothing (and a warning) when the template
/// is not there.
engine::SceneObject* CloneTemplate(std::string_view name, engine::SceneObject* parent);

}  // namespace vanto_scene
