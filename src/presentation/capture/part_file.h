#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace reelix {

/// A file written under a temporary name beside its final one, and renamed over it only once it is whole: a save cut
/// short by a quit, a kill or a full disk never leaves half a picture under the final name, and a picture already
/// there stays whole until the new one replaces it. Two saves of the same name each write a part of their own, and
/// the last to finish is the one kept. A part that is not committed is removed when the file goes; one that a killed
/// process left is removed by the next save of the same name.
class PartFile {
public:
    explicit PartFile(std::filesystem::path finalPath);
    ~PartFile();
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    /// Creates the part, first removing parts of the same name whose process is gone; false with `error` set when it
    /// cannot.
    bool Open(std::string& error);
    /// Appends to the part; false with `error` set when the disk refuses.
    bool Write(const uint8_t* bytes, size_t length, std::string& error);
    /// Closes the part and puts it under the final name; false with `error` set (and the part removed) when it cannot.
    bool Commit(std::string& error);
    /// Closes and removes the part, leaving the final name as it was.
    void Abandon();

    const std::filesystem::path& FinalPath() const { return finalPath; }
    /// Where the bytes go until the commit: ".NAME.PID-N.part" in the final file's folder.
    const std::filesystem::path& PartPath() const { return partPath; }

private:
    std::filesystem::path finalPath;
    std::filesystem::path partPath;
    int fd = -1;
};

}  // namespace reelix
