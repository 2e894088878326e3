// Any bytes as the settings file, read as the game reads it when it starts: the publisher's keys and hosts, then
// what the stand-ins answer. A broken file gives the defaults.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "publisher/bridges/publisher_settings.h"
#include "standins/stand_in_settings.h"

namespace {
std::filesystem::path settingsFile;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    settingsFile = std::filesystem::temp_directory_path() / ("wendle-fuzz-settings-" + std::to_string(getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(settingsFile, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    PublisherSettings::Load(settingsFile);
    for (const std::string& secret : PublisherSettings::Secrets())
        if (secret.empty()) fuzz::Fail("an empty key counts as a secret");
    standins::StandInSettings settings = standins::StandInSettings::Load(settingsFile);
    if (!(settings.advertSeconds >= 0.0f)) fuzz::Fail("a stand-in advert counts down a negative or no time");
    (void)settings.Advert("rewarded");
    std::filesystem::remove(settingsFile);
    return 0;
}
