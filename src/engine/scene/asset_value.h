#pragma once

#include <nlohmann/json_fwd.hpp>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A broken asset: the message names the file and the field.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One value of an authored JSON file, which knows where it came from so that every error can say so.
class AssetValue {
public:
    AssetValue(const nlohmann::json& value, std::string file, std::string path);

    const nlohmann::json& Json() const { return *value; }
    const std::string& File() const { return file; }
    /// Where in the file, such as "children[2].components[0].speed".
    const std::string& Path() const { return path; }

    bool IsNull() const;
    bool IsObject() const;
    bool IsArray() const;
    bool IsString() const;
    bool IsNumber() const;
    bool IsBool() const;

    size_t Size() const;
    AssetValue At(size_t index) const;
    bool Has(std::string_view key) const;
    AssetValue Get(std::string_view key) const;
    std::vector<std::string> Keys() const;

    bool AsBool() const;
    int64_t AsInt() const;
    double AsNumber() const;
    std::string AsString() const;

    /// Throws an `AssetError` naming this place.
    [[noreturn]] void Fail(std::string_view message) const;

private:
    const nlohmann::json* value;
    std::string file;
    std::string path;
};

}  // namespace engine
