#include "engine/assets/json_asset.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/assets/asset_fields.h"
#include "engine/assets/template_builder.h"

namespace engine {

namespace {

size_t LineOf(const std::string& text, size_t byte) {
    // The parser counts the bytes it read, the bad one included.
    size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    return 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

/// The parser's explanation without its own prefix and position, which the message gives in the file's terms.
std::string Explanation(const nlohmann::json::parse_error& e) {
    std::string what = e.what();
    size_t column = what.find("column ");
    size_t colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

nlohmann::json Parse(const AssetSource& source) {
    try {
        return nlohmann::json::parse(source.bytes, nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        throw AssetError(fmt::format("{}: line {}: {}", source.fileName, LineOf(source.bytes, e.byte), Explanation(e)));
    }
}

std::unique_ptr<Asset> LoadDataAsset(const AssetValue& top) {
    AssetValue typeName = top.Get("type");
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName.AsString());
    if (!type) typeName.Fail(fmt::format("unknown type '{}'", typeName.AsString()));
    if (type->kind != TypeKind::Asset || !type->create || type->IsA(TypeOf<Template>()))
        typeName.Fail(fmt::format("'{}' is not an asset type that a file of fields can hold", type->name));
    std::unique_ptr<Object> made(type->create());
    auto* asset = dynamic_cast<Asset*>(made.get());
    if (!asset) typeName.Fail(fmt::format("'{}' does not derive from Asset", type->name));
    made.release();
    std::unique_ptr<Asset> result(asset);
    result->SetTypeInfo(*type);
    AssetLoadContext context;
    ReadObjectFields(*type, *result, top, context, {"type"});
    return result;
}

}  // namespace

std::unique_ptr<Asset> LoadJsonAsset(const AssetSource& source) {
    nlohmann::json document = Parse(source);
    AssetValue top(document, source.fileName, "");
    if (!top.IsObject()) top.Fail("expected an object: a data asset with a \"type\", or a template");
    if (top.Has("type")) return LoadDataAsset(top);
    return BuildTemplate(top, source.file.stem().string());
}

}  // namespace engine
