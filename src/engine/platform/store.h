#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Typed values by key, kept in one file. Every write that has returned survives the process being killed, or,
/// made inside a batch, every write once the batch has ended (the engine makes each frame one, so that the frame's
/// writes cost one commit rather than one each; the last frame's end, or the store's, commits them). A
/// damaged file, or one laid out by some other program, is set aside beside itself and the store starts empty; a
/// file that cannot be written, in a read-only folder or on a full disk, is read into memory and never written, so
/// the game plays on with what it held. Each of these is said once, with its reason, as is a damaged log that has
/// cost the newest writes. Two running copies of the game may share one file. Main thread only.
class KeyValueStore {
public:
    /// Opens or creates the store at `file`, making its folder if needed; an empty path keeps it in memory.
    explicit KeyValueStore(std::filesystem::path file);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool Has(std::string_view key) const;
    /// The value under `key`, or `fallback` when there is none or it is of another type.
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    /// The value under `key`; nothing when there is none or it is of another type.
    std::optional<int> FindInt(std::string_view key) const;
    std::optional<float> FindFloat(std::string_view key) const;
    std::optional<std::string> FindString(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void Delete(std::string_view key);
    void DeleteAll();
    /// From now until `EndBatch`, writes and deletions are committed together, at its call. Reads see them at once;
    /// another copy of the game sees them after the end, and waits for it with writes of its own.
    void BeginBatch();
    void EndBatch();

    const std::filesystem::path& File() const { return file; }
    /// True when the file could not be used: values live only until the game closes.
    bool InMemory() const;

private:
    class Database;

    std::filesystem::path file;
    std::unique_ptr<Database> db;
};

}  // namespace engine
