#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/render/mesh.h"

namespace engine {

class Palette;

/// What a model keeps of its vertices once built.
enum class ModelKeeps {
    WholeAndParts,  ///< The whole model at rest, to draw as a prop, and each part with its own mesh.
    /// Each part alone, for a figure whose parts are drawn and moved apart: the model as a mesh is then empty, and
    /// its vertices are not held a second time. Every part, the root too, keeps its mesh and its bounds.
    PartsOnly,
    /// The whole model at rest alone, for a prop that is only ever drawn whole: its parts keep their names and
    /// pivots but no meshes, so that a figure's model shown as a statue is not held twice.
    Whole,
};

/// One rigid piece of a model with its own pivot: a figure's "Head" or "ArmL", or the unnamed root of a prop.
struct ModelPart {
    std::string name;          ///< Empty for the root.
    int parent = -1;           ///< Index of the parent part; -1 for the root.
    Vec3 localPosition{0.0f};  ///< Pivot in the parent part's space.
    Quat localRotation = math::Identity();
    Mat4 restTransform{1.0f};    ///< Part space to model space, as authored.
    std::unique_ptr<Mesh> mesh;  ///< In the part's own space, around its pivot; none for the root of a model without
                                 ///< parts, nor for any part of a model that keeps only its whole.
};

/// A model built from a `.model` file's shapes. As a mesh it is the whole model at rest, so that a prop can be
/// drawn as it is; its parts are there for figures whose body parts move as separate rigid bodies.
class ShapeModel final : public Mesh {
public:
    static void Describe(Type<ShapeModel>& type) { type.Base<Mesh>(); }

    ShapeModel();
    ~ShapeModel() override;

    /// Root first, each parent before its children.
    const std::vector<ModelPart>& Parts() const { return parts; }
    const ModelPart* FindPart(std::string_view name) const;

private:
    friend std::unique_ptr<ShapeModel> ParseShapeModel(std::string_view, const std::string&, const Palette&,
                                                       ModelKeeps);
    std::vector<ModelPart> parts;
};

/// Builds a model from the text of a `.model` file; throws `AssetError` naming `file` and the field at fault.
std::unique_ptr<ShapeModel> ParseShapeModel(std::string_view text, const std::string& file, const Palette& palette,
                                            ModelKeeps keeps = ModelKeeps::WholeAndParts);

/// The `.model` loader, painting in the shared palette. A model loaded by path is a prop, drawn whole: it keeps
/// the whole alone (`ModelKeeps::Whole`); a figure reads its parts from a model of its own (`ReadShapeModelFile`).
std::unique_ptr<Asset> LoadShapeModel(const AssetSource& source);
/// Reads the `.model` file `file` into a model of its own, outside the resources' cache, named `path`; throws
/// `AssetError` when the file cannot be read or is broken.
std::unique_ptr<ShapeModel> ReadShapeModelFile(const std::string& path, const std::filesystem::path& file,
                                               ModelKeeps keeps = ModelKeeps::WholeAndParts);

}  // namespace engine
