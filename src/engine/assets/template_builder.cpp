/*
 * Turns a parsed asset node into a tree of scene objects and wraps it in a Template. BuildTemplate
 * unwraps the optional "template" key and hands the node to a TemplateBuilder. The builder starts
 * from an empty object or a copy of another template, then Apply sets placement, overrides,
 * components and children in that order, recursing into children and override targets. Component
 * fields are only noted in fieldsToRead on the way and are read at the end. Bad input goes to
 * AssetValue::Fail, and the code after such a call relies on it not returning.
 */
#include "engine/assets/template_builder.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "engine/assets/asset_fields.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

using Keys = std::initializer_list<std::string_view>;
// ApplyPlacement handles these names one by one. A name added here but not there would pass
// CheckKeys and then be silently ignored.
constexpr std::string_view kPlacementKeys[] = {"name", "active", "layer", "tag", "position", "rotation", "scale"};
// "extends" and "instance" are left out because each is valid in one place only: callers of
// CheckKeys pass them as extra keys, for the root and for children.
constexpr std::string_view kTreeKeys[] = {"components", "children", "override"};

template <class List>
bool Contains(const List& keys, std::string_view key) {
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

void CheckKeys(const AssetValue& node, Keys extra) {
    if (!node.IsObject()) node.Fail("expected an object of node keys");
    for (const std::string& key : node.Keys())
        if (!Contains(kPlacementKeys, key) && !Contains(kTreeKeys, key) && !Contains(extra, key))
            node.Get(key).Fail("unknown key");
}

int ReadLayer(const AssetValue& in) {
    if (in.IsString()) {
        int index = Layers::IndexOf(in.AsString());
        if (index < 0) in.Fail(fmt::format("unknown layer '{}'", in.AsString()));
        return index;
    }
    if (!in.IsNumber()) in.Fail("expected a layer name or number");
    // Range-checked as 64 bits before the cast below: 4294967296 narrowed to int first would
    // become 0 and pass as a valid layer.
    int64_t index = in.AsInt();
    if (index < 0 || index >= Layers::kCount) in.Fail(fmt::format("layers are 0 to {}", Layers::kCount - 1));
    return static_cast<int>(index);
}

// Serves both adding and editing, so a type without a create function is refused for an edit as
// well.
const TypeInfo& ComponentType(const AssetValue& in) {
    std::string name = in.AsString();
    const TypeInfo* type = TypeRegistry::Instance().Find(name);
    if (!type) in.Fail(fmt::format("unknown component type '{}'", name));
    if (type->kind != TypeKind::Component || !type->create)
        in.Fail(fmt::format("'{}' is not a component type that can be added", name));
    return *type;
}

/// Builds one file's tree in two passes: first the objects and components, then the components' fields, so that
/// every reference can be resolved against the finished tree.
class TemplateBuilder {
public:
    std::unique_ptr<SceneObject> Build(const AssetValue& node, const std::string& defaultName) {
        CheckKeys(node, {"extends"});
        std::unique_ptr<SceneObject> root = StartFrom(node, "extends");
        // Set before Apply, so that the node's own "name" replaces it, while the name of a
        // template the root extends does not survive.
        root->SetName(defaultName);
        Apply(*root, node, node.Has("extends"));
        ReadFields(*root);
        return root;
    }

private:
    struct FieldsToRead {
        Component* component;
        AssetValue entry;
    };

    /// A fresh object, or a copy of the template named under `copyKey`, references inside remapped.
    std::unique_ptr<SceneObject> StartFrom(const AssetValue& node, const char* copyKey) {
        if (!node.Has(copyKey)) return std::make_unique<SceneObject>();
        AssetValue from = node.Get(copyKey);
        auto* base = static_cast<Template*>(context.LoadAsset(from, from.AsString(), TypeOf<Template>()));
        return CloneTree(base->Root());
    }

    // Overrides go first so that this node's paths are looked up before it adds components or
    // children of its own. An override target is itself applied as a copy, so overrides may nest.
    void Apply(SceneObject& object, const AssetValue& node, bool isCopy) {
        ApplyPlacement(object, node);
        if (node.Has("override")) {
            if (!isCopy) node.Get("override").Fail("only a copy has descendants to override: add extends or instance");
            ApplyOverrides(object, node.Get("override"));
        }
        if (node.Has("components")) ApplyComponents(object, node.Get("components"));
        if (node.Has("children")) AddChildren(object, node.Get("children"));
    }

    void ApplyPlacement(SceneObject& object, const AssetValue& node) {
        if (node.Has("name")) object.SetName(node.Get("name").AsString());
        if (node.Has("active")) object.SetActive(node.Get("active").AsBool());
        if (node.Has("layer")) object.SetLayer(ReadLayer(node.Get("layer")));
        if (node.Has("tag")) object.SetTag(node.Get("tag").AsString());
        if (node.Has("position")) object.SetLocalPosition(Read<Vec3>(node.Get("position")));
        if (node.Has("rotation")) object.SetLocalRotation(Read<Quat>(node.Get("rotation")));
        if (node.Has("scale")) object.SetLocalScale(Read<Vec3>(node.Get("scale")));
    }

    template <class V>
    V Read(const AssetValue& in) {
        V value{};
        FieldCodec<V>::Read(in, value, context);
        return value;
    }

    void ApplyOverrides(SceneObject& object, const AssetValue& map) {
        if (!map.IsObject()) map.Fail("expected an object of paths to changes");
        // Find every target before changing any, so that a rename cannot move another entry's target.
        std::vector<std::pair<SceneObject*, AssetValue>> targets;
        for (const std::string& path : map.Keys()) {
            AssetValue entry = map.Get(path);
            std::string problem;
            SceneObject* target = FindUnique(object, path, problem);
            if (!target) entry.Fail(fmt::format("no object at '{}': {}", path, problem));
            // An override target is already in the tree, so neither "extends" nor "instance" is
            // accepted here.
            CheckKeys(entry, {});
            targets.emplace_back(target, entry);
        }
        for (auto& [target, entry] : targets) Apply(*target, entry, true);
    }

    void ApplyComponents(SceneObject& object, const AssetValue& list) {
        if (!list.IsArray()) list.Fail("expected a list of components");
        for (size_t i = 0; i < list.Size(); ++i) {
            AssetValue entry = list.At(i);
            if (!entry.IsObject()) entry.Fail("expected an object with a \"type\" or an \"edit\"");
            if (entry.Has("type") == entry.Has("edit"))
                entry.Fail("a component has either a \"type\", to add one, or an \"edit\", to change one");
            Component& component = entry.Has("type") ? AddComponent(object, entry.Get("type"))
                                                     : ExistingComponent(object, entry.Get("edit"));
            if (entry.Has("enabled")) component.SetEnabled(entry.Get("enabled").AsBool());
            // The fields may refer to objects that are not built yet, so only the component and
            // its entry are kept for now.
            fieldsToRead.push_back({&component, entry});
        }
    }

    Component& AddComponent(SceneObject& object, const AssetValue& typeName) {
        return object.AddComponent(ComponentType(typeName));
    }

    Component& ExistingComponent(SceneObject& object, const AssetValue& typeName) {
        const TypeInfo& type = ComponentType(typeName);
        Component* component = object.GetComponent(type);
        if (!component) typeName.Fail(fmt::format("'{}' has no {} to edit", object.Name(), type.name));
        return *component;
    }

    void AddChildren(SceneObject& object, const AssetValue& list) {
        if (!list.IsArray()) list.Fail("expected a list of nodes");
        for (size_t i = 0; i < list.Size(); ++i) {
            AssetValue node = list.At(i);
            CheckKeys(node, {"instance"});
            SceneObject& child = object.AppendDetachedChild(StartFrom(node, "instance"));
            Apply(child, node, node.Has("instance"));
        }
    }

    // Entries are read in the order Apply met them: a component that is added and then edited has
    // its fields read twice, the edit's last.
    void ReadFields(const SceneObject& root) {
        AssetLoadContext finished(&root);
        for (const FieldsToRead& f : fieldsToRead)
            ReadObjectFields(f.component->GetType(), *f.component, f.entry, finished, {"type", "edit", "enabled"});
    }

    AssetLoadContext context;  ///< For placement and copies, which refer to no object of this tree.
    // Holds raw pointers, so the components noted must stay alive and in place until ReadFields
    // has run.
    std::vector<FieldsToRead> fieldsToRead;
};

}  // namespace

std::unique_ptr<Template> BuildTemplate(const AssetValue& top, const std::string& defaultName) {
    AssetValue node = top;
    // In the wrapped form "template" must stand alone, so placement keys written beside it are
    // refused rather than lost.
    if (top.Has("template")) {
        for (const std::string& key : top.Keys())
            if (key != "template") top.Get(key).Fail("unknown key beside \"template\"");
        node = top.Get("template");
    }
    // Each template gets a fresh builder, because fieldsToRead is not cleared and would carry one
    // tree's pointers into the next.
    return MakeAsset<Template>(TemplateBuilder().Build(node, defaultName));
}

}  // namespace engine
