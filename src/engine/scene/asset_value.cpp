/*
 * Wraps a JSON value together with its file and path, and checks its type before reading it. At
 * and Get step down to a child and extend the path, so a failure at any depth ends in Fail with
 * the full place. Values hold a pointer into the JSON document, which must outlive them.
 */
#include "engine/scene/asset_value.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace engine {

AssetValue::AssetValue(const nlohmann::json& v, std::string f, std::string p)
    : value(&v), file(std::move(f)), path(std::move(p)) {}

bool AssetValue::IsNull() const { return value->is_null(); }
bool AssetValue::IsObject() const { return value->is_object(); }
bool AssetValue::IsArray() const { return value->is_array(); }
bool AssetValue::IsString() const { return value->is_string(); }
bool AssetValue::IsNumber() const { return value->is_number(); }
bool AssetValue::IsBool() const { return value->is_boolean(); }

// Text and numbers count as 0 here, whereas the JSON library gives a single value the size 1.
size_t AssetValue::Size() const { return value->is_array() || value->is_object() ? value->size() : 0; }

AssetValue AssetValue::At(size_t index) const {
    if (!value->is_array() || index >= value->size()) Fail(fmt::format("no element {}", index));
    return AssetValue((*value)[index], file, fmt::format("{}[{}]", path, index));
}

bool AssetValue::Has(std::string_view key) const { return value->is_object() && value->contains(key); }

AssetValue AssetValue::Get(std::string_view key) const {
    // Checked first because indexing a const JSON object with an absent key is undefined. The
    // error names the parent's path, the child having none.
    if (!Has(key)) Fail(fmt::format("missing '{}'", key));
    return AssetValue((*value)[std::string(key)], file,
                      path.empty() ? std::string(key) : path + "." + std::string(key));
}

std::vector<std::string> AssetValue::Keys() const {
    std::vector<std::string> keys;
    if (value->is_object())
        for (auto it = value->begin(); it != value->end(); ++it) keys.push_back(it.key());
    return keys;
}

bool AssetValue::AsBool() const {
    if (!value->is_boolean()) Fail("expected true or false");
    return value->get<bool>();
}

int64_t AssetValue::AsInt() const {
    if (value->is_number_integer()) return value->get<int64_t>();
    if (value->is_number_float()) {
        double d = value->get<double>();
        // Accepts 3.0 but not 3.5. The range is tested before the cast, which would be undefined
        // for a double beyond int64_t.
        if (d > -9.2e18 && d < 9.2e18 && d == static_cast<double>(static_cast<int64_t>(d)))
            return static_cast<int64_t>(d);
    }
    Fail("expected a whole number");
}

double AssetValue::AsNumber() const {
    if (!value->is_number()) Fail("expected a number");
    return value->get<double>();
}

std::string AssetValue::AsString() const {
    if (!value->is_string()) Fail("expected text");
    return value->get<std::string>();
}

void AssetValue::Fail(std::string_view message) const {
    // Reads as "file: children[2].speed: expected a number", with "(top)" for the root's empty
    // path.
    throw AssetError(fmt::format("{}: {}: {}", file, path.empty() ? "(top)" : path, message));
}

}  // namespace engine
