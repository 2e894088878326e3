#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/setup_values.h"

namespace engine {
class Engine;
}

namespace app {

/// Everything about the outside world that a run of the game is given at its start. The game and playtest fill it
/// from their command lines; playtest pins down what the game leaves to the machine.
struct Setup {
    std::filesystem::path assets = WENDLE_ASSET_DIR;  ///< The folder that resource paths start from.
    std::filesystem::path dataDir;                    ///< Where saves go; must exist.
    std::string scene = "Launch";                     ///< The first scene, at resource path "Scenes/<scene>".
    std::filesystem::path settingsFile;               ///< The publisher's keys and hosts and the stand-ins' answers.
    ScreenSize size;
    bool developerKeys = false;             ///< Every key reaches the game, not only the player's.
    std::optional<uint64_t> seed;           ///< Of the unseeded random source; nothing: drawn from the machine.
    std::optional<int64_t> wallClockStart;  ///< Seconds since 1970 on the wall clock; nothing: the machine's.
    std::vector<StorePreset> storePresets;  ///< Written to the key-value store before the first scene.
    bool answerAgePrompt = false;           ///< Pre-answer the age prompt, as a player would have on a past start.
    int agePromptAnswer = 30;
    std::optional<std::string> deepLink;  ///< The link that opens the game, as the phone would hand it over.
    bool remoteControl = false;           ///< The menus follow a focus that the arrow keys move, as with a TV's remote.
    ScreenInsets safeAreaInsets;          ///< What a phone's notch and corners take from the screen's edges.
    bool verbose = false;  ///< The whole log and the libraries' own chatter, not only warnings and errors.
};

/// The user's data folder for the game ($XDG_DATA_HOME or ~/.local/share), made if missing; empty if it cannot be.
std::filesystem::path DefaultDataDir();

/// Registers every type, points resources at the assets, tells the input about the keys and the screen, hands the
/// outside world to the engine and asks for the first scene, which arrives at the end of the next frame.
void StartEngine(engine::Engine& engine, const Setup& setup);

}  // namespace app
