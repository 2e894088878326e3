#include "app/setup.h"

#include <cstdlib>
#include <system_error>

#include "app/app_registry.h"
#include "app/first_scene.h"
#include "engine/assets/resources.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"

namespace app {

namespace {

constexpr const char* kDataFolderName = "wendle-jinks";

/// Hands the clocks, the random source and the store to the engine.
void InjectOutsideWorld(const Setup& setup) {
    // Not built yet: the key-value store, the wall clock and the unseeded random source, which will take the data
    // folder, the start of the wall clock and the seed. Values written on request must not vanish unremarked.
    if (!setup.storePresets.empty())
        engine::Log::Warning("The key-value store is not built yet: {} value(s) given with --set are not written",
                             setup.storePresets.size());
}

}  // namespace

std::filesystem::path DefaultDataDir() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local" / "share";
    else
        return {};
    std::filesystem::path folder = base / kDataFolderName;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return error ? std::filesystem::path() : folder;
}

void StartEngine(engine::Engine& engine, const Setup& setup) {
    RegisterAllTypes();
    RegisterAppTypes();
    engine::Resources::SetRoot(setup.assets);
    engine::Input& input = engine.GetInput();
    input.SetDeveloperKeys(setup.developerKeys);
    input.Feed({engine::InputEvent::Kind::Resize, engine::Key::None, 0, static_cast<float>(setup.size.width),
                static_cast<float>(setup.size.height)});
    InjectOutsideWorld(setup);
    LoadFirstScene(engine);
}

}  // namespace app
