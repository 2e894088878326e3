/*
 * Builds the run's options in three stages: defaults go into the setup, the command line
 * overwrites them, and values that depend on what was given are settled after parsing. A returned
 * number means the run should stop with that exit code; nullopt means the options are ready.
 */
#include "options.h"

#include <CLI/CLI.hpp>

#include "app/command_line.h"

namespace playtest {

namespace {
// Runs are repeatable: the wall clock starts at the same moment every time unless told otherwise.
constexpr const char* kDefaultDate = "2030-06-01T12:00:00";
constexpr uint64_t kDefaultSeed = 1;
}  // namespace

std::optional<int> ParseOptions(int argc, const char* const* argv, Options& options) {
    app::Setup& setup = options.setup;
    // Set before parsing, so that an option given on the command line replaces it.
    setup.seed = kDefaultSeed;
    setup.wallClockStart = app::ParseDateTime(kDefaultDate);
    setup.answerAgePrompt = true;

    CLI::App cli("Plays the game from a script on a virtual clock, without a display or a sound card.", "playtest");
    app::AddSetupOptions(cli, setup);
    // get_option throws for a name not yet registered, so this must follow AddSetupOptions.
    cli.get_option("--seed")->description("seed of the unseeded random source and of the monkey (default 1)");
    std::vector<std::string> presets;
    // CLI11 takes an empty string as acceptance and any other as the error to show.
    CLI::Validator keyEqualsValue(
        [](std::string& item) { return app::ParseStorePreset(item) ? std::string() : "wants KEY=VALUE, not " + item; },
        "");
    // One value per --set, so the script's name after it is not swallowed; repeating the option
    // collects the values.
    cli.add_option("--set", presets,
                   "write to the key-value store before the start: 3 is an integer, 3.0 a float, anything else text")
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->check(keyEqualsValue)
        ->type_name("KEY=VALUE");
    bool firstStart = false;
    cli.add_flag("--first-start", firstStart, "do not pre-answer the age prompt");
    cli.add_option_function<std::string>(
           "--date",
           [&setup](const std::string& text) {
               auto date = app::ParseDateTime(text);
               if (!date) throw CLI::ValidationError("--date", "wants a date such as 2031-05-04T12:00:00, not " + text);
               setup.wallClockStart = *date;
           },
           std::string("the wall clock at the start (default ") + kDefaultDate + ")")
        ->type_name("YYYY-MM-DDTHH:MM:SS");
    cli.add_flag("--trace-native", options.traceNative,
                 "log every call into the phone's native classes, keys masked, as 'native: Class.method(args)'");
    cli.add_option("--locked-world", options.lockedWorlds,
                   "show this world locked, as it will be until its achievement is won (a world's asset name)")
        ->type_name("NAME");
    cli.add_option("--wav", options.wav, "write the mixed sound as 16-bit PCM")->type_name("FILE");
    cli.add_option("SCRIPT", options.script, "the script: a file, or - for standard input")->required();

    if (auto exit = app::ParseCommandLine(cli, argc, argv)) return exit;
    if (auto exit = app::CheckSceneExists(setup, "playtest")) return exit;
    // The flag is the negative of the setting, so it can only be applied once parsing has filled
    // it in.
    setup.answerAgePrompt = !firstStart;
    // A first start begins where a player's does, at the age prompt; otherwise the script begins in play.
    if (!cli.count("--scene")) setup.scene = firstStart ? "Launch" : "Game";
    // The dereference relies on the validator above, which has already refused items that do not
    // parse.
    for (const std::string& item : presets) setup.storePresets.push_back(*app::ParseStorePreset(item));
    // A data directory that is set by now is marked to be kept.
    options.keepDataDir = !setup.dataDir.empty();
    return std::nullopt;
}

}  // namespace playtest
