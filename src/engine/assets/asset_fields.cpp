/*
 * Fills a described object from authored keys and turns the path strings among them into pointers.
 * ReadObjectFields finds each key's field in the type's description and passes its reader the
 * value and the context, through which references are resolved. Tree paths are walked one child
 * name at a time; a failed walk hands its reason up as text, and FindReferenced throws it with the
 * place in front.
 */
#include "engine/assets/asset_fields.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/scene/component.h"

namespace engine {

namespace {
/// The one child of `parent` called `name`; nullptr with `problem` set when there is none or more than one.
SceneObject* OnlyChildNamed(const SceneObject& parent, std::string_view name, std::string& problem) {
    SceneObject* found = nullptr;
    for (size_t i = 0; i < parent.ChildCount(); ++i) {
        if (parent.Child(i).Name() != name) continue;
        if (found) {
            problem = fmt::format("two children of '{}' are called '{}'", parent.Name(), name);
            return nullptr;
        }
        found = &parent.Child(i);
    }
    if (!found) problem = fmt::format("'{}' has no child '{}'", parent.Name(), name);
    return found;
}
}  // namespace

SceneObject* FindUnique(const SceneObject& from, std::string_view path, std::string& problem) {
    if (path == ".") return const_cast<SceneObject*>(&from);
    if (path.empty()) {
        problem = "an empty path";
        return nullptr;
    }
    const SceneObject* at = &from;
    while (!path.empty()) {
        // "Body/ArmL" looks up "Body", then "ArmL", whose missing slash (npos) makes substr take
        // the rest and empties the path. A trailing slash adds no step, while a leading or doubled
        // one asks for a child with an empty name.
        size_t slash = path.find('/');
        at = OnlyChildNamed(*at, path.substr(0, slash), problem);
        if (!at) return nullptr;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

Object* AssetLoadContext::FindReferenced(const std::string& where, const std::string& path, const TypeInfo& type) {
    if (!root) throw AssetError(fmt::format("{}: '{}': only a template can refer to its own objects", where, path));
    std::string problem;
    SceneObject* object = FindUnique(*root, path, problem);
    if (!object) throw AssetError(fmt::format("{}: no object at '{}': {}", where, path, problem));
    if (type.kind == TypeKind::SceneObject) return object;
    if (type.kind != TypeKind::Component)
        throw AssetError(fmt::format("{}: a {} is not something a path can reach", where, type.name));
    Component* component = object->GetComponent(type);
    if (!component) throw AssetError(fmt::format("{}: '{}' has no {}", where, path, type.name));
    return component;
}

Object* AssetLoadContext::LoadAsset(const AssetValue& where, const std::string& path, const TypeInfo& type) {
    try {
        // May run a whole nested load; an error inside it is reported again at the field that
        // holds the reference.
        return Resources::LoadOrThrow(path, &type);
    } catch (const AssetError& e) {
        where.Fail(e.what());
    }
}

void ReadObjectFields(const TypeInfo& type, Object& self, const AssetValue& in, LoadContext& context,
                      std::initializer_list<std::string_view> reserved) {
    if (!in.IsObject()) in.Fail("expected an object of fields");
    for (const std::string& key : in.Keys()) {
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        const TypeInfo* declaredBy = nullptr;
        const FieldInfo* field = type.FindField(key, &declaredBy);
        // Fail has to throw, since the next lines use `field` and `declaredBy` unchecked.
        if (!field) in.Get(key).Fail(fmt::format("unknown field of {}", type.name));
        if (!declaredBy->fromObject)
            in.Get(key).Fail(fmt::format("{} is described but not registered", declaredBy->name));
        // The field may be declared by a type other than `type`, so its reader gets `self`
        // converted to that declaring type.
        field->read(declaredBy->fromObject(&self), in.Get(key), context);
    }
}

}  // namespace engine
