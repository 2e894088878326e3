#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct ProgramResult {
    int status = -1;  ///< The exit status; -1 when the program did not exit by itself (a crash or a signal).
    std::string out;
    std::string err;
};

/// What the program is run in, besides its arguments.
struct ProgramSurroundings {
    std::string input;                        ///< Its standard input.
    std::vector<std::string> unsetVariables;  ///< Taken out of the environment it inherits.
    std::vector<std::pair<std::string, std::string>> setVariables;
    double secondsBeforeTerminating = 0.0;  ///< Above 0: asked to stop with SIGTERM after this long, if still going.
};

/// Runs a program with these arguments and this standard input, to its end.
ProgramResult RunProgram(const std::vector<std::string>& args, const std::string& input = "");
ProgramResult RunProgram(const std::vector<std::string>& args, const ProgramSurroundings& surroundings);

/// A fresh folder, removed with its contents when the test is done.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& Path() const { return path; }
    /// Writes `text` to a file of that name in the folder and returns its path.
    std::string Write(const std::string& name, const std::string& text) const;

private:
    std::string path;
};

}  // namespace testing_support
