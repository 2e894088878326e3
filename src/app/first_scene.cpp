#include "app/first_scene.h"

#include "engine/assets/template.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/type.h"
#include "publisher/anti_addiction/vanto_kz3_anti_addiction.h"
#include "publisher/async/vanto_async.h"
#include "publisher/net/vanto_request_manager.h"

namespace app {

namespace {
std::string currentSceneName;
}  // namespace

void LoadFirstScene(engine::Engine& engine, const std::string& name) {
    currentSceneName = name;
    engine.LoadScene([name, &engine](engine::Scene& scene) {
        // Without its scene there is nothing to play: the error says which, and the program ends.
        if (!engine::LoadSceneInto(scene, "Scenes/" + name)) engine.EndAsFailed();
        // The publisher's request layer and dispatcher come up once, with the first scene, and stay.
        if (!Vanto::Net::VantoRequestManager::Instance()) Vanto::Net::VantoRequestManager::Create();
        if (!Vanto::Async::VantoQueueManager::Instance()) Vanto::Async::VantoQueueManager::Create();
        // The anti-addiction SDK starts by itself, once, when its settings say so.
        static bool antiAddictionStarted = false;
        if (!antiAddictionStarted) {
            antiAddictionStarted = true;
            Vanto::AntiAddiction::VantoKz3AntiAddiction::AutoInit();
        }
    });
}

const std::string& CurrentSceneName() { return currentSceneName; }

}  // namespace app
