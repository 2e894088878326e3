#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/platform/screen.h"

namespace platform_testing {

/// Collects the warnings logged in its scope, passing every line on to the listener it replaced.
class CapturedWarnings {
public:
    CapturedWarnings() {
        previous = engine::Log::SetListener([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Warning) lines.emplace_back(text);
            if (previous) previous(level, text);
        });
    }
    ~CapturedWarnings() { engine::Log::SetListener(std::move(previous)); }
    CapturedWarnings(const CapturedWarnings&) = delete;
    CapturedWarnings& operator=(const CapturedWarnings&) = delete;

    std::vector<std::string> lines;

private:
    engine::Log::Listener previous;
};

/// A fresh folder, removed with everything in it at the end of the scope.
class TempFolder {
public:
    TempFolder() {
        static int count = 0;
        path = std::filesystem::temp_directory_path() /
               ("wendle_test_" + std::to_string(::getpid()) + "_" + std::to_string(++count));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path operator/(const std::string& name) const { return path / name; }

    std::filesystem::path path;
};

/// Puts back the screen's allowed ways up when it goes, whatever the test set.
struct KeepScreenOrientations {
    engine::ScreenOrientations saved = engine::Screen::Autorotation();
    ~KeepScreenOrientations() { engine::Screen::SetAutorotation(saved); }
};

}  // namespace platform_testing
