// playtest: plays the game from a script on a virtual clock of 60 frames a second, as fast as it can.
// Exit status: 0; 1 when a command fails or the game logs an error; 2 for a bad option or script line.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "engine/platform/log.h"
#include "options.h"
#include "runner.h"
#include "script.h"

namespace {

/// A fresh folder for the saves of one run, removed with everything in it afterwards.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wendle-playtest-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::filesystem::path path;
};

/// Where the script's lines come from. A file is read and checked whole before anything runs; standard input
/// runs each line as it arrives, so that a program on the other end can read each `state` before it writes more.
struct Script {
    std::string name;
    std::unique_ptr<std::ifstream> file;
    std::istream* in = nullptr;
};

void ReportBadLine(const Script& script, const playtest::ScriptError& e) {
    std::fprintf(stderr, "playtest: %s line %d: %s\n", script.name.c_str(), e.line, e.message.c_str());
}

/// The commands of the whole script, or nothing after reporting its first bad line.
std::optional<std::vector<playtest::Command>> ReadAll(Script& script) {
    std::vector<playtest::Command> commands;
    std::string text;
    for (int line = 1; std::getline(*script.in, text); ++line) {
        playtest::ParsedLine parsed = playtest::ParseLine(text, line);
        if (auto* error = std::get_if<playtest::ScriptError>(&parsed)) {
            ReportBadLine(script, *error);
            return std::nullopt;
        }
        if (auto* c = std::get_if<playtest::Command>(&parsed)) commands.push_back(std::move(*c));
    }
    return commands;
}

int Play(const playtest::Options& options, Script& script) {
    std::optional<std::vector<playtest::Command>> commands;
    if (script.file) {
        commands = ReadAll(script);
        if (!commands) return app::kExitBadUsage;
    }
    playtest::Runner runner(options);
    if (commands) {
        for (const playtest::Command& c : *commands)
            if (!runner.Execute(c)) return app::kExitFailed;
    } else {
        std::string text;
        for (int line = 1; std::getline(*script.in, text); ++line) {
            playtest::ParsedLine parsed = playtest::ParseLine(text, line);
            if (auto* error = std::get_if<playtest::ScriptError>(&parsed)) {
                ReportBadLine(script, *error);
                return app::kExitBadUsage;
            }
            if (auto* c = std::get_if<playtest::Command>(&parsed); c && !runner.Execute(*c)) return app::kExitFailed;
        }
    }
    // A capture still running when the script ends keeps what it has.
    if (!runner.FinishCapture()) return app::kExitFailed;
    if (int errors = engine::Log::ErrorCount(); errors > 0) {
        std::fprintf(stderr, "playtest: the game logged %d error%s\n", errors, errors == 1 ? "" : "s");
        return app::kExitFailed;
    }
    return app::kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    // A test run never uses the sound card: it mixes in step with the virtual clock, or not at all.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    playtest::Options options;
    if (auto exit = playtest::ParseOptions(argc, argv, options)) return *exit;

    Script script;
    if (options.script == "-") {
        script.name = "standard input";
        script.in = &std::cin;
    } else {
        script.name = options.script;
        script.file = std::make_unique<std::ifstream>(options.script);
        if (!*script.file) {
            std::fprintf(stderr, "playtest: cannot read the script %s\n", options.script.c_str());
            return app::kExitBadUsage;
        }
        script.in = script.file.get();
    }

    TemporaryFolder temporary;
    if (!options.keepDataDir) {
        if (temporary.path.empty()) {
            std::fprintf(stderr, "playtest: cannot make a temporary data folder\n");
            return app::kExitFailed;
        }
        options.setup.dataDir = temporary.path;
    } else {
        std::error_code error;
        std::filesystem::create_directories(options.setup.dataDir, error);
        if (error) {
            std::fprintf(stderr, "playtest: cannot make the data folder %s: %s\n",
                         options.setup.dataDir.string().c_str(), error.message().c_str());
            return app::kExitFailed;
        }
    }

    try {
        return Play(options, script);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "playtest: %s\n", e.what());
        return app::kExitFailed;
    }
}
