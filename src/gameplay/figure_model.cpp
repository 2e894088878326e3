#include "gameplay/figure_model.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/assets/authored_json.h"
#include "engine/assets/resources.h"
#include "engine/render/mesh.h"
#include "engine/render/shape_model.h"
#include "engine/scene/asset_value.h"

namespace gameplay {

namespace {
/// Authored values hold numbers, text and shared assets such as sounds; a reference to an object is an error.
class PlainLoadContext final : public engine::LoadContext {
public:
    void ResolveLater(std::function<void()> resolve) override { resolve(); }
    engine::Object* FindReferenced(const std::string& where, const std::string& path,
                                   const engine::TypeInfo&) override {
        throw engine::AssetError(where + ": no references here (" + path + ")");
    }
    engine::Object* LoadAsset(const engine::AssetValue& where, const std::string& path,
                              const engine::TypeInfo& type) override {
        try {
            return engine::Resources::LoadOrThrow(path, &type);
        } catch (const engine::AssetError& e) {
            where.Fail(e.what());
        }
    }
};

std::filesystem::path AssetRoot() {
    const std::filesystem::path& root = engine::Resources::Root();
    return root.empty() ? std::filesystem::path(WENDLE_ASSET_DIR) : root;
}
}  // namespace

namespace {
struct LoadedModel {
    std::unique_ptr<engine::ShapeModel> model;
    FigureModel figure;
};

std::string ReadFile(const std::filesystem::path& file, std::string_view resourcePath) {
    std::optional<std::string> text = engine::ReadWholeFile(file);
    if (!text) throw engine::AssetError(std::string(resourcePath) + ": no such file");
    return std::move(*text);
}

FigureModel FromShapeModel(const engine::ShapeModel& model) {
    FigureModel figure;
    const auto& parts = model.Parts();
    for (const engine::ModelPart& part : parts) {
        if (part.name.empty()) continue;  // The unnamed root of a model that is only parts.
        FigureNode node;
        node.name = part.name;
        if (part.parent >= 0) node.parent = parts[static_cast<size_t>(part.parent)].name;
        node.position = engine::Vec3(part.restTransform[3]);
        node.rotation = engine::math::Normalised(glm::quat_cast(engine::Mat3(part.restTransform)));
        if (part.mesh && !part.mesh->GetBounds().empty) {
            node.boundsCenter = part.mesh->GetBounds().Center();
            node.boundsSize = part.mesh->GetBounds().Size();
            node.mesh = part.mesh.get();
        }
        figure.nodes.push_back(std::move(node));
    }
    return figure;
}
}  // namespace

const FigureModel& FigureModel::Load(const std::string& resourcePath) {
    static std::map<std::string, LoadedModel> loaded;
    auto it = loaded.find(resourcePath);
    if (it != loaded.end()) return it->second.figure;
    std::string path = resourcePath + ".model";
    std::filesystem::path file = AssetRoot() / path;
    LoadedModel entry;
    entry.model = engine::ReadShapeModelFile(path, file);
    entry.figure = FromShapeModel(*entry.model);
    return loaded.emplace(resourcePath, std::move(entry)).first->second.figure;
}

void LoadAuthoredValue(std::string_view resourcePath, const engine::TypeInfo& type, void* target) {
    std::filesystem::path file = AssetRoot() / resourcePath;
    nlohmann::json json = engine::ParseAuthoredJson(ReadFile(file, resourcePath), std::string(resourcePath));
    PlainLoadContext context;
    engine::ReadStructFields(type, target, engine::AssetValue(json, std::string(resourcePath), ""), context);
}

}  // namespace gameplay
