/*
 * Reads a model authored as JSON into one combined mesh, a tree of part meshes, or both.
 * ParseShapeModel builds the root's own shapes as part 0, then ReadParts walks the nested parts,
 * adding each parent before its children. For every shape AddShape makes the geometry once and
 * lists its placements, which BuildShapes bakes into the part's mesh. Bad input fails on the asset
 * value at fault, so the error names its place. The two loaders at the end differ in where the
 * text comes from and in which meshes are kept.
 */
#include "engine/render/shape_model.h"

#include <fmt/format.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include "engine/assets/authored_json.h"

#include "engine/render/palette.h"
#include "engine/render/shape_builders.h"

namespace engine {

namespace {

// Past these a model is surely a typing slip, and would only make a slow mesh.
constexpr int64_t kMaxSegments = 64;
constexpr int64_t kMaxRepeat = 256;
constexpr int kDefaultSegments = 8;
constexpr int kDefaultSphereRings = 6;

// A misspelt field stops the load here, where it would otherwise be ignored and its default used.
void RejectUnknownFields(const AssetValue& v, std::initializer_list<std::string_view> allowed) {
    for (const std::string& key : v.Keys())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            v.Get(key).Fail(fmt::format("unknown field '{}'", key));
}

float Number(const AssetValue& v) { return static_cast<float>(v.AsNumber()); }

float Positive(const AssetValue& v) {
    float f = Number(v);
    // Written as a negated test so that NaN fails too. It runs after narrowing, so a number too
    // small for a float, which becomes 0, is also refused.
    if (!(f > 0.0f)) v.Fail("expected a number above zero");
    return f;
}

Vec2 ReadVec2(const AssetValue& v) {
    if (!v.IsArray() || v.Size() != 2) v.Fail("expected [x, y]");
    return {Number(v.At(0)), Number(v.At(1))};
}

Vec3 ReadVec3(const AssetValue& v) {
    if (!v.IsArray() || v.Size() != 3) v.Fail("expected [x, y, z]");
    return {Number(v.At(0)), Number(v.At(1)), Number(v.At(2))};
}

Vec3 ReadVec3Or(const AssetValue& parent, std::string_view key, Vec3 fallback) {
    return parent.Has(key) ? ReadVec3(parent.Get(key)) : fallback;
}

int ReadCount(const AssetValue& parent, std::string_view key, int fallback, int64_t lo, int64_t hi) {
    // The fallback is returned without a range check, so callers must pass one that fits.
    if (!parent.Has(key)) return fallback;
    AssetValue v = parent.Get(key);
    int64_t n = v.AsInt();
    // Compared in 64 bits before the cast, so a huge number cannot wrap into the range.
    if (n < lo || n > hi) v.Fail(fmt::format("expected a whole number from {} to {}", lo, hi));
    return static_cast<int>(n);
}

std::vector<Vec2> ReadPoints(const AssetValue& v, size_t minimum) {
    if (!v.IsArray() || v.Size() < minimum)
        v.Fail(fmt::format("expected a list of at least {} [x, y] points", minimum));
    std::vector<Vec2> points;
    for (size_t i = 0; i < v.Size(); ++i) points.push_back(ReadVec2(v.At(i)));
    return points;
}

const std::initializer_list<std::string_view> kCommonShapeFields = {"type",  "position", "rotation", "scale",
                                                                    "color", "topColor", "mirror",   "repeat"};

// A new shape needs a row here, a row in the table of BuildShapeGeometry and its name in the
// message of CheckShapeFields.
const struct {
    std::string_view type;
    std::initializer_list<std::string_view> fields;
} kShapeFields[] = {
    {"box", {"size", "bevel"}},
    {"cylinder", {"height", "radius", "radiusTop", "radiusBottom", "segments"}},
    {"sphere", {"radius", "segments", "rings"}},
    {"wedge", {"size"}},
    {"lathe", {"profile", "segments"}},
    {"extrude", {"outline", "holes", "depth"}},
};

/// Fails on an unknown type or a field that the type does not take, before anything is read.
void CheckShapeFields(const AssetValue& v) {
    AssetValue typeValue = v.Get("type");
    std::string type = typeValue.AsString();
    for (const auto& entry : kShapeFields) {
        if (entry.type != type) continue;
        for (const std::string& key : v.Keys()) {
            bool known =
                std::find(kCommonShapeFields.begin(), kCommonShapeFields.end(), key) != kCommonShapeFields.end() ||
                std::find(entry.fields.begin(), entry.fields.end(), key) != entry.fields.end();
            if (!known) v.Get(key).Fail(fmt::format("unknown field '{}' for a {}", key, type));
        }
        return;
    }
    typeValue.Fail(fmt::format("unknown shape '{}' (box, cylinder, sphere, wedge, lathe, extrude)", type));
}

Vec3 PositiveSize(const AssetValue& size) {
    Vec3 v = ReadVec3(size);
    if (!(v.x > 0 && v.y > 0 && v.z > 0)) size.Fail("expected sizes above zero");
    return v;
}

MeshData BoxShape(const AssetValue& v, const Color& color) {
    Vec3 size = PositiveSize(v.Get("size"));
    float bevel = v.Has("bevel") ? Number(v.Get("bevel")) : 0.0f;
    // Only a negative bevel is refused; one too large for the box is cut down by shapes::Box.
    if (bevel < 0.0f) v.Get("bevel").Fail("expected zero or more");
    return shapes::Box(size, bevel, color);
}

MeshData CylinderShape(const AssetValue& v, const Color& color) {
    float height = Positive(v.Get("height"));
    float radius = v.Has("radius") ? Positive(v.Get("radius")) : 0.0f;
    // `radius` stands in for whichever end is not given: a radius of 1 with a radiusTop of 0 makes
    // a cone. With no radius fields at all both ends are 0 and the check below fails.
    float bottom = v.Has("radiusBottom") ? Number(v.Get("radiusBottom")) : radius;
    float top = v.Has("radiusTop") ? Number(v.Get("radiusTop")) : radius;
    if (bottom < 0.0f || top < 0.0f || bottom + top <= 0.0f)
        v.Fail("needs 'radius', or 'radiusTop' and 'radiusBottom' of zero or more, not both zero");
    return shapes::Cylinder(height, bottom, top, ReadCount(v, "segments", kDefaultSegments, 3, kMaxSegments), color);
}

MeshData SphereShape(const AssetValue& v, const Color& color) {
    return shapes::Sphere(Positive(v.Get("radius")), ReadCount(v, "segments", kDefaultSegments, 3, kMaxSegments),
                          ReadCount(v, "rings", kDefaultSphereRings, 2, kMaxSegments), color);
}

MeshData WedgeShape(const AssetValue& v, const Color& color) {
    return shapes::Wedge(PositiveSize(v.Get("size")), color);
}

MeshData LatheShape(const AssetValue& v, const Color& color) {
    AssetValue profileValue = v.Get("profile");
    std::vector<Vec2> profile = ReadPoints(profileValue, 2);
    // Checked here as well as in Lathe, because here the error can point at the very point rather
    // than at the whole profile.
    for (size_t i = 0; i < profile.size(); ++i)
        if (profile[i].x < 0.0f) profileValue.At(i).Fail("a radius cannot be negative");
    // Faults that only the whole profile shows, such as enclosing nothing, come back as exceptions
    // and are reported at the profile.
    try {
        return shapes::Lathe(profile, ReadCount(v, "segments", kDefaultSegments, 3, kMaxSegments), color);
    } catch (const std::invalid_argument& e) {
        profileValue.Fail(e.what());
    }
}

MeshData ExtrudeShape(const AssetValue& v, const Color& color) {
    // The outline goes first and the holes after it, the order by which Extrude tells them apart.
    std::vector<std::vector<Vec2>> contours{ReadPoints(v.Get("outline"), 3)};
    if (v.Has("holes")) {
        AssetValue holes = v.Get("holes");
        if (!holes.IsArray()) holes.Fail("expected a list of outlines");
        for (size_t i = 0; i < holes.Size(); ++i) contours.push_back(ReadPoints(holes.At(i), 3));
    }
    float depth = Positive(v.Get("depth"));
    // Whatever goes wrong inside is reported at the outline, even when a hole caused it.
    try {
        return shapes::Extrude(contours, depth, color);
    } catch (const std::exception& e) {
        v.Get("outline").Fail(e.what());
    }
}

/// The shape's own geometry, before it is placed.
MeshData BuildShapeGeometry(const AssetValue& v, const Color& color) {
    const struct {
        const char* type;
        MeshData (*build)(const AssetValue&, const Color&);
    } kShapes[] = {{"box", BoxShape},     {"cylinder", CylinderShape}, {"sphere", SphereShape},
                   {"wedge", WedgeShape}, {"lathe", LatheShape},       {"extrude", ExtrudeShape}};
    std::string type = v.Get("type").AsString();
    for (const auto& shape : kShapes)
        if (type == shape.type) return shape.build(v, color);
    // CheckShapeFields has already refused unknown types, so this is reached only if the two
    // tables disagree.
    v.Get("type").Fail("unknown shape");
}

/// Every placed copy of one shape: itself, its repeats, and their mirror images across x = 0.
struct PlacedShape {
    size_t shape = 0;  ///< Index into the built geometry, which may still grow.
    Mat4 transform{1.0f};
};

void AddShape(const AssetValue& v, const Palette& palette, std::vector<MeshData>& built,
              std::vector<PlacedShape>& placed) {
    if (!v.IsObject()) v.Fail("expected a shape object");
    // Must precede the build, so that a wrong field is reported before any missing or bad value.
    CheckShapeFields(v);
    MeshData geometry = BuildShapeGeometry(v, palette.Get(v.Get("color")));
    // Painted before the shape is placed, so a top is judged in the shape's own axes: a box later
    // rolled onto its side keeps the colour on what was its upper face.
    if (v.Has("topColor")) shapes::PaintTops(geometry, palette.Get(v.Get("topColor")));
    // A model is painted by its vertex colours and never textured: uvs would only be carried, for nothing, into
    // the model and every street chunk baked from it.
    geometry.uvs.clear();
    built.push_back(std::move(geometry));

    Vec3 scale = ReadVec3Or(v, "scale", Vec3(1.0f));
    if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f)
        v.Get("scale").Fail("a scale of zero flattens the shape");
    Mat4 place =
        math::TRS(ReadVec3Or(v, "position", Vec3(0.0f)), math::Euler(ReadVec3Or(v, "rotation", Vec3(0.0f))), scale);
    int count = 1;
    Vec3 offset(0.0f);
    if (v.Has("repeat")) {
        AssetValue r = v.Get("repeat");
        RejectUnknownFields(r, {"count", "offset"});
        count = ReadCount(r, "count", 1, 1, kMaxRepeat);
        offset = ReadVec3(r.Get("offset"));
    }
    bool mirror = v.Has("mirror") && v.Get("mirror").AsBool();
    const Mat4 flipX = glm::scale(Mat4(1.0f), Vec3(-1.0f, 1.0f, 1.0f));
    for (int i = 0; i < count; ++i) {
        // The offset is applied after the shape's own placement, so it runs along the part's axes,
        // neither rotated nor scaled with the shape. A count of 3 and an offset of [2, 0, 0] put
        // copies 0, 2 and 4 units along x from the first position.
        Mat4 m = glm::translate(Mat4(1.0f), offset * static_cast<float>(i)) * place;
        placed.push_back({built.size() - 1, m});
        // The flip comes last and so mirrors the copy where it stands: one centred at x = 3 gets a
        // twin at x = -3. Both share the same built geometry.
        if (mirror) placed.push_back({built.size() - 1, flipX * m});
    }
}

MeshData BuildShapes(const AssetValue& part, const Palette& palette) {
    std::vector<MeshData> built;
    std::vector<PlacedShape> placed;
    if (part.Has("shapes")) {
        AssetValue list = part.Get("shapes");
        if (!list.IsArray()) list.Fail("expected a list of shapes");
        for (size_t i = 0; i < list.Size(); ++i) AddShape(list.At(i), palette, built, placed);
    }
    // Pointers into `built` are taken only now that it has stopped growing; an earlier push_back
    // could have moved the meshes.
    std::vector<MeshInstance> instances;
    instances.reserve(placed.size());
    for (const PlacedShape& p : placed) instances.push_back({&built[p.shape], p.transform});
    return CombineMeshes(instances, true);
}

void ReadParts(const AssetValue& list, int parent, const std::string& modelPath, const Palette& palette,
               std::vector<ModelPart>& parts) {
    if (!list.IsArray()) list.Fail("expected a list of parts");
    for (size_t i = 0; i < list.Size(); ++i) {
        AssetValue p = list.At(i);
        if (!p.IsObject()) p.Fail("expected a part object");
        RejectUnknownFields(p, {"name", "position", "rotation", "shapes", "parts"});
        ModelPart part;
        part.name = p.Get("name").AsString();
        if (part.name.empty()) p.Get("name").Fail("a part needs a name");
        // Names are unique across the whole model, not just among siblings, since FindPart
        // searches one flat list by name alone.
        for (const ModelPart& other : parts)
            if (other.name == part.name) p.Get("name").Fail(fmt::format("a second part named '{}'", part.name));
        part.parent = parent;
        part.localPosition = ReadVec3Or(p, "position", Vec3(0.0f));
        part.localRotation = math::Euler(ReadVec3Or(p, "rotation", Vec3(0.0f)));
        // The parent is already in the list with its own rest transform complete. Without
        // rotation, a part 2 up on a parent that is 1 up rests at 3.
        part.restTransform =
            parts[parent].restTransform * math::TRS(part.localPosition, part.localRotation, Vec3(1.0f));
        part.mesh = MakeAsset<Mesh>(BuildShapes(p, palette));
        // A part named "door" gets the model's path followed by "#door".
        part.mesh->SetPath(modelPath + "#" + part.name);
        parts.push_back(std::move(part));
        // The parent is passed on by index, because the recursion grows the vector and may move
        // its elements. The part just added is the last one.
        if (p.Has("parts")) ReadParts(p.Get("parts"), static_cast<int>(parts.size()) - 1, modelPath, palette, parts);
    }
}

}  // namespace

ShapeModel::ShapeModel() = default;
ShapeModel::~ShapeModel() = default;

const ModelPart* ShapeModel::FindPart(std::string_view name) const {
    // The pointer returned is into the model's own list, so it must not outlive the model.
    for (const ModelPart& p : parts)
        if (p.name == name) return &p;
    return nullptr;
}

std::unique_ptr<ShapeModel> ParseShapeModel(std::string_view text, const std::string& file, const Palette& palette,
                                            ModelKeeps keeps) {
    nlohmann::json json = ParseAuthoredJson(text, file);
    AssetValue root(json, file, "");
    if (!root.IsObject()) root.Fail("expected an object with 'shapes' and 'parts'");
    // The root takes no name, position or rotation: those belong to the parts under it.
    RejectUnknownFields(root, {"shapes", "parts"});
    if (!root.Has("shapes") && !root.Has("parts")) root.Fail("a model needs 'shapes' or 'parts'");

    auto model = MakeAsset<ShapeModel>();
    // The root is part 0 even when it has no shapes, because ReadParts is given 0 as the parent of
    // the top-level parts.
    ModelPart rootPart;
    rootPart.mesh = MakeAsset<Mesh>(BuildShapes(root, palette));
    rootPart.mesh->SetPath(file);
    model->parts.push_back(std::move(rootPart));
    if (root.Has("parts")) ReadParts(root.Get("parts"), 0, file, palette, model->parts);

    // In this case the model's own mesh data is never set; only its parts can be drawn.
    if (keeps == ModelKeeps::PartsOnly) return model;
    std::vector<MeshInstance> whole;
    // These pointers lead into the part meshes, so the combining must be done before the parts are
    // released below.
    for (const ModelPart& p : model->parts) whole.push_back({&p.mesh->Data(), p.restTransform});
    model->SetData(CombineMeshes(whole, true));
    // A model of shapes alone is drawn whole: its root would only hold the same vertices a second time.
    if (model->parts.size() == 1 || keeps == ModelKeeps::Whole)
        for (ModelPart& part : model->parts) part.mesh.reset();
    return model;
}

std::unique_ptr<Asset> LoadShapeModel(const AssetSource& source) {
    // Errors and part paths carry the file's place on disk, while the model itself is given the
    // asset path on the next line.
    auto model = ParseShapeModel(source.bytes, source.file.string(), Palette::Shared(), ModelKeeps::Whole);
    model->SetPath(source.path);
    return model;
}

std::unique_ptr<ShapeModel> ReadShapeModelFile(const std::string& path, const std::filesystem::path& file,
                                               ModelKeeps keeps) {
    std::optional<std::string> text = ReadWholeFile(file);
    // Only a file that cannot be read ends here; an empty one goes on to the parser.
    if (!text) throw AssetError(path + ": no such file");
    auto model = ParseShapeModel(*text, file.string(), Palette::Shared(), keeps);
    model->SetPath(path);
    return model;
}

}  // namespace engine
