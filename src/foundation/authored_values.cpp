/*
 * Fills a described value from a JSON file. LoadAuthoredValue finds the file under the asset root,
 * reads and parses it, then lets ReadStructFields write into the target, with PlainLoadContext
 * deciding what the fields may refer to. A missing file, a reference to an object and an asset
 * that cannot be loaded all surface as engine::AssetError.
 */
#include "foundation/authored_values.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/assets/authored_json.h"
#include "engine/assets/resources.h"
#include "engine/scene/asset_value.h"

namespace {
/// Authored values hold numbers, text and shared assets such as sounds; a reference to an object is an error.
class PlainLoadContext final : public engine::LoadContext {
public:
    // Object references are refused, so there is nothing to wait for and the work runs at once.
    void ResolveLater(std::function<void()> resolve) override { resolve(); }
    engine::Object* FindReferenced(const std::string& where, const std::string& path,
                                   const engine::TypeInfo&) override {
        throw engine::AssetError(where + ": no references here (" + path + ")");
    }
    engine::Object* LoadAsset(const engine::AssetValue& where, const std::string& path,
                              const engine::TypeInfo& type) override {
        try {
            // The loader's own error knows the asset but not the field that named it; Fail reports
            // it at that field.
            return engine::Resources::LoadOrThrow(path, &type);
        } catch (const engine::AssetError& e) {
            where.Fail(e.what());
        }
    }
};

std::string ReadFile(const std::filesystem::path& file, std::string_view resourcePath) {
    std::optional<std::string> text = engine::ReadWholeFile(file);
    if (!text) throw engine::AssetError(std::string(resourcePath) + ": no such file");
    return std::move(*text);
}
}  // namespace

std::filesystem::path AuthoredAssetRoot() {
    const std::filesystem::path& root = engine::Resources::Root();
    return root.empty() ? std::filesystem::path(WENDLE_ASSET_DIR) : root;
}

void LoadAuthoredValue(std::string_view resourcePath, const engine::TypeInfo& type, void* target) {
    std::filesystem::path file = AuthoredAssetRoot() / resourcePath;
    nlohmann::json json = engine::ParseAuthoredJson(ReadFile(file, resourcePath), std::string(resourcePath));
    PlainLoadContext context;
    // Reading and parsing are over by now, so a failure in either leaves the target untouched.
    engine::ReadStructFields(type, target, engine::AssetValue(json, std::string(resourcePath), ""), context);
}
