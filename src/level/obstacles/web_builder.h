#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace engine {
class SceneObject;
}

/// Builds the web that stretches over a web joint: a sheet one unit across the lane and 0.65 along it, on three
/// bones. "Base" carries the rim, "FootL" and "FootR" the strands that catch a foot either side of the middle.
/// What is drawn is silk strands laid over the sheet (spokes and rings, mirrored across the lane), bent by the
/// sheet's bone weights, so the dark joint still shows between them.
class WebBuilder {
public:
    static constexpr int kGridSize = 13;        ///< Vertices along each side of the sheet.
    static constexpr float kWebLength = 0.65f;  ///< Along the lane: the width of a web joint.
    static constexpr float WebLocalHeight = 0.0f;

    /// Up to three bones a vertex, by bone number: 0 "Base", 1 "FootL", 2 "FootR".
    struct BoneWeights {
        std::array<float, 3> weight{};
    };
    struct WebMeshData {
        std::vector<engine::Vec3> verts;
        std::vector<engine::Vec2> uvs;
        std::vector<uint32_t> tris;
        std::vector<BoneWeights> weights;
    };

    /// The sheet's shared data, built on first use.
    static const WebMeshData& CreateMeshData();
    /// The bones' pull on a point of the sheet at (x across, y along) in units of the sheet, -0.5..0.5 each.
    static BoneWeights WeightsAt(float x, float y);
    /// One of the four quarters of the web picture, chosen by two engine draws.
    static std::vector<engine::Vec2> GetUVArray();
    /// A new web object under `parent`, its bones as children named "Base", "FootL" and "FootR".
    static engine::SceneObject& CreateWeb(engine::SceneObject& parent);
    static float GetRatioOfTotal(float a, float b) { return a / (a + b); }
};

/// Bends a web's mesh after its bones every frame.
class WebSkin final : public engine::Component {
public:
    static void Describe(engine::Type<WebSkin>& type);

    std::array<engine::Ref<engine::SceneObject>, 3> bones;
    std::array<engine::Mat4, 3> bindPoses{};
    std::unique_ptr<engine::Mesh> mesh;
    std::vector<engine::Vec3> restPositions;
    std::vector<WebBuilder::BoneWeights> weights;

    /// Recomputes the vertices from where the bones are now; nothing when they have not moved since the last time.
    void Skin();

private:
    void OnAfterFrame() override { Skin(); }
    /// The mesh's last frame, handed back by the mesh: only its positions change from one skin to the next.
    engine::MeshData data;
    // What the mesh was last skinned for: the bones' moves, and the mesh and version that skin made.
    std::array<engine::Mat4, 3> skinnedMoves{};
    engine::Ref<engine::Mesh> skinnedMesh;
    uint32_t skinnedVersion = 0;
};
