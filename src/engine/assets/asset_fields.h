#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/scene/asset_value.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"

namespace engine {

/// Resolves the references of one file as its fields are read: paths into the tree being built (none for a data
/// asset), and resource paths through `Resources`. Fields are read only once the whole tree exists, so a reference
/// is resolved at once.
class AssetLoadContext final : public LoadContext {
public:
    explicit AssetLoadContext(const SceneObject* root = nullptr) : root(root) {}

    void ResolveLater(std::function<void()> resolve) override { resolve(); }
    Object* FindReferenced(const std::string& where, const std::string& path, const TypeInfo& type) override;
    Object* LoadAsset(const AssetValue& where, const std::string& path, const TypeInfo& type) override;

private:
    const SceneObject* root;
};

/// The descendant of `from` at a slash path ("." is `from` itself). Returns nullptr and says why in `problem` when
/// no object is there or a step could mean two children of one name.
SceneObject* FindUnique(const SceneObject& from, std::string_view path, std::string& problem);

/// Reads every key of `in` but the `reserved` ones as a described field of `self`; an unknown key is an error.
void ReadObjectFields(const TypeInfo& type, Object& self, const AssetValue& in, LoadContext& context,
                      std::initializer_list<std::string_view> reserved);

}  // namespace engine
