#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Where saved progress lives: typed values under text keys, each kept as soon as it is written. The game's save
/// items go through `Inventory`; this is the layer under it, which the engine's key-value store implements on the
/// device and `MemorySaveStore` in tests.
class SaveStore {
public:
    virtual ~SaveStore() = default;

    /// The value under `key`; nothing when the key is absent or holds a value of another type.
    virtual std::optional<int32_t> GetInt(std::string_view key) const = 0;
    virtual std::optional<float> GetFloat(std::string_view key) const = 0;
    virtual std::optional<std::string> GetString(std::string_view key) const = 0;
    /// Writes `value` under `key`, replacing whatever was there, of any type.
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool Has(std::string_view key) const = 0;
    virtual void Delete(std::string_view key) = 0;
    /// Deletes every key, also those that other parts of the game keep here.
    virtual void DeleteAll() = 0;
};
