/*
 * Looks up objects and clones templates in the running scene, answering nullptr when the engine,
 * object or template is absent.
 */
#include "events/vanto_scene.h"

#include <string>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/game.h"

namespace vanto_scene {

engine::Scene* CurrentScene() {
    return engine::Engine::Exists() ? &engine::Engine::Instance().CurrentScene() : nullptr;
}

engine::SceneObject* FindInGame(std::string_view path) {
    Game* game = Game::Instance();
    if (game && game->rootTransform)
        if (engine::SceneObject* found = game->rootTransform->Find(path)) return found;
    // Reached without a game, without a root, or when the root has no such path, so a match under
    // the root wins.
    engine::Scene* scene = CurrentScene();
    return scene ? scene->Find(path) : nullptr;
}

engine::SceneObject* CloneTemplate(std::string_view name, engine::SceneObject* parent) {
    engine::Scene* scene = CurrentScene();
    auto* original = scene ? engine::Resources::Load<engine::Template>("Vanto/" + std::string(name)) : nullptr;
    // A missing scene ends here too, so below this line both pointers are set.
    if (!original) {
        engine::Log::Warning("There is no template Vanto/{}: it is left out", name);
        return nullptr;
    }
    return &scene->Instantiate(original->Root(), parent);
}

}  // namespace vanto_scene
