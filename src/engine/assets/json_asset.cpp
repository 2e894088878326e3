/*
 * Turns the bytes of a .json file into one asset. A top-level "type" key sends it to
 * LoadDataAsset, which creates that registered type and reads the other keys as its fields;
 * without one, the object is built as a template.
 */
#include "engine/assets/json_asset.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/assets/asset_fields.h"
#include "engine/assets/authored_json.h"
#include "engine/assets/template_builder.h"

namespace engine {

namespace {

std::unique_ptr<Asset> LoadDataAsset(const AssetValue& top) {
    AssetValue typeName = top.Get("type");
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName.AsString());
    if (!type) typeName.Fail(fmt::format("unknown type '{}'", typeName.AsString()));
    if (type->kind != TypeKind::Asset || !type->create || type->IsA(TypeOf<Template>()))
        typeName.Fail(fmt::format("'{}' is not an asset type that a file of fields can hold", type->name));
    std::unique_ptr<Object> made(type->create());
    // Cast before release: if Fail throws, `made` still owns the object and frees it.
    auto* asset = dynamic_cast<Asset*>(made.get());
    if (!asset) typeName.Fail(fmt::format("'{}' does not derive from Asset", type->name));
    static_cast<void>(made.release());  // `result` owns it now
    std::unique_ptr<Asset> result(asset);
    // RunLoader refuses an asset without type info.
    result->SetTypeInfo(*type);
    // With no root, a field that refers to a scene object throws, while asset paths still load.
    AssetLoadContext context;
    ReadObjectFields(*type, *result, top, context, {"type"});
    return result;
}

}  // namespace

std::unique_ptr<Asset> LoadJsonAsset(const AssetSource& source) {
    nlohmann::json document = ParseAuthoredJson(source.bytes, source.fileName);
    AssetValue top(document, source.fileName, "");
    if (!top.IsObject()) top.Fail("expected an object: a data asset with a \"type\", or a template");
    if (top.Has("type")) return LoadDataAsset(top);
    return BuildTemplate(top, source.file.stem().string());
}

}  // namespace engine
