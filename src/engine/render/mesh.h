#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/math/bounds.h"
#include "engine/math/math.h"

namespace engine {

/// A run of triangles in the index list, drawn with one material.
struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    std::string name;
};

/// A vertex's colour, 8 bits a channel: the form the GPU draws it in, at a quarter of a `Color`'s size. A `Color`
/// turns into one wherever a vertex colour is wanted, each channel clamped to 0..1 and rounded to the nearest of 256
/// steps.
struct VertexColor {
    uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr VertexColor() = default;
    constexpr VertexColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : r(r), g(g), b(b), a(a) {}
    VertexColor(const Color& c);  // NOLINT(google-explicit-constructor): a colour is a vertex colour
    Color ToColor() const;
    friend bool operator==(const VertexColor&, const VertexColor&) = default;
};

/// A vertex's unit normal, 8 bits a component as signed fractions of 127: the form the GPU reads it in, at a third
/// of a `Vec3`'s size. Each component comes back within 1/254 of what was stored, so a direction turns by under half
/// a degree, which no light on screen shows; the shader makes it unit length again.
struct VertexNormal {
    int8_t x = 0, y = 127, z = 0;
    int8_t pad = 0;  ///< Keeps the next vertex's normal on a four-byte boundary for the GPU.

    constexpr VertexNormal() = default;
    VertexNormal(const Vec3& n);  // NOLINT(google-explicit-constructor): a direction is a vertex normal
    Vec3 ToVec3() const;
    friend bool operator==(const VertexNormal&, const VertexNormal&) = default;
};

/// The vertices and triangles of a mesh. Normals, colours and uvs are empty or one per position. Triangles are
/// clockwise seen from their front, as everywhere in this left-handed space.
struct MeshData {
    /// Empties every list but keeps its storage.
    void Clear() {
        positions.clear();
        normals.clear();
        colors.clear();
        uvs.clear();
        indices.clear();
        submeshes.clear();
    }

    std::vector<Vec3> positions;
    std::vector<VertexNormal> normals;
    std::vector<VertexColor> colors;  ///< RGBA per vertex; white when empty.
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;
    std::vector<SubMesh> submeshes;  ///< Empty means one submesh of every index.

    size_t TriangleCount() const { return indices.size() / 3; }
    /// Adds a triangle of new vertices with the face's own normal, for flat shading.
    void AddFlatTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color);
    /// The same with a normal the caller already knows, for shapes whose faces always point the same ways.
    void AddFlatTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& normal, const Color& color);
    /// Two flat triangles a-b-c and a-c-d, sharing one normal.
    void AddFlatQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color);
};

/// One mesh placed for `CombineMeshes`.
struct MeshInstance {
    const MeshData* mesh = nullptr;
    Mat4 transform{1.0f};
};

/// The meshes placed and joined into one. With `mergeSubmeshes` everything is a single submesh; otherwise each
/// instance's submeshes stay apart, in order. A transform that mirrors (negative determinant) has its triangles
/// turned round so that they still face outwards.
MeshData CombineMeshes(std::span<const MeshInstance> instances, bool mergeSubmeshes);

struct GpuMesh;
struct GpuMeshDeleter {
    void operator()(GpuMesh* gpu) const;
};

/// Triangles to draw, shared as an asset. Sent to GL the first time it is drawn and again after each change.
///
/// A mesh keeps its vertices after sending them, for whoever reads them on the CPU (a model joined into a street
/// chunk, a glyph laid out into a text). One that nobody reads again, such as a chunk's joined mesh, can let go of
/// them once they are in GL: it then keeps only its bounds, submeshes and triangle count, and `Data` throws.
class Mesh : public Asset {
public:
    Mesh();
    explicit Mesh(MeshData data);
    ~Mesh() override;

    /// Replaces the contents; throws std::invalid_argument when the arrays do not fit together.
    void SetData(MeshData data);
    /// Takes `data` and hands back the mesh's old data in its place, so that a mesh rebuilt every frame can reuse
    /// the same storage instead of allocating afresh.
    void SwapData(MeshData& data);
    /// The same, with a box round the vertices that the builder already knows, which spares a walk over all of
    /// them. It must hold every vertex.
    void SwapData(MeshData& data, const Bounds& knownBounds);
    /// The vertices; throws std::logic_error once they were let go after their upload.
    const MeshData& Data() const;
    const Bounds& GetBounds() const { return bounds; }
    size_t SubMeshCount() const { return data.submeshes.size(); }
    const SubMesh& GetSubMesh(size_t index) const { return data.submeshes[index]; }
    size_t TriangleCount() const { return triangleCount; }

    /// Whether the vertices stay on the CPU once sent to GL (the default), or are let go then.
    bool KeepsDataAfterUpload() const { return keepsDataAfterUpload; }
    void SetKeepsDataAfterUpload(bool keep) { keepsDataAfterUpload = keep; }
    /// False once the vertices were let go: nothing is left to send to a new GL context.
    bool HoldsData() const { return !dataLetGo; }
    /// Called by the renderer once the current version is in GL: lets go of the vertices if the mesh does not keep
    /// them. Only `Data` notices, so it is allowed on a mesh shared as const.
    void Uploaded() const;
    /// Bumped at each change, so that GL copies know when they are stale.
    uint32_t Version() const { return version; }

    /// The renderer's copy in GL; created by the renderer.
    std::unique_ptr<GpuMesh, GpuMeshDeleter>& Gpu() const { return gpu; }

private:
    mutable MeshData data;  ///< Mutable only for `Uploaded`, which empties the vertex lists and keeps the submeshes.
    Bounds bounds;
    size_t triangleCount = 0;
    uint32_t version = 0;
    bool keepsDataAfterUpload = true;
    mutable bool dataLetGo = false;
    mutable std::unique_ptr<GpuMesh, GpuMeshDeleter> gpu;
};

}  // namespace engine
