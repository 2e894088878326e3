/*
 * Turns the model file of one character slice into a flat list of named nodes and keeps it for the
 * program's life. `Load` looks in a cache keyed by resource path first, so figures using the same
 * slice share one list and its meshes.
 */
#include "gameplay/figure_model.h"

#include <map>
#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/shape_model.h"
#include "foundation/authored_values.h"

namespace gameplay {

namespace {
// The nodes hold plain pointers to meshes owned by `model`, so both are stored together. Moving
// the entry moves only the pointer to the model, and the meshes stay where they are.
struct LoadedModel {
    std::unique_ptr<engine::ShapeModel> model;
    FigureModel figure;
};

FigureModel FromShapeModel(const engine::ShapeModel& model) {
    FigureModel figure;
    const auto& parts = model.Parts();
    for (const engine::ModelPart& part : parts) {
        if (part.name.empty()) continue;  // The unnamed root of a model that is only parts.
        FigureNode node;
        node.name = part.name;
        // A child of the unnamed root copies an empty name and so counts as a root itself.
        if (part.parent >= 0) node.parent = parts[static_cast<size_t>(part.parent)].name;
        node.position = engine::Vec3(part.restTransform[3]);
        node.rotation = engine::math::Normalised(glm::quat_cast(engine::Mat3(part.restTransform)));
        // A mesh with empty bounds is treated like no mesh: the box stays zero and the pointer
        // null.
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
    std::filesystem::path file = AuthoredAssetRoot() / path;
    LoadedModel entry;
    // A figure draws and moves its parts apart: the model drawn whole would only hold the same vertices again.
    entry.model = engine::ReadShapeModelFile(path, file, engine::ModelKeeps::PartsOnly);
    entry.figure = FromShapeModel(*entry.model);
    // A map does not move its entries when it grows, so references handed out earlier stay valid.
    // If reading throws, nothing is stored and the next call tries again.
    return loaded.emplace(resourcePath, std::move(entry)).first->second.figure;
}

}  // namespace gameplay
