#pragma once

#include <map>
#include <string>
#include <variant>

#include "foundation/save_store.h"

/// A save store that keeps its values in memory only: for tests, and for a game that has no place to save.
class MemorySaveStore final : public SaveStore {
public:
    std::optional<int32_t> GetInt(std::string_view key) const override;
    std::optional<float> GetFloat(std::string_view key) const override;
    std::optional<std::string> GetString(std::string_view key) const override;
    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool Has(std::string_view key) const override;
    void Delete(std::string_view key) override;
    void DeleteAll() override;

    /// How many writes it has taken since it was made, for checking that a write went through.
    int WriteCount() const { return writes; }

private:
    using Value = std::variant<int32_t, float, std::string>;

    template <class T>
    std::optional<T> Get(std::string_view key) const;
    void Set(std::string_view key, Value value);

    std::map<std::string, Value, std::less<>> values;
    int writes = 0;
};
