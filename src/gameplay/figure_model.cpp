#include "gameplay/figure_model.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/resources.h"
#include "engine/scene/asset_value.h"

namespace gameplay {

namespace {
/// Authored values hold numbers and text only: any reference in them is an error.
class PlainLoadContext final : public engine::LoadContext {
public:
    void ResolveLater(std::function<void()> resolve) override { resolve(); }
    engine::Object* FindReferenced(const std::string& where, const std::string& path,
                                   const engine::TypeInfo&) override {
        throw engine::AssetError(where + ": no references here (" + path + ")");
    }
    engine::Object* LoadAsset(const engine::AssetValue& where, const std::string&, const engine::TypeInfo&) override {
        where.Fail("no asset references here");
    }
};

std::filesystem::path AssetRoot() {
    const std::filesystem::path& root = engine::Resources::Root();
    return root.empty() ? std::filesystem::path(WENDLE_ASSET_DIR) : root;
}
}  // namespace

void FigureNode::Describe(engine::Type<FigureNode>& type) {
    type.Field("name", &FigureNode::name)
        .Field("parent", &FigureNode::parent)
        .Field("position", &FigureNode::position)
        .Field("rotation", &FigureNode::rotation)
        .Field("boundsCenter", &FigureNode::boundsCenter)
        .Field("boundsSize", &FigureNode::boundsSize)
        .Field("color", &FigureNode::color);
}

void FigureModel::Describe(engine::Type<FigureModel>& type) { type.Field("nodes", &FigureModel::nodes); }

FigureModel FigureModel::Load(std::string_view resourcePath) {
    FigureModel model = LoadAuthored<FigureModel>(std::string(resourcePath) + ".figure");
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        const FigureNode& n = model.nodes[i];
        bool parentFound = n.parent.empty();
        for (size_t j = 0; j < i && !parentFound; ++j) parentFound = model.nodes[j].name == n.parent;
        if (!parentFound)
            throw engine::AssetError(std::string(resourcePath) + ".figure: nodes[" + std::to_string(i) + "].parent: '" +
                                     n.parent + "' is not an earlier node");
    }
    return model;
}

void LoadAuthoredValue(std::string_view resourcePath, const engine::TypeInfo& type, void* target) {
    std::filesystem::path file = AssetRoot() / resourcePath;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw engine::AssetError(std::string(resourcePath) + ": no such file");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text.str(), nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        throw engine::AssetError(std::string(resourcePath) + ": " + e.what());
    }
    PlainLoadContext context;
    engine::ReadStructFields(type, target, engine::AssetValue(json, std::string(resourcePath), ""), context);
}

}  // namespace gameplay
