#pragma once

#include <optional>
#include <string>

#include "app/setup.h"

namespace CLI {
class App;
}

namespace app {

/// Exit statuses shared by the game and its tools.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitBadUsage = 2;

/// Adds the options the game and playtest share to `cli`: --assets, --data-dir, --size, --seed, --scene,
/// --settings, --deep-link, --dev and --remote.
/// Values are checked as they are parsed.
void AddSetupOptions(CLI::App& cli, Setup& setup);

/// Parses the command line into `cli`'s options. Returns the exit status when the program should end at once:
/// 0 after --help, 2 after a bad option, named in a message on standard error.
std::optional<int> ParseCommandLine(CLI::App& cli, int argc, const char* const* argv);

/// After parsing: 2, with a message on standard error naming the scenes there are, when the assets have no scene
/// of the name asked for.
std::optional<int> CheckSceneExists(const Setup& setup, const char* program);

/// The game's own command line, with --verbose besides. The data folder defaults to the user's.
std::optional<int> ParseGameCommandLine(int argc, const char* const* argv, Setup& setup);

}  // namespace app
