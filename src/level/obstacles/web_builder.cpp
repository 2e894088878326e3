#include "level/obstacles/web_builder.h"

#include <algorithm>
#include <cmath>

#include "engine/math/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/world/global_references.h"

namespace {
constexpr float kLast = static_cast<float>(WebBuilder::kGridSize - 1);
constexpr float kAnchorX = 0.25f;  // The two strands sit this far either side of the middle.
constexpr float kStrandReach = 0.35f;
constexpr const char* kBoneNames[] = {"Base", "FootL", "FootR"};
constexpr float kBoneOffsets[] = {0.0f, -kAnchorX, kAnchorX};

float StrandWeight(float x, float y, float anchorX, float fade) {
    float distance = std::hypot(x - anchorX, y);
    float w = std::clamp((0.5f - distance) / kStrandReach, 0.0f, 1.0f);
    return w * w * fade * fade;
}

}  // namespace

WebBuilder::BoneWeights WebBuilder::WeightsAt(float x, float y) {
    // Full strength over the middle half of the sheet, nothing at the rim, which stays with the base.
    float fade =
        std::clamp(2.0f * (1.0f - std::min(std::max(2.0f * std::abs(x), 2.0f * std::abs(y)), 1.0f)), 0.0f, 1.0f);
    float left = StrandWeight(x, y, -kAnchorX, fade);
    float right = StrandWeight(x, y, kAnchorX, fade);
    WebBuilder::BoneWeights b;
    if (left == 0.0f && right == 0.0f) {
        b.weight = {1.0f, 0.0f, 0.0f};
        return b;
    }
    float t = std::clamp(left + right, 0.0f, 1.0f);
    b.weight = {1.0f - t, WebBuilder::GetRatioOfTotal(left, right) * t, WebBuilder::GetRatioOfTotal(right, left) * t};
    return b;
}

namespace {
constexpr float kStrandWidth = 0.018f;
constexpr float kStrandLift = 0.004f;  // Just above the slabs, so the silk never flickers into them.
constexpr int kSpokes = 10;
constexpr int kRings = 4;
constexpr float kPi = 3.14159265f;

/// One strand from a to b, in sheet units (x across, y along), as a flat ribbon.
void AddStrand(engine::Vec2 a, engine::Vec2 b, engine::MeshData& mesh, std::vector<WebBuilder::BoneWeights>& weights) {
    engine::Vec2 d = b - a;
    float length = glm::length(d);
    if (length < 1e-4f) return;
    engine::Vec2 n = engine::Vec2(-d.y, d.x) / length * (kStrandWidth * 0.5f);
    const engine::Vec2 corners[] = {a - n, a + n, b + n, b - n};
    auto first = static_cast<uint32_t>(mesh.positions.size());
    for (const engine::Vec2& c : corners) {
        mesh.positions.emplace_back(c.x, kStrandLift, c.y * WebBuilder::kWebLength);
        mesh.normals.push_back(engine::math::kUp);
        mesh.uvs.emplace_back(1.0f - 2.0f * std::abs(c.x), c.y + 0.5f);
        weights.push_back(WebBuilder::WeightsAt(c.x, c.y));
    }
    mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

/// Spokes from the middle to the rim and rings around it; `phase` turns the spokes and `squash` varies the rings,
/// so neighbouring webs differ.
void BuildStrands(float phase, float squash, engine::MeshData& mesh, std::vector<WebBuilder::BoneWeights>& weights) {
    auto rim = [](float angle, float r) {
        engine::Vec2 p(std::cos(angle), std::sin(angle));
        // Stretched to the sheet's edge: a web fills its joint from kerb to kerb.
        float reach = 0.5f / std::max(std::abs(p.x), std::abs(p.y));
        return p * (reach * r);
    };
    for (int s = 0; s < kSpokes; ++s) {
        float angle = phase + 2.0f * kPi * static_cast<float>(s) / kSpokes;
        AddStrand(engine::Vec2(0.0f), rim(angle, 1.0f), mesh, weights);
    }
    for (int r = 1; r <= kRings; ++r) {
        float radius = std::pow(static_cast<float>(r) / (kRings + 0.6f), squash);
        for (int s = 0; s < kSpokes; ++s) {
            float a0 = phase + 2.0f * kPi * static_cast<float>(s) / kSpokes;
            float a1 = phase + 2.0f * kPi * static_cast<float>(s + 1) / kSpokes;
            AddStrand(rim(a0, radius), rim(a1, radius), mesh, weights);
        }
    }
}

WebBuilder::WebMeshData BuildSheet() {
    WebBuilder::WebMeshData d;
    for (int r = 0; r < WebBuilder::kGridSize; ++r) {
        for (int c = 0; c < WebBuilder::kGridSize; ++c) {
            float x = static_cast<float>(c) / kLast - 0.5f;
            float y = static_cast<float>(r) / kLast - 0.5f;
            d.verts.emplace_back(x, 0.0f, y * WebBuilder::kWebLength);
            // Mirrored about the middle, so one half-web picture covers both sides.
            d.uvs.emplace_back(1.0f - 2.0f * std::abs(x), static_cast<float>(r) / kLast);
            d.weights.push_back(WebBuilder::WeightsAt(x, y));
        }
    }
    for (int r = 0; r < WebBuilder::kGridSize - 1; ++r) {
        for (int c = 0; c < WebBuilder::kGridSize - 1; ++c) {
            auto e = static_cast<uint32_t>(r * WebBuilder::kGridSize + c);
            d.tris.insert(d.tris.end(), {e, e + 14, e + 1, e, e + 13, e + 14});
        }
    }
    return d;
}
}  // namespace

const WebBuilder::WebMeshData& WebBuilder::CreateMeshData() {
    static const WebMeshData data = BuildSheet();
    return data;
}

std::vector<engine::Vec2> WebBuilder::GetUVArray() {
    bool shiftU = engine::Random::Value() > 0.5f;
    bool shiftV = engine::Random::Value() > 0.5f;
    std::vector<engine::Vec2> uvs = CreateMeshData().uvs;
    for (engine::Vec2& uv : uvs) uv = uv * 0.5f + engine::Vec2(shiftU ? 0.5f : 0.0f, shiftV ? 0.5f : 0.0f);
    return uvs;
}

engine::SceneObject& WebBuilder::CreateWeb(engine::SceneObject& parent) {
    engine::Scene& scene = *parent.GetScene();
    engine::SceneObject& web = scene.CreateObject("Web", &parent);
    web.SetLocalPosition(engine::Vec3(0.0f, WebLocalHeight, 0.0f));
    web.SetLocalRotation(engine::math::Identity());
    WebSkin& skin = web.AddComponent<WebSkin>();
    for (size_t i = 0; i < 3; ++i) {
        engine::SceneObject& bone = scene.CreateObject(kBoneNames[i], &web);
        bone.SetLocalPosition(engine::Vec3(kBoneOffsets[i], 0.0f, 0.0f));
        skin.bones[i] = &bone;
        // Vertices live in the web's space; a bone moves them by how far it has left its resting place there.
        skin.bindPoses[i] =
            glm::inverse(engine::math::TRS(bone.LocalPosition(), engine::math::Identity(), engine::Vec3(1.0f)));
    }
    // Two draws pick the web's look, as they pick a quarter of a web picture.
    std::vector<engine::Vec2> quarter = GetUVArray();
    float phase = quarter[0].x > 0.25f ? 0.3f : 0.0f;
    float squash = quarter[0].y > 0.25f ? 1.25f : 0.9f;
    engine::MeshData data;
    BuildStrands(phase, squash, data, skin.weights);
    data.colors.assign(data.positions.size(), engine::Color{0.96f, 0.95f, 0.93f, 1.0f});
    skin.restPositions = data.positions;
    skin.mesh = engine::MakeAsset<engine::Mesh>(data);
    engine::MeshRenderer& renderer = web.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(skin.mesh.get());
    if (GlobalReferences* refs = GlobalReferences::Instance()) renderer.SetMaterial(refs->webMaterial);
    renderer.SetCastShadows(false);
    return web;
}

void WebSkin::Describe(engine::Type<WebSkin>&) {}

void WebSkin::Skin() {
    if (!mesh) return;
    std::array<engine::Mat4, 3> moves;
    engine::Mat4 toWeb = Owner().WorldToLocal();
    for (size_t i = 0; i < 3; ++i)
        moves[i] = bones[i] ? toWeb * bones[i]->LocalToWorld() * bindPoses[i] : engine::Mat4(1.0f);
    bool ours = skinnedMesh == mesh.get() && skinnedVersion == mesh->Version();
    // A web nobody has touched hangs still: its bones are where they were, and so is every vertex.
    if (ours && moves == skinnedMoves) return;
    // The mesh's last frame differs from this one in its positions alone, unless someone else has changed it since.
    if (!ours || data.positions.size() != restPositions.size()) data = mesh->Data();
    engine::Bounds around;
    for (size_t v = 0; v < restPositions.size(); ++v) {
        engine::Vec4 rest(restPositions[v], 1.0f);
        engine::Vec4 p(0.0f);
        for (size_t i = 0; i < 3; ++i)
            if (float w = weights[v].weight[i]; w > 0.0f) p += moves[i] * rest * w;
        data.positions[v] = engine::Vec3(p);
        around.Encapsulate(data.positions[v]);
    }
    // Swapped, not handed over: the mesh's last frame comes back into `data`, to be written over the next time.
    mesh->SwapData(data, around);
    skinnedMoves = moves;
    skinnedMesh = mesh.get();
    skinnedVersion = mesh->Version();
}
