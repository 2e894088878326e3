/*
 * Receives the platform's text answers on a named scene object and forwards them unchanged to
 * static handlers, which do the parsing. `EnsureInScene` must have run before an answer is due,
 * because the sender finds its target by object and method name.
 */
#include "collection/game_services_listener.h"

#include "collection/leaderboards.h"
#include "collection/wendle_rewards.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "game/game.h"

void GameServicesListener::Describe(engine::Type<GameServicesListener>& type) {
    // These names are how an answer finds its method: `Leaderboards` hands the same strings to the
    // native service. Renaming a method means changing both places, and the compiler does not
    // notice a mismatch.
    type.Method("OnSignInAnswered", &GameServicesListener::OnSignInAnswered)
        .Method("OnScoreReported", &GameServicesListener::OnScoreReported)
        .Method("OnAchievementReported", &GameServicesListener::OnAchievementReported)
        .Method("OnScoresLoaded", &GameServicesListener::OnScoresLoaded)
        .Method("OnRemoteSettingsChanged", &GameServicesListener::OnRemoteSettingsChanged);
}

void GameServicesListener::EnsureInScene() {
    if (!engine::Engine::Exists()) return;
    // The game's own scene: the one being played may still be the one it replaces.
    Game* game = Game::Instance();
    engine::Scene& scene = game && game->GetScene() ? *game->GetScene() : engine::Engine::Instance().CurrentScene();
    engine::SceneObject& top = scene.Root();
    // Makes repeated calls harmless, as `Leaderboards` calls this before every request that
    // expects an answer. Both the name and the component must match for an object to count.
    for (size_t i = 0; i < top.ChildCount(); ++i)
        if (top.Child(i).Name() == kObjectName && top.Child(i).GetComponent<GameServicesListener>()) return;
    scene.CreateObject(kObjectName).AddComponent<GameServicesListener>();
}

void GameServicesListener::OnSignInAnswered(const std::string& json) { Leaderboards::OnSignInAnswered(json); }
void GameServicesListener::OnScoreReported(const std::string& json) { Leaderboards::OnScoreReported(json); }
void GameServicesListener::OnAchievementReported(const std::string& json) { Leaderboards::OnAchievementReported(json); }
void GameServicesListener::OnScoresLoaded(const std::string& json) { Leaderboards::OnScoresLoaded(json); }
void GameServicesListener::OnRemoteSettingsChanged(const std::string& json) {
    WendleRemoteSettings::OnRemoteSettingsChanged(json);
}
