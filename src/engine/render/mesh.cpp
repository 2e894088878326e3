#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {
// Rounded half away from zero, as std::lround would, without its call: particles turn a colour into bytes for
// every one of them every frame. Truncation is the floor of a scaled value that is never negative, and the
// fraction left is exact.
uint8_t ToByte(float v) {
    const float scaled = math::Clamp01(v) * 255.0f;
    if (!(scaled >= 0.0f)) return 0;  // not a number
    int whole = static_cast<int>(scaled);
    if (scaled - static_cast<float>(whole) >= 0.5f) ++whole;
    return static_cast<uint8_t>(whole);
}
constexpr float kByteScale = 1.0f / 255.0f;
// Rounded half away from zero in the same way, for the normals of every particle and immediate mesh: the fraction
// a truncation leaves is exact, on either side of zero.
int8_t ToSignedByte(float v) {
    const float scaled = std::clamp(v, -1.0f, 1.0f) * 127.0f;
    if (!(scaled == scaled)) return 0;  // not a number
    int whole = static_cast<int>(scaled);
    const float rest = scaled - static_cast<float>(whole);
    if (rest >= 0.5f)
        ++whole;
    else if (rest <= -0.5f)
        --whole;
    return static_cast<int8_t>(whole);
}
// As GL reads a normalised signed byte: -128 and -127 both mean -1.
float FromSignedByte(int8_t v) { return std::max(float(v) / 127.0f, -1.0f); }
// The largest of a list of whole triangles' indices. Meshes rebuilt every frame are checked through here, so it
// runs a triangle at a time into three maxima of their own, with no branch but the loop's.
uint32_t HighestIndex(const std::vector<uint32_t>& indices) {
    uint32_t a = 0, b = 0, c = 0;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        a = std::max(a, indices[t]);
        b = std::max(b, indices[t + 1]);
        c = std::max(c, indices[t + 2]);
    }
    return std::max({a, b, c});
}

}  // namespace

VertexNormal::VertexNormal(const Vec3& n) : x(ToSignedByte(n.x)), y(ToSignedByte(n.y)), z(ToSignedByte(n.z)) {}

Vec3 VertexNormal::ToVec3() const { return {FromSignedByte(x), FromSignedByte(y), FromSignedByte(z)}; }

VertexColor::VertexColor(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color VertexColor::ToColor() const {
    return {float(r) * kByteScale, float(g) * kByteScale, float(b) * kByteScale, float(a) * kByteScale};
}

void MeshData::AddFlatTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color) {
    Vec3 n = glm::cross(b - a, c - a);
    float length = glm::length(n);
    AddFlatTriangle(a, b, c, length > 0.0f ? n / length : Vec3(0.0f, 1.0f, 0.0f), color);
}

void MeshData::AddFlatTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& n, const Color& color) {
    uint32_t first = static_cast<uint32_t>(positions.size());
    const VertexColor packed = color;
    const VertexNormal normal = n;
    for (const Vec3& p : {a, b, c}) {
        positions.push_back(p);
        normals.push_back(normal);
        colors.push_back(packed);
        uvs.emplace_back(0.0f);
    }
    indices.insert(indices.end(), {first, first + 1, first + 2});
}

void MeshData::AddFlatQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color) {
    // The normal of the whole quad, so that a slightly bent one still shades as one face.
    Vec3 n = glm::cross(c - a, d - b);
    float length = glm::length(n);
    n = length > 0.0f ? n / length : Vec3(0.0f, 1.0f, 0.0f);
    uint32_t first = static_cast<uint32_t>(positions.size());
    const Vec2 corners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const VertexColor packed = color;
    const VertexNormal normal = n;
    int i = 0;
    for (const Vec3& p : {a, b, c, d}) {
        positions.push_back(p);
        normals.push_back(normal);
        colors.push_back(packed);
        uvs.push_back(corners[i++]);
    }
    indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

MeshData CombineMeshes(std::span<const MeshInstance> instances, bool mergeSubmeshes) {
    // A street chunk joins thousands of vertices and keeps them for as long as it stands: the lists are sized once,
    // and a list that no part carries (uvs on vertex-coloured models) stays empty, which reads as its default.
    size_t vertices = 0, indices = 0, parts = 0;
    bool anyColors = false, anyUvs = false;
    for (const MeshInstance& instance : instances) {
        if (!instance.mesh) continue;
        vertices += instance.mesh->positions.size();
        indices += instance.mesh->indices.size() / 3 * 3;
        parts += std::max<size_t>(instance.mesh->submeshes.size(), 1);
        anyColors |= !instance.mesh->colors.empty();
        anyUvs |= !instance.mesh->uvs.empty();
    }
    MeshData out;
    out.positions.reserve(vertices);
    out.normals.reserve(vertices);
    if (anyColors) out.colors.reserve(vertices);
    if (anyUvs) out.uvs.reserve(vertices);
    out.indices.reserve(indices);
    out.submeshes.reserve(mergeSubmeshes ? 1 : parts);
    for (const MeshInstance& instance : instances) {
        if (!instance.mesh) continue;
        const MeshData& in = *instance.mesh;
        const Mat4& m = instance.transform;
        Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(m)));
        bool mirrored = glm::determinant(Mat3(m)) < 0.0f;
        uint32_t base = static_cast<uint32_t>(out.positions.size());
        uint32_t indexBase = static_cast<uint32_t>(out.indices.size());
        for (size_t v = 0; v < in.positions.size(); ++v) {
            out.positions.push_back(Vec3(m * Vec4(in.positions[v], 1.0f)));
            Vec3 n = in.normals.empty() ? Vec3(0.0f, 1.0f, 0.0f) : normalMatrix * in.normals[v].ToVec3();
            float length = glm::length(n);
            out.normals.push_back(length > 0.0f ? n / length : n);
            if (anyColors) out.colors.push_back(in.colors.empty() ? VertexColor{} : in.colors[v]);
            if (anyUvs) out.uvs.push_back(in.uvs.empty() ? Vec2(0.0f) : in.uvs[v]);
        }
        for (size_t i = 0; i + 2 < in.indices.size(); i += 3) {
            uint32_t a = in.indices[i], b = in.indices[i + 1], c = in.indices[i + 2];
            if (mirrored) std::swap(b, c);
            out.indices.insert(out.indices.end(), {base + a, base + b, base + c});
        }
        if (mergeSubmeshes) continue;
        if (in.submeshes.empty()) {
            out.submeshes.push_back({indexBase, static_cast<uint32_t>(in.indices.size()), ""});
        } else {
            for (const SubMesh& s : in.submeshes)
                out.submeshes.push_back({indexBase + s.firstIndex, s.indexCount, s.name});
        }
    }
    if (mergeSubmeshes) out.submeshes.push_back({0, static_cast<uint32_t>(out.indices.size()), ""});
    return out;
}

Mesh::Mesh() = default;
Mesh::Mesh(MeshData d) { SetData(std::move(d)); }
Mesh::~Mesh() = default;

void Mesh::SetData(MeshData d) { SwapData(d); }

void Mesh::SwapData(MeshData& d) {
    Bounds around;
    for (const Vec3& p : d.positions) around.Encapsulate(p);
    SwapData(d, around);
}

void Mesh::SwapData(MeshData& d, const Bounds& knownBounds) {
    size_t n = d.positions.size();
    auto fits = [n](size_t size) { return size == 0 || size == n; };
    if (!fits(d.normals.size()) || !fits(d.colors.size()) || !fits(d.uvs.size()))
        throw std::invalid_argument("mesh: normals, colours and uvs must be empty or one per position");
    if (d.indices.size() % 3 != 0) throw std::invalid_argument("mesh: the index count is not a multiple of three");
    if (!d.indices.empty() && HighestIndex(d.indices) >= n)
        throw std::invalid_argument("mesh: an index points past the last vertex");
    if (d.submeshes.empty()) d.submeshes.push_back({0, static_cast<uint32_t>(d.indices.size()), ""});
    for (const SubMesh& s : d.submeshes)
        if (s.firstIndex % 3 != 0 || s.indexCount % 3 != 0 ||
            static_cast<size_t>(s.firstIndex) + s.indexCount > d.indices.size())
            throw std::invalid_argument("mesh: a submesh runs outside the index list");
    bounds = n == 0 ? Bounds{} : knownBounds;
    std::swap(data, d);
    triangleCount = data.TriangleCount();
    dataLetGo = false;
    ++version;
}

const MeshData& Mesh::Data() const {
    if (dataLetGo) throw std::logic_error("mesh " + Name() + ": its vertices were let go once they were in GL");
    return data;
}

void Mesh::Uploaded() const {
    if (keepsDataAfterUpload || dataLetGo) return;
    // Swapped with empty lists so that their storage goes too, not just their contents.
    std::vector<Vec3>().swap(data.positions);
    std::vector<VertexNormal>().swap(data.normals);
    std::vector<VertexColor>().swap(data.colors);
    std::vector<Vec2>().swap(data.uvs);
    std::vector<uint32_t>().swap(data.indices);
    dataLetGo = true;
}

}  // namespace engine
