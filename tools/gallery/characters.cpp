/*
 * Puts whole characters together from their slice models and lists the shots that can be drawn of
 * them. FindCharacters only checks which files exist and returns descriptions; the models are read
 * later, when BuildCharacterShot turns a description into a mesh. The builders fill an Assembly
 * with pointers to part meshes and their placements and pass that list to CombineMeshes, so the
 * Assembly has to outlive that call.
 */
#include "characters.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/authored_json.h"
#include "engine/assets/resources.h"
#include "engine/render/palette.h"
#include "engine/render/shape_builders.h"
#include "engine/render/shape_model.h"

using namespace engine;
namespace fs = std::filesystem;

namespace gallery {

namespace {

const char* const kCharacterFolder = "Characters";
const char* const kSlices[] = {"Pelvis", "Belly", "Head"};
const char* const kFramePrefix = "Frame_";
// The first frame is the face whole figures wear. The Faces shot sets index 1 at x 0, so a fourth
// entry would put the row off centre.
const char* const kFaceFrames[] = {"Normal", "Pant", "Blink"};
// The figures walk along +z; turned nearly round they face the camera with the nose a little in profile.
constexpr float kFigureTurn = 160.0f;
constexpr float kHeadSpacing = 0.55f;
constexpr float kFigureSpacing = 0.85f;
// The cast sheet stands the characters on shelves, one above and a little behind the other, like toys in a shop.
constexpr float kShelfRise = 2.5f;
constexpr int kLineUpColumns = 8;
constexpr float kShelfDepth = 0.7f;
constexpr float kShelfThickness = 0.12f;

std::unique_ptr<ShapeModel> LoadSlice(const fs::path& root, const std::string& folder, const std::string& name) {
    std::string path = folder + "/" + name;
    return ReadShapeModelFile(path, root / (path + ".model"));
}

/// Collects placed meshes, keeping the models they come from alive until the shot is built.
struct Assembly {
    const fs::path& root;
    // `placed` points into the mesh data these models own. Growing the vector moves the pointers
    // to the models, not the models, so earlier entries stay good.
    std::vector<std::unique_ptr<ShapeModel>> models;
    std::vector<MeshInstance> placed;

    // Face frames hang on the head as parts of their own, one shown at a time: the slice leaves them all out.
    void Slice(const std::string& folder, const std::string& name, const Mat4& at) {
        models.push_back(LoadSlice(root, folder, name));
        // A part's rest transform applies first and `at` second, so the slice is posed in its own
        // space and then moved as a whole. Parts without a mesh place nothing.
        for (const ModelPart& part : models.back()->Parts())
            if (part.mesh && !part.name.starts_with(kFramePrefix))
                placed.push_back({&part.mesh->Data(), at * part.restTransform});
    }

    // Reads the head file afresh and places a single frame from it. `at` has to be the one given
    // to the head's slice, or the face leaves its head.
    void Face(const std::string& folder, const std::string& frame, const Mat4& at, const std::string& head = "Head") {
        models.push_back(LoadSlice(root, folder, head));
        const ModelPart* part = models.back()->FindPart(kFramePrefix + frame);
        if (!part || !part->mesh)
            throw AssetError(root.string() + "/" + folder + "/" + head + ".model: no face frame '" + frame + "'");
        placed.push_back({&part->mesh->Data(), at * part->restTransform});
    }

    // A female figure wears a slice's "...Female" model where the character has one.
    void Figure(const std::string& folder, const Mat4& at, bool female = false) {
        for (const char* slice : kSlices) Slice(folder, VersionOf(folder, slice, female), at);
        Face(folder, kFaceFrames[0], at, VersionOf(folder, "Head", female));
    }

    // Chosen slice by slice: with `female` set, "Head" becomes "HeadFemale" if that file exists
    // and stays "Head" if not, so one figure can mix both kinds. Without `female` the disk isn't
    // asked.
    std::string VersionOf(const std::string& folder, const std::string& slice, bool female) const {
        bool has = female && fs::exists(root / (folder + "/" + slice + "Female.model"));
        return has ? slice + "Female" : slice;
    }
};

// The turn applies before the shift, so heads set at different x stand in a straight row and each
// turns on its own spot.
Mat4 Turned(float x) {
    return glm::translate(Mat4(1.0f), Vec3(x, 0, 0)) *
           math::TRS(Vec3(0.0f), math::Euler({0, kFigureTurn, 0}), Vec3(1.0f));
}

}  // namespace

std::vector<CharacterShot> FindCharacters(const fs::path& root, const std::string& prefix) {
    std::vector<std::string> folders;
    fs::path dir = root / kCharacterFolder;
    if (fs::is_directory(dir))
        for (const auto& item : fs::directory_iterator(dir)) {
            bool complete = item.is_directory();
            for (const char* slice : kSlices)
                complete = complete && fs::exists(item.path() / (std::string(slice) + ".model"));
            if (complete) folders.push_back(std::string(kCharacterFolder) + "/" + item.path().filename().string());
        }
    // Directory order is unspecified; sorting keeps the line-ups the same from run to run.
    std::sort(folders.begin(), folders.end());
    std::vector<CharacterShot> shots;
    for (const std::string& folder : folders) {
        shots.push_back({folder, CharacterShot::Kind::Figure, {folder}});
        shots.push_back({folder + "/Faces", CharacterShot::Kind::Faces, {folder}});
    }
    if (folders.size() > 1) {
        shots.push_back({std::string(kCharacterFolder) + "/LineUp", CharacterShot::Kind::LineUp, folders});
        shots.push_back({std::string(kCharacterFolder) + "/FemaleLineUp", CharacterShot::Kind::FemaleLineUp, folders});
    }
    // The filter sees labels, not folders: the prefix "Characters/Wendle/F" keeps just the faces
    // of Wendle, and a line-up that passes still shows the full cast.
    std::erase_if(shots, [&](const CharacterShot& s) { return s.path.rfind(prefix, 0) != 0; });
    return shots;
}

std::unique_ptr<Mesh> BuildCharacterShot(const CharacterShot& shot, const fs::path& root) {
    Assembly a{root, {}, {}};
    switch (shot.kind) {
        case CharacterShot::Kind::Figure: a.Figure(shot.folders[0], Turned(0.0f)); break;
        case CharacterShot::Kind::Faces:
            for (size_t i = 0; i < std::size(kFaceFrames); ++i) {
                Mat4 at = Turned(kHeadSpacing * (static_cast<float>(i) - 1.0f));
                a.Slice(shot.folders[0], "Head", at);
                a.Face(shot.folders[0], kFaceFrames[i], at);
            }
            break;
        case CharacterShot::Kind::LineUp:
        case CharacterShot::Kind::FemaleLineUp:
            return BuildCast(shot.folders, kLineUpColumns, shot.kind == CharacterShot::Kind::FemaleLineUp, root);
    }
    return std::make_unique<Mesh>(CombineMeshes(a.placed, true));
}

std::unique_ptr<Mesh> BuildCast(const std::vector<std::string>& folders, int columns, bool female,
                                const fs::path& root) {
    Assembly a{root, {}, {}};
    // Rounds up: 17 folders in 8 columns need (17 + 7) / 8 = 3 rows. `columns` must be at least 1.
    const int rows = (static_cast<int>(folders.size()) + columns - 1) / columns;
    const float width = kFigureSpacing * static_cast<float>(columns);
    const Palette& palette = Palette::Shared();
    // These locals are placed by pointer, so they must live until CombineMeshes has run.
    MeshData shelf = shapes::Box({width + 0.3f, kShelfThickness, kShelfDepth}, 0.03f, *palette.Find("Pavement"));
    MeshData edge = shapes::Box({width + 0.32f, 0.05f, 0.05f}, 0.0f, *palette.Find("Wood"));
    // A post at each end carries the shelves.
    const float top = kShelfRise * static_cast<float>(rows - 1) + 0.2f;
    MeshData post = shapes::Box({0.12f, top, 0.12f}, 0.02f, *palette.Find("Wood"));
    // Three rows give posts 5.2 tall, from y -0.2 up to the top shelf's surface at 5. In depth
    // they stand 0.3 behind the middle of the stepped shelves.
    for (float side : {-1.0f, 1.0f})
        a.placed.push_back({&post, glm::translate(Mat4(1.0f), Vec3(side * (width * 0.5f + 0.2f), top * 0.5f - 0.2f,
                                                                   0.125f * static_cast<float>(rows - 1) + 0.3f))});
    for (int row = 0; row < rows; ++row) {
        // The first characters stand on the top shelf, so the sheet reads like the catalogue.
        const float y = kShelfRise * static_cast<float>(rows - 1 - row), z = 0.25f * static_cast<float>(rows - 1 - row);
        a.placed.push_back({&shelf, glm::translate(Mat4(1.0f), Vec3(0, y - kShelfThickness * 0.5f, z))});
        a.placed.push_back(
            {&edge, glm::translate(Mat4(1.0f), Vec3(0, y - kShelfThickness * 0.5f, z - kShelfDepth * 0.5f))});
        // The last row may be short: with 17 folders and 8 columns it starts at 16 and holds one
        // figure, which the centring below puts at x 0.
        const int first = row * columns, count = std::min(columns, static_cast<int>(folders.size()) - first);
        for (int i = 0; i < count; ++i) {
            Mat4 at = glm::translate(
                          Mat4(1.0f),
                          Vec3(kFigureSpacing * (static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)), y, z)) *
                      math::TRS(Vec3(0.0f), math::Euler({0, kFigureTurn, 0}), Vec3(1.0f));
            a.Figure(folders[first + i], at, female);
        }
    }
    return std::make_unique<Mesh>(CombineMeshes(a.placed, true));
}

std::vector<std::string> CastInCatalogueOrder(const fs::path& root) {
    fs::path file = root / kCharacterFolder / "Catalogue.catalogue";
    // An unreadable file counts as an empty catalogue and gives an empty list. The names are taken
    // in file order, with no look at whether their folders exist.
    nlohmann::json catalogue = ParseAuthoredJson(ReadWholeFile(file).value_or("{}"), file.string());
    std::vector<std::string> folders;
    for (const auto& name : catalogue.value("characters", nlohmann::json::array()))
        folders.push_back(std::string(kCharacterFolder) + "/" + name.get<std::string>());
    return folders;
}

std::unique_ptr<Mesh> BuildFigure(const std::string& folder, const fs::path& root) {
    Assembly a{root, {}, {}};
    a.Figure(folder, Mat4(1.0f));
    return std::make_unique<Mesh>(CombineMeshes(a.placed, true));
}

}  // namespace gallery
