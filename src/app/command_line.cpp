/*
 * Turns the program's arguments into a Setup and decides whether the run may go on. The options
 * are bound to the Setup's fields first, then CLI11 parses into them, then the scene and the data
 * folder are checked against the disk. Each check returns nothing to go on, or the exit status to
 * end with once its message is printed.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iostream>

namespace app {

// The options and their lambdas hold references into `setup`, so it must stay alive and in place
// until `cli` has finished parsing.
void AddSetupOptions(CLI::App& cli, Setup& setup) {
    cli.add_option("--assets", setup.assets, "the assets folder that resource paths start from")
        ->check(CLI::Validator(CLI::ExistingDirectory).description(""))
        ->type_name("DIR");
    cli.add_option("--data-dir", setup.dataDir, "keep saves here")->type_name("DIR");
    cli.add_option_function<std::string>(
           "--size",
           [&setup](const std::string& text) {
               auto size = ParseScreenSize(text);
               // CLI11 derives this from ParseError, so ParseCommandLine catches it like other bad
               // options and ends with status 2.
               if (!size) throw CLI::ValidationError("--size", "wants WIDTHxHEIGHT such as 540x960, not " + text);
               setup.size = *size;
           },
           "window size in pixels, such as 540x960")
        ->type_name("WxH");
    cli.add_option_function<std::string>(
           "--seed",
           [&setup](const std::string& text) {
               // Taken as text so that ParseSeed alone decides the form: 42 is accepted, while -1
               // and +42 are refused.
               auto seed = ParseSeed(text);
               if (!seed) throw CLI::ValidationError("--seed", "wants a whole number from 0 up, not " + text);
               setup.seed = *seed;
           },
           "seed of the unseeded random source")
        ->type_name("N");
    cli.add_option("--scene", setup.scene, "the scene to start in, under Scenes/ in the assets (default Launch)")
        ->check(CLI::Validator(
            [](std::string& name) {
                // Slashes and dots are refused, so a name such as ../Launch cannot lead out of the
                // Scenes folder. The parameter is unsigned because std::isalnum is undefined for
                // negative values. An empty string returned from a validator means the value is
                // accepted.
                bool plain = !name.empty() && std::all_of(name.begin(), name.end(),
                                                          [](unsigned char c) { return std::isalnum(c) || c == '_'; });
                return plain ? std::string() : "a scene is named by letters, digits and _ only, not " + name;
            },
            ""))
        ->type_name("NAME");
    cli.add_option("--settings", setup.settingsFile,
                   "the settings file of keys, hosts and what the stand-ins answer (docs/settings.md)")
        ->check(CLI::Validator(CLI::ExistingFile).description(""))
        ->type_name("FILE");
    cli.add_option("--deep-link", setup.deepLink, "open the game by this link, such as wendlejinks://makesticker")
        ->type_name("URL");
    cli.add_flag("--dev", setup.developerKeys, "let every key through, not only Space, Escape, Enter and the arrows");
    cli.add_option_function<std::string>(
           "--safe-area",
           [&setup](const std::string& text) {
               auto insets = ParseScreenInsets(text);
               if (!insets)
                   throw CLI::ValidationError("--safe-area", "wants TOP,BOTTOM,LEFT,RIGHT in pixels, not " + text);
               setup.safeAreaInsets = *insets;
           },
           "what a phone's notch and corners take from each edge, in pixels, such as 141,102,0,0")
        ->type_name("T,B,L,R");
    cli.add_flag("--remote", setup.remoteControl,
                 "drive the menus as with a TV's remote: the arrow keys move a focus, Enter or Space presses it");
}

std::optional<int> ParseCommandLine(CLI::App& cli, int argc, const char* const* argv) {
    // CallForHelp derives from ParseError too, so its catch must stay first, or --help would end
    // as bad usage.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        std::cerr << cli.get_name() << ": " << e.what() << "\n"
                  << "Run with --help to see the options.\n";
        return kExitBadUsage;
    }
    return std::nullopt;
}

std::optional<int> CheckSceneExists(const Setup& setup, const char* program) {
    std::filesystem::path folder = setup.assets / "Scenes";
    std::string names;
    // With an error code passed in, a missing folder gives an empty walk instead of an exception,
    // and the message then leaves out the list of names.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file()) continue;
        std::string stem = entry.path().stem().string();
        if (stem == setup.scene) return std::nullopt;
        names += (names.empty() ? "" : ", ") + stem;
    }
    std::cerr << program << ": there is no scene " << setup.scene << " under " << folder.string()
              << (names.empty() ? std::string() : "; there are " + names) << "\n";
    return kExitBadUsage;
}

std::optional<int> ParseGameCommandLine(int argc, const char* const* argv, Setup& setup) {
    CLI::App cli("Wendle Jinks: walk the pavement and never step on a crack.", "wendle");
    AddSetupOptions(cli, setup);
    cli.add_flag("--verbose", setup.verbose,
                 "show the whole log, and what the sound and window libraries print, not only warnings and errors");
    if (auto exit = ParseCommandLine(cli, argc, argv)) return exit;
    // Needs the parsed assets folder, and comes before the data folder is made, so a mistyped
    // scene creates nothing on disk.
    if (auto exit = CheckSceneExists(setup, "wendle")) return exit;
    if (setup.dataDir.empty()) {
        setup.dataDir = DefaultDataDir();
        if (setup.dataDir.empty()) {
            std::cerr << "wendle: cannot find or make a data folder; give one with --data-dir\n";
            return kExitFailed;
        }
    }
    std::error_code error;
    // A folder that exists already is no error here, so this serves both the default folder and a
    // --data-dir not made yet.
    std::filesystem::create_directories(setup.dataDir, error);
    if (error) {
        std::cerr << "wendle: cannot make the data folder " << setup.dataDir << ": " << error.message() << "\n";
        return kExitFailed;
    }
    return std::nullopt;
}

}  // namespace app
