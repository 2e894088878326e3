#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/setup.h"

namespace playtest {

struct Options {
    app::Setup setup;
    std::string script;                        ///< A file, or "-" for standard input.
    bool keepDataDir = false;                  ///< --data-dir was given: the saves stay after the run.
    std::optional<std::filesystem::path> wav;  ///< Where to write the mixed sound.
    bool traceNative = false;                  ///< Log every call into the phone's native classes.
    std::vector<std::string> lockedWorlds;     ///< Worlds shown locked, by asset name.
};

/// Fills `options` from the command line. Returns the exit status when playtest should end at once: 0 after
/// --help, 2 after a bad option.
std::optional<int> ParseOptions(int argc, const char* const* argv, Options& options);

}  // namespace playtest
