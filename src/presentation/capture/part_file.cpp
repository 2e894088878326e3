/*
 * Writes bytes to a hidden part beside the final file and renames it into place on commit. The
 * constructor only settles the names; Open creates the part, Write appends and Commit closes and
 * renames. The descriptor is the shared state: below zero, Write and Commit fail with an error and
 * Abandon does nothing.
 */
#include "presentation/capture/part_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace reelix {

namespace {

std::atomic<int> nextPart{1};

/// Removes the parts of `finalPath` that a process which is gone left behind, killed in the middle of a save.
void RemoveStaleParts(const std::filesystem::path& finalPath) {
    const std::string prefix = "." + finalPath.filename().string() + ".";
    constexpr std::string_view kSuffix = ".part";
    std::error_code error;
    const std::filesystem::path folder = finalPath.parent_path().empty() ? "." : finalPath.parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // The length test leaves at least one character between prefix and suffix, so the two
        // cannot overlap.
        if (name.size() <= prefix.size() + kSuffix.size() || name.rfind(prefix, 0) != 0 || !name.ends_with(kSuffix))
            continue;
        // For "a.gif", the part ".a.gif.4211-3.part" gives the owner "4211".
        const std::string owner = name.substr(prefix.size(), name.find('-', prefix.size()) - prefix.size());
        const pid_t pid = static_cast<pid_t>(std::strtol(owner.c_str(), nullptr, 10));
        // Signal 0 only probes. ESRCH alone means the process is gone; a refusal for lack of
        // permission means it lives, so its part stays. Zero and negative numbers would address
        // process groups.
        if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) std::filesystem::remove(entry.path(), error);
    }
}

}  // namespace

PartFile::PartFile(std::filesystem::path finalPath) : finalPath(std::move(finalPath)) {
    // Beside the final file, so that the rename stays on one file system; hidden, so that a part left by a kill is
    // not taken for a picture.
    const std::string name = "." + this->finalPath.filename().string() + "." + std::to_string(::getpid()) + "-" +
                             std::to_string(nextPart.fetch_add(1)) + ".part";
    partPath = this->finalPath.parent_path() / name;
}

PartFile::~PartFile() { Abandon(); }

bool PartFile::Open(std::string& error) {
    if (fd >= 0) return true;
    RemoveStaleParts(finalPath);
    // O_EXCL makes an existing name an error instead of sharing another save's part.
    fd = ::open(partPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) return true;
    error = "Could not open " + finalPath.string() + ": " + std::strerror(errno);
    return false;
}

bool PartFile::Write(const uint8_t* bytes, size_t length, std::string& error) {
    if (fd < 0) {
        error = "Could not write " + finalPath.string() + ": it is not open";
        return false;
    }
    while (length > 0) {
        const ssize_t n = ::write(fd, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        // A zero return sets no errno, so it is reported as a full disk.
        if (n <= 0) {
            error = "Could not write " + finalPath.string() + ": " + std::strerror(n < 0 ? errno : ENOSPC);
            return false;
        }
        // A write may be short: 600 of 1000 bytes taken leaves 400 for the next turn.
        bytes += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

bool PartFile::Commit(std::string& error) {
    if (fd < 0) {
        error = "Could not finish " + finalPath.string() + ": it is not open";
        return false;
    }
    const bool closed = ::close(fd) == 0;
    // Cleared before the rename, so the destructor's Abandon neither closes the descriptor again
    // nor unlinks anything.
    fd = -1;
    if (!closed || std::rename(partPath.c_str(), finalPath.c_str()) != 0) {
        error = "Could not finish " + finalPath.string() + ": " + std::strerror(errno);
        ::unlink(partPath.c_str());
        return false;
    }
    return true;
}

void PartFile::Abandon() {
    if (fd < 0) return;
    ::close(fd);
    fd = -1;
    ::unlink(partPath.c_str());
}

}  // namespace reelix
