#include "app/setup.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <variant>

#include "app/app_registry.h"
#include "app/first_scene.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/store.h"
#include "engine/ui/flat_canvas.h"
#include "foundation/debug_options.h"
#include "foundation/engine_save_store.h"
#include "foundation/inventory.h"
#include "game/game.h"
#include "publisher/bridges/publisher_settings.h"
#include "publisher/launch/vanto_launch.h"
#include "publisher/privacy/vanto_privacy_policy.h"
#include "standins/deep_link_receiver.h"
#include "standins/stand_ins.h"
#include "ui/screen_fit.h"
#include "ui/text/pcf_flat_font.h"
#include "ui/text/pcf_font.h"

namespace app {

namespace {

constexpr const char* kDataFolderName = "wendle-jinks";
constexpr const char* kStoreFileName = "saves.db";

void WritePresets(engine::KeyValueStore& store, const std::vector<StorePreset>& presets) {
    for (const StorePreset& preset : presets) {
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // The store's whole numbers are int, so a wider preset is held to the nearest
                // limit: 3000000000 is written as 2147483647 rather than wrapping round.
                if constexpr (std::is_same_v<V, int64_t>)
                    store.SetInt(preset.key, static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)));
                else if constexpr (std::is_same_v<V, double>)
                    store.SetFloat(preset.key, static_cast<float>(v));
                else
                    store.SetString(preset.key, v);
            },
            preset.value);
    }
}

/// Hands the clocks, the random source and the store to the engine.
void InjectOutsideWorld(engine::Engine& engine, const Setup& setup) {
    // Without a seed the random source is left as it is, so runs differ; zero is a seed like any
    // other, since the optional is tested and not its value.
    if (setup.seed) {
        engine::Random::Seed(*setup.seed);
    }
    if (setup.wallClockStart) engine::Clocks::SetDate(engine::WallTime(std::chrono::seconds(*setup.wallClockStart)));
    // The store opens after the clocks, since saved dates are read against them.
    if (!setup.dataDir.empty()) engine.OpenStore(setup.dataDir / kStoreFileName);
    engine.SetDataFolder(setup.dataDir);
    // Written after the store opens, so a preset replaces a saved value under the same key, and
    // before the inventory is opened on that store.
    WritePresets(engine.Store(), setup.storePresets);
    // Checked after the presets, so an answer already in the store, whether saved earlier or
    // preset, is kept and not overwritten.
    if (setup.answerAgePrompt && !engine.Store().Has(VantoPrivacyPolicy::kShownKey)) {
        engine.Store().SetInt(VantoPrivacyPolicy::kShownKey, 1);
        engine.Store().SetFloat(VantoPrivacyPolicy::kAgeKey, static_cast<float>(setup.agePromptAnswer));
    }
    Inventory::Open(std::make_unique<EngineSaveStore>(engine.Store()), std::make_unique<EngineSaveClock>());
}

}  // namespace

// An XDG_DATA_HOME that is set but empty counts as unset. With HOME=/home/me the base is then
// /home/me/.local/share; with neither variable the result is an empty path, which the command line
// reports as a failure.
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
    engine::Resources::SetRoot(setup.assets);
    engine::Input& input = engine.GetInput();
    input.SetDeveloperKeys(setup.developerKeys);
    // The developer panel exists in a developer's build alone: without --dev nothing can open it.
    DebugOptions::panelEnabled = setup.developerKeys;
    Game::isTV = setup.remoteControl;
    // The safe area is a share of the screen, taken from the insets at the size the game starts with.
    const ScreenInsets& in = setup.safeAreaInsets;
    const float w = static_cast<float>(setup.size.width), h = static_cast<float>(setup.size.height);
    // The rectangle is x, y, width and height as shares of the screen, with y taken from the
    // bottom inset. At 540x960 with insets 141,102,0,0 it is 0, 102/960 = 0.106, 1 and 717/960 =
    // 0.747. Insets larger than the screen give a size of 0, not a negative one. Both sides of the
    // size must be above zero, as they are divided by.
    SetCanvasBounds::SetScreenSafeArea({static_cast<float>(in.left) / w, static_cast<float>(in.bottom) / h,
                                        std::max(0.0f, w - static_cast<float>(in.left + in.right)) / w,
                                        std::max(0.0f, h - static_cast<float>(in.top + in.bottom)) / h});
    DebugOptions::panelVisible = false;
    // Fed by hand so that the input knows the screen's size before the window sends an event of
    // its own.
    input.Feed({engine::InputEvent::Kind::Resize, engine::Key::None, 0, static_cast<float>(setup.size.width),
                static_cast<float>(setup.size.height)});
    InjectOutsideWorld(engine, setup);
    // Keys and hosts first: the stand-ins and the first scene's start-up read them.
    PublisherSettings::Load(setup.settingsFile);
    standins::InstallStandIns(engine.Bridge(), standins::StandInSettings::Load(setup.settingsFile));
    // The link is handed over through the store, so this needs the store open and has to come
    // before the first scene is asked for.
    if (setup.deepLink) standins::ReceiveDeepLink(engine.Store(), *setup.deepLink);
    engine::FlatCanvas::SetFont(std::make_shared<PCFFlatFont>(PCFFont::Instance()));
    // The lambda holds the engine by reference, so the engine must outlive any use of this loader.
    // The name is copied into a string of its own, since a view may not last until the scene
    // loads.
    VantoLaunch::SetSceneLoader([&engine](std::string_view scene) { LoadFirstScene(engine, std::string(scene)); });
    LoadFirstScene(engine, setup.scene);
}

}  // namespace app
