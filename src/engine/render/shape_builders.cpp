/*
 * Builds the triangles of basic solids: box, cylinder, sphere, wedge, lathe and extrusion. Each
 * builder checks its arguments, works out corner points and hands them to Triangle or Quad with a
 * rough outward direction. Those two settle the winding, so a builder need only list corners in
 * order round the edge, in either sense. PaintTops runs afterwards on a finished mesh and picks
 * its faces by their stored normals.
 */
#include "engine/render/shape_builders.h"

#include <algorithm>
#include <stdexcept>

#include "engine/render/tessellate.h"

namespace engine::shapes {

namespace {

constexpr float kTau = 2.0f * math::kPi;
constexpr float kTopFaceMinY = 0.7f;  // About 45 degrees: a roof's slope counts as a top, a wall does not.

/// A triangle turned so that its front looks along `outward`.
void Triangle(MeshData& m, Vec3 a, Vec3 b, Vec3 c, const Vec3& outward, const Color& color) {
    // Only the sign of the dot product counts, so `outward` need not have unit length. Swapping
    // two corners reverses the winding.
    if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) std::swap(b, c);
    m.AddFlatTriangle(a, b, c, color);
}

/// A planar quad a-b-c-d (in order round its edge) turned so that its front looks along `outward`.
void Quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec3& outward, const Color& color) {
    // The cross product of the diagonals gives the facing. Swapping b and d turns a-b-c-d into
    // a-d-c-b, which reverses the winding but keeps the corners in order round the edge; swapping
    // neighbours would make the quad cross itself.
    if (glm::dot(glm::cross(c - a, d - b), outward) < 0.0f) std::swap(b, d);
    m.AddFlatQuad(a, b, c, d, color);
}

// Throws rather than asserts, so that a caller reading authored data can catch the message and
// report it at the right place.
void Require(bool ok, const char* message) {
    if (!ok) throw std::invalid_argument(message);
}

Vec2 Around(float angle) { return {std::sin(angle), std::cos(angle)}; }  // x, z; angle 0 points along +z.

}  // namespace

MeshData Box(const Vec3& size, float bevel, const Color& color) {
    Require(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f, "a box needs a positive size");
    Vec3 h = size * 0.5f;
    // Kept just under half the shortest side, so that every face keeps some area: a size of (2, 1,
    // 4) caps the bevel at 0.4995.
    float b = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}) * 0.999f);
    Vec3 in = h - Vec3(b);
    MeshData m;
    // One corner point of face `axis` toward signs s: on the face plane, inset by the bevel along the others.
    auto facePoint = [&](int axis, const Vec3& s) {
        // With half size 1 and bevel 0.25, axis 1 and signs (1, 1, 1) give (0.75, 1, 0.75).
        Vec3 p = s * in;
        p[axis] = s[axis] * h[axis];
        return p;
    };
    for (int axis = 0; axis < 3; ++axis) {
        // The two other axes, taken in cyclic order: axis 1 gives u = 2 and v = 0.
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float side : {-1.0f, 1.0f}) {
            Vec3 corners[4];
            const float us[] = {-1, 1, 1, -1}, vs[] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                Vec3 s(0.0f);
                s[axis] = side, s[u] = us[k], s[v] = vs[k];
                corners[k] = facePoint(axis, s);
            }
            Vec3 outward(0.0f);
            outward[axis] = side;
            Quad(m, corners[0], corners[1], corners[2], corners[3], outward, color);
        }
    }
    // With sharp edges the six faces already meet, and the strips and corners below would have no
    // area.
    if (b <= 0.0f) return m;
    for (int along = 0; along < 3; ++along) {
        int p = (along + 1) % 3, q = (along + 2) % 3;
        for (float sp : {-1.0f, 1.0f})
            for (float sq : {-1.0f, 1.0f}) {
                Vec3 lo(0.0f), hi(0.0f);
                // One strip for each of the twelve edges: it runs parallel to `along` from lo to
                // hi and joins the inset border of face p to that of face q.
                lo[p] = hi[p] = sp, lo[q] = hi[q] = sq, lo[along] = -1.0f, hi[along] = 1.0f;
                Vec3 outward(0.0f);
                outward[p] = sp, outward[q] = sq;
                Quad(m, facePoint(p, lo), facePoint(p, hi), facePoint(q, hi), facePoint(q, lo), outward, color);
            }
    }
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of the corner number choose the signs of x, y and z: corner 5 is (1, -1,
        // 1). One point from each of the three adjoining faces closes the gap that the strips
        // leave.
        Vec3 s((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
        Triangle(m, facePoint(0, s), facePoint(1, s), facePoint(2, s), s, color);
    }
    return m;
}

MeshData Cylinder(float height, float radiusBottom, float radiusTop, int segments, const Color& color) {
    Require(height > 0.0f && radiusBottom >= 0.0f && radiusTop >= 0.0f && radiusBottom + radiusTop > 0.0f,
            "a cylinder needs a positive height and radius");
    Require(segments >= 3, "a cylinder needs at least 3 segments");
    float y0 = -height * 0.5f, y1 = height * 0.5f;
    // Half a step round, so that a flat side rather than an edge faces the street.
    auto ring = [&](int i, float r, float y) {
        // The modulo makes the last side end on exactly the same points as the first began, with
        // no seam from rounding.
        Vec2 d = Around((static_cast<float>(i % segments) + 0.5f) * kTau / static_cast<float>(segments));
        return Vec3(d.x * r, y, d.y * r);
    };
    MeshData m;
    for (int i = 0; i < segments; ++i) {
        Vec3 b0 = ring(i, radiusBottom, y0), b1 = ring(i + 1, radiusBottom, y0);
        Vec3 t0 = ring(i, radiusTop, y1), t1 = ring(i + 1, radiusTop, y1);
        // Side i lies between the angles of steps i + 0.5 and i + 1.5, so its middle is at step i
        // + 1. The last side's middle is a full turn, which is +z.
        Vec2 mid = Around((static_cast<float>(i) + 1.0f) * kTau / static_cast<float>(segments));
        // Square to the side's slope: a cone of height 2 and bottom radius 1 leans outward 2 for
        // each 1 upward.
        Vec3 outward(mid.x * height, radiusBottom - radiusTop, mid.y * height);
        // At a radius of zero the two points of that end coincide, so the side is a triangle.
        if (radiusTop <= 0.0f)
            Triangle(m, b0, b1, t0, outward, color);
        else if (radiusBottom <= 0.0f)
            Triangle(m, b0, t1, t0, outward, color);
        else
            Quad(m, b0, b1, t1, t0, outward, color);
    }
    for (auto [r, y, up] : {std::tuple{radiusBottom, y0, -1.0f}, std::tuple{radiusTop, y1, 1.0f}}) {
        // An end of zero radius is a tip and takes no cap. Others are a fan from point 0, of
        // segments - 2 triangles.
        if (r <= 0.0f) continue;
        for (int i = 1; i + 1 < segments; ++i)
            Triangle(m, ring(0, r, y), ring(i, r, y), ring(i + 1, r, y), Vec3(0.0f, up, 0.0f), color);
    }
    return m;
}

MeshData Sphere(float radius, int segments, int rings, const Color& color) {
    Require(radius > 0.0f, "a sphere needs a positive radius");
    Require(segments >= 3 && rings >= 2, "a sphere needs at least 3 segments and 2 rings");
    auto point = [&](int i, int j) {
        // Runs from 0 at the top pole to pi at the bottom one, so ring 0 is the uppermost; with 6
        // rings, j = 3 is the equator.
        float lat = math::kPi * static_cast<float>(j) / static_cast<float>(rings);
        Vec2 d = Around(kTau * static_cast<float>(i % segments) / static_cast<float>(segments));
        return Vec3(d.x * std::sin(lat), std::cos(lat), d.y * std::sin(lat)) * radius;
    };
    MeshData m;
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < segments; ++i) {
            Vec3 a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1), d = point(i, j + 1);
            // The ball is centred on the origin, so the mean of the corners already points
            // outward.
            Vec3 outward = (a + b + c + d) * 0.25f;
            // In the first ring a and b meet at the top pole, and in the last c and d meet at the
            // bottom one, so one triangle is enough there.
            if (j == 0)
                Triangle(m, a, c, d, outward, color);
            else if (j == rings - 1)
                Triangle(m, a, b, c, outward, color);
            else
                Quad(m, a, b, c, d, outward, color);
        }
    return m;
}

MeshData Wedge(const Vec3& size, const Color& color) {
    Require(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f, "a wedge needs a positive size");
    Vec3 h = size * 0.5f;
    Vec3 bl(-h.x, -h.y, -h.z), br(h.x, -h.y, -h.z), fl(-h.x, -h.y, h.z), fr(h.x, -h.y, h.z);
    Vec3 tl(-h.x, h.y, -h.z), tr(h.x, h.y, -h.z);
    MeshData m;
    Quad(m, bl, br, fr, fl, Vec3(0, -1, 0), color);
    Quad(m, bl, br, tr, tl, Vec3(0, 0, -1), color);
    // The slope falls size.y over a run of size.z, so its normal is (0, size.z, size.y): height 1
    // and depth 2 give (0, 2, 1).
    Quad(m, tl, tr, fr, fl, Vec3(0, size.z, size.y), color);
    Triangle(m, bl, tl, fl, Vec3(-1, 0, 0), color);
    Triangle(m, br, tr, fr, Vec3(1, 0, 0), color);
    return m;
}

MeshData Lathe(std::span<const Vec2> profileIn, int segments, const Color& color) {
    Require(profileIn.size() >= 2, "a lathe needs at least 2 profile points");
    Require(segments >= 3, "a lathe needs at least 3 segments");
    std::vector<Vec2> profile(profileIn.begin(), profileIn.end());
    for (const Vec2& p : profile) Require(p.x >= 0.0f, "a lathe profile has a negative radius");
    // Closed along the axis, the profile must run anticlockwise (outward on the right going up) for the
    // normals below to point out.
    std::vector<Vec2> closed{{0.0f, profile.front().y}};
    closed.insert(closed.end(), profile.begin(), profile.end());
    closed.emplace_back(0.0f, profile.back().y);
    float area = SignedArea2(closed);
    // A profile that lies wholly on the axis is refused here, for example.
    Require(std::fabs(area) > 0.0f, "a lathe profile encloses nothing");
    // Only the profile is turned round; the closed copy served to measure the area. The caps below
    // also rely on this order, facing down at the first point and up at the last.
    if (area < 0.0f) std::reverse(profile.begin(), profile.end());

    auto at = [&](const Vec2& p, int i) {
        Vec2 d = Around((static_cast<float>(i % segments) + 0.5f) * kTau / static_cast<float>(segments));
        return Vec3(d.x * p.x, p.y, d.y * p.x);
    };
    MeshData m;
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        Vec2 p0 = profile[k], p1 = profile[k + 1];
        // A stretch along the axis sweeps out no surface, and a repeated point has no direction to
        // take a normal from.
        if (p0.x <= 0.0f && p1.x <= 0.0f) continue;
        if (p0 == p1) continue;
        // The step from p0 to p1 turned a quarter clockwise: going up from (1, 0) to (1, 2) gives
        // (2, 0), straight away from the axis.
        Vec2 n2(p1.y - p0.y, -(p1.x - p0.x));
        for (int i = 0; i < segments; ++i) {
            Vec2 mid = Around((static_cast<float>(i) + 1.0f) * kTau / static_cast<float>(segments));
            Vec3 outward(mid.x * n2.x, n2.y, mid.y * n2.x);
            Vec3 a = at(p0, i), b = at(p0, i + 1), c = at(p1, i + 1), d = at(p1, i);
            if (p0.x <= 0.0f)
                Triangle(m, a, c, d, outward, color);
            else if (p1.x <= 0.0f)
                Triangle(m, a, b, c, outward, color);
            else
                Quad(m, a, b, c, d, outward, color);
        }
    }
    for (auto [p, up] : {std::pair{profile.front(), -1.0f}, std::pair{profile.back(), 1.0f}}) {
        if (p.x <= 0.0f) continue;
        for (int i = 1; i + 1 < segments; ++i) Triangle(m, at(p, 0), at(p, i), at(p, i + 1), Vec3(0, up, 0), color);
    }
    return m;
}

MeshData Extrude(std::span<const std::vector<Vec2>> outlineAndHoles, float depth, const Color& color) {
    Require(!outlineAndHoles.empty() && outlineAndHoles[0].size() >= 3, "an outline needs at least 3 points");
    Require(depth > 0.0f, "an extrusion needs a positive depth");
    for (const auto& c : outlineAndHoles) Require(c.size() >= 3, "a hole needs at least 3 points");
    Triangulation t = TriangulatePolygon(outlineAndHoles);
    Require(!t.triangles.empty(), "an outline encloses nothing");
    float zf = -depth * 0.5f, zb = depth * 0.5f;
    MeshData m;
    // Each triangle is used twice, once at either end; Triangle turns the two copies to face
    // opposite ways.
    for (size_t i = 0; i + 2 < t.triangles.size(); i += 3) {
        const Vec2 &a = t.points[t.triangles[i]], &b = t.points[t.triangles[i + 1]], &c = t.points[t.triangles[i + 2]];
        Triangle(m, Vec3(a, zf), Vec3(b, zf), Vec3(c, zf), Vec3(0, 0, -1), color);
        Triangle(m, Vec3(a, zb), Vec3(b, zb), Vec3(c, zb), Vec3(0, 0, 1), color);
    }
    // Sides face away from the solid: the outline runs anticlockwise and holes clockwise.
    for (size_t k = 0; k < outlineAndHoles.size(); ++k) {
        std::vector<Vec2> contour = outlineAndHoles[k];
        bool anticlockwise = SignedArea2(contour) > 0.0f;
        // Reverses a clockwise outline (k = 0) or an anticlockwise hole, so that the solid is on
        // the left of every edge.
        if (anticlockwise != (k == 0)) std::reverse(contour.begin(), contour.end());
        for (size_t i = 0; i < contour.size(); ++i) {
            Vec2 a = contour[i], b = contour[(i + 1) % contour.size()];
            // Skips a repeated point, such as a last one equal to the first, whose side would have
            // no width.
            if (a == b) continue;
            // The right-hand side of the edge: the bottom edge from (0, 0) to (1, 0) gives (0,
            // -1).
            Vec3 outward(b.y - a.y, -(b.x - a.x), 0.0f);
            Quad(m, Vec3(a, zf), Vec3(b, zf), Vec3(b, zb), Vec3(a, zb), outward, color);
        }
    }
    return m;
}

void PaintTops(MeshData& mesh, const Color& color) {
    // Works vertex by vertex, yet colours whole faces, since flat faces share no vertices. Expects
    // a colour for each vertex.
    for (size_t v = 0; v < mesh.positions.size() && v < mesh.normals.size(); ++v)
        if (mesh.normals[v].ToVec3().y >= kTopFaceMinY) mesh.colors[v] = color;
}

}  // namespace engine::shapes
