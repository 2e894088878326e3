#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace standins {

/// What the desktop stand-ins answer in place of the phone's SDKs: the "standIns" object of the settings file
/// (docs/settings.md). Without a file they have nothing to offer: no online parameter.
struct StandInSettings {
    /// Online parameters by key, as the publisher's analytics would fetch them.
    std::map<std::string, std::string> onlineParameters;

    /// Reads the file; a missing or broken one gives the defaults, with a warning that quotes none of it.
    static StandInSettings Load(const std::filesystem::path& file);
};

}  // namespace standins
