/*
 * Runs a program as a child process and collects its exit status and what it wrote. Its standard
 * input, output and error are files in a temporary folder rather than pipes, so large output can't
 * block the child while the parent waits. The parent reads them back only after the wait, and the
 * folder goes when the run returns.
 */
#include "app/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "engine/assets/resources.h"

namespace testing_support {

namespace {

std::filesystem::path FreshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wendle-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so afterwards `pattern` holds the real folder's path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

std::string ReadWhole(const std::filesystem::path& file) { return engine::ReadWholeFile(file).value_or(""); }

}  // namespace

TemporaryFolder::TemporaryFolder() : path(FreshFolder().string()) {}

TemporaryFolder::~TemporaryFolder() {
    // With an error code, a failed removal is passed over instead of throwing out of a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string TemporaryFolder::Write(const std::string& name, const std::string& text) const {
    std::filesystem::path file = std::filesystem::path(path) / name;
    // The unnamed stream closes at the end of this statement, so the text is on file before anyone
    // gets the path.
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
}

ProgramResult RunProgram(const std::vector<std::string>& args, const std::string& input) {
    ProgramSurroundings surroundings;
    surroundings.input = input;
    return RunProgram(args, surroundings);
}

ProgramResult RunProgram(const std::vector<std::string>& args, const ProgramSurroundings& surroundings) {
    TemporaryFolder folder;
    std::filesystem::path in = folder.Write("in", surroundings.input), out = folder.Path() + "/out",
                          err = folder.Path() + "/err";
    pid_t child = fork();
    if (child == 0) {
        // Done in the child, so the test's own environment stays as it was. A name in both lists
        // ends up set, as setting comes second.
        for (const std::string& name : surroundings.unsetVariables) unsetenv(name.c_str());
        for (const auto& [name, value] : surroundings.setVariables) setenv(name.c_str(), value.c_str(), 1);
        int fin = open(in.c_str(), O_RDONLY);
        int fout = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int ferr = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit skips the exit handlers and unflushed streams that the fork copied from the test.
        if (fin < 0 || fout < 0 || ferr < 0) _exit(127);
        dup2(fin, 0);
        dup2(fout, 1);
        dup2(ferr, 2);
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // execv doesn't search PATH, so the first argument must be a path to the program. It
        // returns only on failure, which the caller sees as status 127.
        execv(argv[0], argv.data());
        _exit(127);
    }
    ProgramResult result;
    int status = 0;
    // A failed fork counts as ended: there is nothing to wait for, the status stays -1 and both
    // outputs read as empty.
    bool ended = child <= 0;
    if (child > 0 && surroundings.secondsBeforeTerminating > 0.0) {
        auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(surroundings.secondsBeforeTerminating);
        while (!ended && std::chrono::steady_clock::now() < deadline) {
            pid_t done = waitpid(child, &status, WNOHANG);
            ended = done == child;
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // The wait below still collects the child. One that handles the signal and exits reports
        // its own status; one killed by it leaves -1.
        if (!ended) kill(child, SIGTERM);
    }
    if (!ended) ended = waitpid(child, &status, 0) == child;
    if (ended && child > 0 && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    result.out = ReadWhole(out);
    result.err = ReadWhole(err);
    return result;
}

}  // namespace testing_support
