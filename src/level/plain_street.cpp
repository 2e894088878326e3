/*
 * Builds a whole street from a seed when its component is created: a lane of slabs and joints,
 * then paving, colliders, props and a skyline fitted to it. OnCreate runs the steps in a fixed
 * order, since the later ones place their work by the lane or by streetStart and streetEnd. Most
 * builders gather boxes or model copies, join them into one mesh per stretch and hand it to Keep,
 * which owns the generated meshes. Slab lengths, paving colours, props and skyline draw from
 * separate generators derived from `seed`, so an extra draw in one does not shift the others.
 */
#include "level/plain_street.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/palette.h"
#include "engine/render/shape_builders.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "foundation/layers.h"
#include "foundation/seeded_random.h"
#include "gameplay/crack.h"
#include "gameplay/ground.h"

namespace {

using engine::Mat4;
using engine::MeshData;
using engine::MeshInstance;
using engine::Vec3;

// Set in OnCreate and cleared in OnDestroy; if two streets exist, Instance gives the one created
// last.
engine::Ref<PlainStreet> s_instance;

// The values named Top are heights of upper faces, with the road's surface at 0; PlacedBox hangs
// each box down from its top, so a thickness can change without moving the surface.
constexpr float kSlabThickness = 0.08f;
constexpr float kSlabBevel = 0.014f;  // Rounds the slab edges, so each joint reads as a clear dark line.
constexpr float kJointBedTop = 0.03f;
constexpr float kKerbWidth = 0.2f;
constexpr float kKerbTop = 0.1f;
constexpr float kRoadTop = 0.0f;
constexpr float kVergeTop = 0.045f;
constexpr float kPlinthWidth = 0.5f;
constexpr float kRoadDash = 1.4f;  // Length of a dash of the centre line, and of the gap after it.
constexpr float kRoadDashWidth = 0.14f;
constexpr float kRoadLineInset = 0.3f;  // The solid line along the road's edge.
constexpr float kColliderDepth = 1.0f;  // Below each top, so that nothing falls through.
constexpr float kWallHeight = 4.0f;
constexpr float kSkylineBlock = 60.0f;  // Units of street per skyline mesh.
constexpr float kSkylineNear = -17.0f;
constexpr float kSkylineFar = -34.0f;
// Less than one step of an 8-bit channel (1/255 is about 0.0039), so rounding is forgiven but
// neighbouring shades stay distinct.
constexpr float kColourMatch = 0.002f;

// An unknown name gives magenta instead of failing, so a misspelt colour shows up in the street.
// The fallback is static because the result is returned by reference.
const engine::Color& PaletteColour(const std::string& name) {
    static const engine::Color kMissing{1.0f, 0.0f, 1.0f, 1.0f};
    const engine::Color* c = engine::Palette::Shared().Find(name);
    return c ? *c : kMissing;
}

// Alpha is left out of the comparison; Repainted keeps each vertex's own alpha.
bool SameColour(const engine::Color& a, const engine::Color& b) {
    return std::abs(a.r - b.r) < kColourMatch && std::abs(a.g - b.g) < kColourMatch &&
           std::abs(a.b - b.b) < kColourMatch;
}

// Takes exactly one draw, so the number and order of calls on a generator decide everything that
// is drawn from it afterwards.
float Between(SeededRandom& random, float lo, float hi) { return lo + (hi - lo) * static_cast<float>(random.Sample()); }

/// A box of `size` whose top face is at `top`, centred at (x, z).
MeshInstance PlacedBox(std::vector<MeshData>& keep, const Vec3& size, float bevel, const engine::Color& colour, float x,
                       float top, float z) {
    keep.push_back(engine::shapes::Box(size, bevel, colour));
    // The mesh pointer stays null for now: `keep` may still grow and move its elements, which
    // would leave an early pointer dangling. Join fills it in.
    return {nullptr, glm::translate(Mat4(1.0f), Vec3(x, top - size.y * 0.5f, z))};
}

/// Joins the boxes, whose meshes are in `keep` in the same order as `placed`.
MeshData Join(const std::vector<MeshData>& keep, std::vector<MeshInstance>& placed) {
    // Box i belongs to instance i, so both lists must have grown in step, and `keep` must not
    // change until the meshes are combined.
    for (size_t i = 0; i < placed.size(); ++i) placed[i].mesh = &keep[i];
    return engine::CombineMeshes(placed, true);
}

}  // namespace

void StreetRow::Describe(engine::Type<StreetRow>& type) {
    type.Field("model", &StreetRow::model)
        .Field("x", &StreetRow::x)
        .Field("yaw", &StreetRow::yaw)
        .Field("spacing", &StreetRow::spacing)
        .Field("offset", &StreetRow::offset)
        .Field("jitter", &StreetRow::jitter)
        .Field("merge", &StreetRow::merge)
        .Field("repaint", &StreetRow::repaint)
        .Field("repaintWith", &StreetRow::repaintWith);
}

// Only the settings are described; the lane, the meshes and the two street ends are worked out in
// OnCreate.
void PlainStreet::Describe(engine::Type<PlainStreet>& type) {
    type.Field("seed", &PlainStreet::seed)
        .Field("slabCount", &PlainStreet::slabCount)
        .Field("slabsBehind", &PlainStreet::slabsBehind)
        .Field("startSlabLength", &PlainStreet::startSlabLength)
        .Field("minSlabLength", &PlainStreet::minSlabLength)
        .Field("maxSlabLength", &PlainStreet::maxSlabLength)
        .Field("jointWidth", &PlainStreet::jointWidth)
        .Field("slabWidth", &PlainStreet::slabWidth)
        .Field("chunkLength", &PlainStreet::chunkLength)
        .Field("roadWidth", &PlainStreet::roadWidth)
        .Field("nearVergeWidth", &PlainStreet::nearVergeWidth)
        .Field("vergeWidth", &PlainStreet::vergeWidth)
        .Field("buildingLine", &PlainStreet::buildingLine)
        .Field("material", &PlainStreet::material)
        .Field("rows", &PlainStreet::rows);
}

PlainStreet::PlainStreet() = default;
PlainStreet::~PlainStreet() = default;

PlainStreet* PlainStreet::Instance() { return s_instance.Get(); }

void PlainStreet::OnCreate() {
    s_instance = this;
    std::vector<float> slabs = SlabLengths();
    // The start slab's middle is half a unit behind the start line, where a new figure stands.
    float behind = 0.0f;
    for (int32_t i = 0; i < slabsBehind; ++i) behind += slabs[static_cast<size_t>(i)] + jointWidth;
    // Works back from the start slab's middle at z = -0.5. With a start slab of 1.5 its near edge
    // is at -1.25, and the slabs and joints behind it are taken off from there.
    streetStart = -0.5f - startSlabLength * 0.5f - behind;
    lane = gameplay::Ground::MakeLane(streetStart, slabs, jointWidth);
    // A crack stands for a joint and the slab after it: the joint runs from minPos to maxPos, and
    // the slab covers `length` from maxPos on. The street therefore ends one length past the last
    // maxPos.
    const gameplay::Crack& last = lane->CrackAt(lane->CrackCount() - 1);
    streetEnd = last.maxPos() + last.length;
    engine::SceneObject& root = GetScene()->CreateObject("Street", &Owner());
    BuildPaving(root);
    BuildColliders(root);
    BuildProps(root);
    BuildSkyline(root);
}

void PlainStreet::OnDestroy() {
    // A street that has since been replaced as the instance must not clear its successor.
    if (s_instance.Get() == this) s_instance.Reset();
}

std::vector<float> PlainStreet::SlabLengths() {
    SeededRandom random(seed);
    // Leaves room for the slabs behind, the start slab and at least one ahead, however small
    // slabCount is; with 12 behind, that is 14 or more.
    int32_t count = std::max(slabCount, slabsBehind + 2);
    std::vector<float> slabs(static_cast<size_t>(count));
    for (float& s : slabs) s = Between(random, minSlabLength, maxSlabLength);
    // Overwrites a length already drawn instead of skipping the draw, so changing startSlabLength
    // leaves the lengths of all other slabs as they were.
    slabs[static_cast<size_t>(slabsBehind)] = startSlabLength;
    return slabs;
}

// Slab lengths and positions stay, so the meshes and colliders already built still fit the lane.
// Does nothing before the lane exists.
void PlainStreet::ResetLane() {
    if (!lane) return;
    for (size_t i = 0; i < lane->CrackCount(); ++i) {
        gameplay::Crack& c = lane->CrackAt(i);
        c.crackType = gameplay::Crack::CrackType::NORMAL;
        c.stepCount = 0;
    }
}

// Each asset is allocated on its own, so the returned pointer stays valid while `meshes` grows.
// Renderers and the `repainted` cache hold such pointers, so entries must not be removed while
// those are in use.
MeshAsset* PlainStreet::Keep(MeshData data) {
    meshes.push_back(std::make_unique<MeshAsset>(std::move(data)));
    return meshes.back().get();
}

// Shares out whole slabs: one belongs to the stretch in which it starts, even if it reaches over
// the end. With stretches of 15, a slab starting 14.5 from the street's start still goes to the
// first.
void PlainStreet::BuildPaving(engine::SceneObject& root) {
    size_t first = 0;
    int32_t chunk = 0;
    while (first < lane->CrackCount()) {
        float chunkEnd = streetStart + chunkLength * static_cast<float>(chunk + 1);
        size_t end = first;
        while (end < lane->CrackCount() && lane->CrackAt(end).maxPos() < chunkEnd) ++end;
        // Takes at least one slab, even one longer than a stretch; otherwise `first` would stand
        // still and the loop would never end.
        if (end == first) ++end;
        BuildChunkPaving(root, first, end, chunk);
        first = end;
        ++chunk;
    }
}

// The slabs of one stretch with the dark bed under their joints, the kerb, the road and the verge, as one mesh.
void PlainStreet::BuildChunkPaving(engine::SceneObject& root, size_t firstCrack, size_t endCrack, int32_t chunk) {
    // Each stretch has its own seed, so its colours do not depend on how many slabs the stretches
    // before it held.
    SeededRandom random(seed + chunk + 1);
    const gameplay::Crack& a = lane->CrackAt(firstCrack);
    const gameplay::Crack& b = lane->CrackAt(endCrack - 1);
    float from = a.minPos(), to = b.maxPos() + b.length;
    // Runs on to where the next stretch's first joint begins, so that the bed, kerb, road and
    // verges meet without a gap.
    if (endCrack < lane->CrackCount()) to = lane->CrackAt(endCrack).minPos();
    float length = to - from, middle = (from + to) * 0.5f;
    std::vector<MeshData> keep;
    std::vector<MeshInstance> placed;
    keep.reserve(64);
    for (size_t i = firstCrack; i < endCrack; ++i) {
        const gameplay::Crack& c = lane->CrackAt(i);
        const char* colour = random.Next(3) == 0 ? "PavementWarm" : "Pavement";
        placed.push_back(PlacedBox(keep, {slabWidth, kSlabThickness, c.length}, kSlabBevel, PaletteColour(colour), 0.0f,
                                   gameplay::Crack::Height, c.maxPos() + c.length * 0.5f));
    }
    float half = slabWidth * 0.5f;
    placed.push_back(
        PlacedBox(keep, {slabWidth, 0.06f, length}, 0.0f, PaletteColour("Joint"), 0.0f, kJointBedTop, middle));
    placed.push_back(PlacedBox(keep, {kKerbWidth, 0.3f, length}, 0.0f, PaletteColour("Kerb"), half + kKerbWidth * 0.5f,
                               kKerbTop, middle));
    // From the pavement outwards, with the default widths: kerb 0.65 to 0.85, grass to 2.05, road
    // to 9.05, so the centre line lies at x = 5.55.
    float roadEdge = half + kKerbWidth + nearVergeWidth, roadMiddle = roadEdge + roadWidth * 0.5f;
    placed.push_back(PlacedBox(keep, {nearVergeWidth, 0.2f, length}, 0.0f, PaletteColour("Grass"),
                               half + kKerbWidth + nearVergeWidth * 0.5f, kVergeTop, middle));
    placed.push_back(
        PlacedBox(keep, {roadWidth, 0.2f, length}, 0.0f, PaletteColour("Tarmac"), roadMiddle, kRoadTop, middle));
    placed.push_back(PlacedBox(keep, {kRoadDashWidth, 0.02f, length}, 0.0f, PaletteColour("RoadLine"),
                               roadEdge + kRoadLineInset, kRoadTop + 0.01f, middle));
    // Dashes start at multiples of 2.8 counted from z = 0, not from the stretch's own start, which
    // keeps the rhythm in step between meshes. A stretch from z = 10 has its first dash at 11.2.
    for (float z = std::ceil(from / (2.0f * kRoadDash)) * 2.0f * kRoadDash; z + kRoadDash <= to; z += 2.0f * kRoadDash)
        placed.push_back(PlacedBox(keep, {kRoadDashWidth, 0.02f, kRoadDash}, 0.0f, PaletteColour("RoadLine"),
                                   roadMiddle, kRoadTop + 0.01f, z + kRoadDash * 0.5f));
    float vergeFar = half + vergeWidth;
    placed.push_back(PlacedBox(keep, {vergeWidth, 0.2f, length}, 0.0f, PaletteColour("Grass"),
                               -(half + vergeWidth * 0.5f), kVergeTop, middle));
    // Fills the strip between verge and house fronts, but never narrower than kPlinthWidth. By
    // default the gap is 3.3 - 2.85 = 0.45, so the plinth is 0.5 wide and reaches 0.05 behind the
    // building line.
    float plinth = std::max(kPlinthWidth, -buildingLine - vergeFar);
    placed.push_back(PlacedBox(keep, {plinth, 0.2f, length}, 0.0f, PaletteColour("Stone"), -(vergeFar + plinth * 0.5f),
                               kVergeTop + 0.02f, middle));
    engine::SceneObject& o = GetScene()->CreateObject("Paving", &root);
    o.SetLayer(Layers::Ground);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.SetMesh(Keep(Join(keep, placed)));
    r.SetMaterial(material);
}

// Solid ground for a fallen figure, one stretch at a time: the slabs, the road, the verge and the house fronts.
void PlainStreet::BuildColliders(engine::SceneObject& root) {
    float half = slabWidth * 0.5f;
    // Cut at even steps of chunkLength, not at slab edges as the paving is, with the last piece
    // shortened to streetEnd. chunkLength must be above zero for the loop to advance.
    for (float from = streetStart; from < streetEnd; from += chunkLength) {
        float length = std::min(chunkLength, streetEnd - from), z = from + length * 0.5f;
        engine::SceneObject& o = GetScene()->CreateObject("Ground", &root);
        o.SetLayer(Layers::Ground);
        o.SetTag("PathCollision");
        auto box = [&](float x, float width, float top, float depth) {
            auto& c = o.AddComponent<engine::BoxCollider>();
            c.SetCenter({x, top - depth * 0.5f, z});
            c.SetSize({width, depth, length});
        };
        box(0.0f, slabWidth, gameplay::Crack::Height, kColliderDepth);
        float nearSide = kKerbWidth + nearVergeWidth + roadWidth;
        box(half + nearSide * 0.5f, nearSide, kRoadTop, kColliderDepth);
        // Spans from the building line to the pavement's edge: by default 2.65 wide around x =
        // -1.975, so -3.3 to -0.65.
        box(buildingLine * 0.5f - half * 0.5f, -buildingLine - half, kVergeTop, kColliderDepth);
        box(buildingLine - 0.5f, 1.0f, kWallHeight, kWallHeight);
    }
}

// `row` must be an element of `rows` itself, not a copy, because its index is found from its
// address. Each colour's mesh is made at first use and shared by later props.
MeshAsset* PlainStreet::Repainted(const StreetRow& row, int32_t variant) {
    size_t r = static_cast<size_t>(&row - rows.data());
    if (repainted.size() < rows.size()) repainted.resize(rows.size());
    std::vector<MeshAsset*>& made = repainted[r];
    if (made.empty()) made.assign(row.repaintWith.size(), nullptr);
    MeshAsset*& mesh = made[static_cast<size_t>(variant)];
    if (!mesh) {
        // Works on a copy, so the row's model keeps its own colours for other users.
        MeshData data = row.model->Data();
        const engine::Color& from = PaletteColour(row.repaint);
        const engine::Color& to = PaletteColour(row.repaintWith[static_cast<size_t>(variant)]);
        for (engine::Color& c : data.colors)
            if (SameColour(c, from)) c = {to.r, to.g, to.b, c.a};
        mesh = Keep(std::move(data));
    }
    return mesh;
}

void PlainStreet::BuildProps(engine::SceneObject& root) {
    SeededRandom random(seed + 7919);
    for (const StreetRow& row : rows) {
        // A spacing of zero or less would keep the loop below from ever reaching the street's end.
        if (!row.model || row.spacing <= 0.0f) continue;
        int32_t variants = static_cast<int32_t>(row.repaintWith.size());
        int32_t last = -1;
        std::vector<MeshInstance> merged;
        float mergedUpTo = streetStart + chunkLength;
        for (float z = streetStart + row.offset; z < streetEnd; z += row.spacing) {
            MeshAsset* mesh = row.model;
            if (variants > 0 && !row.repaint.empty()) {
                // Never the same colour twice running.
                int32_t v = random.Next(variants);
                // Moves on to the next colour, wrapping round: of three, a second 2 in a row
                // becomes 0. A row with a single colour has to repeat it.
                if (v == last && variants > 1) v = (v + 1) % variants;
                last = v;
                mesh = Repainted(row, v);
            }
            // Straying shifts only this prop, not `z`, so it does not add up along the row. The
            // draw is made even when jitter is 0, so setting it leaves later draws alone.
            Vec3 at{row.x, 0.0f, z + row.jitter * (2.0f * static_cast<float>(random.Sample()) - 1.0f)};
            if (row.merge) {
                // Stretches are divided by the unstrayed `z`, so a strayed prop may stand slightly
                // outside its mesh's stretch.
                if (z >= mergedUpTo) {
                    PlaceMerged(root, merged);
                    mergedUpTo += chunkLength;
                }
                merged.push_back(
                    {&mesh->Data(), engine::math::TRS(at, engine::math::Euler(0.0f, row.yaw, 0.0f), Vec3(1.0f))});
                continue;
            }
            engine::SceneObject& o = GetScene()->CreateObject("Prop", &root);
            o.SetLayer(Layers::World);
            o.SetLocalPosition(at);
            o.SetLocalEuler({0.0f, row.yaw, 0.0f});
            auto& r = o.AddComponent<engine::MeshRenderer>();
            r.SetMesh(mesh);
            r.SetMaterial(material);
        }
        // Places what the last stretch gathered; for a row that is not merged the list is empty
        // and nothing is made.
        PlaceMerged(root, merged);
    }
}

// Small things that come by the dozen are drawn a stretch of street at a time.
void PlainStreet::PlaceMerged(engine::SceneObject& root, std::vector<MeshInstance>& placed) {
    if (placed.empty()) return;
    engine::SceneObject& o = GetScene()->CreateObject("Props", &root);
    o.SetLayer(Layers::World);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.SetMesh(Keep(engine::CombineMeshes(placed, true)));
    r.SetMaterial(material);
    placed.clear();
}

// Far blocks of flats and towers, lost in the haze: the town goes on beyond the street.
void PlainStreet::BuildSkyline(engine::SceneObject& root) {
    static const char* kColours[] = {"RoofSlate", "PlasterBlue", "Stone", "PlasterLemon", "PlasterPink"};
    SeededRandom random(seed + 104729);
    for (float from = streetStart; from < streetEnd; from += kSkylineBlock) {
        std::vector<MeshData> keep;
        std::vector<MeshInstance> placed;
        // Blocks go on until the 60 units are filled, so the last may reach past them.
        for (float z = from; z < from + kSkylineBlock;) {
            float width = Between(random, 3.5f, 8.0f), height = Between(random, 5.0f, 16.0f);
            float x = Between(random, kSkylineFar, kSkylineNear), depth = Between(random, 3.0f, 6.0f);
            const char* colour = kColours[random.Next(static_cast<int32_t>(std::size(kColours)))];
            placed.push_back(
                PlacedBox(keep, {depth, height, width}, 0.0f, PaletteColour(colour), x, height, z + width * 0.5f));
            // A step shorter than the width makes neighbours overlap, a longer one leaves a gap:
            // after a block 5 wide, the next starts 3 to 5.5 further on.
            z += width * Between(random, 0.6f, 1.1f);
        }
        engine::SceneObject& o = GetScene()->CreateObject("Skyline", &root);
        o.SetLayer(Layers::World);
        auto& r = o.AddComponent<engine::MeshRenderer>();
        r.SetMesh(Keep(Join(keep, placed)));
        r.SetMaterial(material);
        r.SetCastShadows(false);
    }
}

void RegisterLevelTypes() { engine::TypeRegistry::Instance().Register<PlainStreet>("PlainStreet"); }
