/*
 * Fills contours with triangles through the GLU tessellator, then flips inner edges to even out
 * their shapes. TriangulatePolygon copies the input points into the result and feeds GLU their
 * indices; the callbacks, sharing one TessState, append triangles and crossing points to that same
 * result. Triangles are then turned anticlockwise, which FlipToDelaunay relies on to pair
 * neighbours.
 */
#include "engine/render/tessellate.h"

#include <GL/glu.h>

#include <array>
#include <map>
#include <memory>
#include <stdexcept>

namespace engine {

namespace {

// Each pass flips edges that are not next to an edge flipped in the same pass; a fair polygon settles in a few.
constexpr int kMaxFlipPasses = 64;

struct TessState {
    Triangulation* out = nullptr;
    // Each vertex has its own allocation, because GLU is handed its address and the address must
    // hold while this vector grows.
    std::vector<std::unique_ptr<std::array<GLdouble, 3>>> coords;
    std::vector<uint32_t> pending;  ///< Corners of the triangle being received.
    GLenum error = 0;
};

// The index itself travels in GLU's vertex pointer, which is never dereferenced.
uintptr_t ToData(uint32_t index) { return static_cast<uintptr_t>(index); }
uint32_t FromData(void* data) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data)); }

void APIENTRY OnBegin(GLenum, void*) {}
void APIENTRY OnEdgeFlag(GLboolean, void*) {}  // Its presence makes GLU hand out separate triangles only.
// Every three vertices close a triangle; this holds only while GLU sends separate triangles, not
// strips or fans.
void APIENTRY OnVertex(void* vertex, void* user) {
    auto* s = static_cast<TessState*>(user);
    s->pending.push_back(FromData(vertex));
    if (s->pending.size() == 3) {
        s->out->triangles.insert(s->out->triangles.end(), s->pending.begin(), s->pending.end());
        s->pending.clear();
    }
}
// A crossing takes the next free index: after 8 input points the first one becomes point 8. The
// inputs are all in `points` beforehand, so the indices cannot clash.
void APIENTRY OnCombine(GLdouble coords[3], void* [4], GLfloat[4], void** outData, void* user) {
    auto* s = static_cast<TessState*>(user);
    uint32_t index = static_cast<uint32_t>(s->out->points.size());
    s->out->points.emplace_back(static_cast<float>(coords[0]), static_cast<float>(coords[1]));
    *outData = reinterpret_cast<void*>(ToData(index));
}
// Kept for TriangulatePolygon to throw once GLU has returned, rather than unwinding through GLU's
// own frames.
void APIENTRY OnError(GLenum error, void* user) { static_cast<TessState*>(user)->error = error; }

// Twice the signed area of a, b, c: (0,0), (1,0), (0,1) gives 1, and swapping two corners gives
// -1.
float Orient(const Vec2& a, const Vec2& b, const Vec2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

/// Positive when `d` lies inside the circle through the anticlockwise a, b, c.
double InCircle(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d) {
    double adx = a.x - d.x, ady = a.y - d.y, bdx = b.x - d.x, bdy = b.y - d.y, cdx = c.x - d.x, cdy = c.y - d.y;
    double ad = adx * adx + ady * ady, bd = bdx * bdx + bdy * bdy, cd = cdx * cdx + cdy * cdy;
    return adx * (bdy * cd - bd * cdy) - ady * (bdx * cd - bd * cdx) + ad * (bdx * cdy - bdy * cdx);
}

/// Lawson's flips: only edges shared by two triangles move, so the outline itself is never crossed.
void FlipToDelaunay(Triangulation& t) {
    std::vector<uint32_t>& tri = t.triangles;
    size_t count = tri.size() / 3;
    for (int pass = 0; pass < kMaxFlipPasses; ++pass) {
        // Rebuilt each pass, since flips move corners. Two anticlockwise neighbours run along
        // their shared edge in opposite directions, so an edge with no reverse entry lies on the
        // outline.
        std::map<std::pair<uint32_t, uint32_t>, std::pair<size_t, int>> directed;  // edge -> triangle, corner
        for (size_t i = 0; i < count; ++i)
            for (int k = 0; k < 3; ++k) directed[{tri[i * 3 + k], tri[i * 3 + (k + 1) % 3]}] = {i, k};
        std::vector<bool> touched(count, false);
        bool flipped = false;
        for (const auto& [edge, where] : directed) {
            auto [i, k] = where;
            auto other = directed.find({edge.second, edge.first});
            // An inner edge is stored in both directions; handling only the one with the lower
            // index first visits it once.
            if (other == directed.end() || edge.first > edge.second) continue;
            auto [j, m] = other->second;
            // The map's corners for a triangle flipped in this pass are stale, so its other edges
            // wait for the next pass.
            if (touched[i] || touched[j]) continue;
            uint32_t a = edge.first, b = edge.second;
            uint32_t c = tri[i * 3 + (k + 2) % 3];
            uint32_t d = tri[j * 3 + (m + 2) % 3];
            const auto& p = t.points;
            // Four points on one circle, such as a square's corners, give about 0; the margin
            // keeps their diagonal from flipping back and forth.
            if (InCircle(p[a], p[b], p[c], p[d]) <= 1e-12) continue;
            // Both new triangles must be anticlockwise; otherwise the four corners are not convex
            // and the new diagonal would leave them.
            if (Orient(p[a], p[d], p[c]) <= 0.0f || Orient(p[d], p[b], p[c]) <= 0.0f) continue;
            // Diagonal a-b becomes d-c: the pair (a, b, c) and (b, a, d) turns into (a, d, c) and
            // (d, b, c), covering the same area.
            tri[i * 3] = a, tri[i * 3 + 1] = d, tri[i * 3 + 2] = c;
            tri[j * 3] = d, tri[j * 3 + 1] = b, tri[j * 3 + 2] = c;
            touched[i] = touched[j] = true;
            flipped = true;
        }
        if (!flipped) return;
    }
}

}  // namespace

float SignedArea2(std::span<const Vec2> outline) {
    float sum = 0.0f;
    // The modulo closes the outline. An anticlockwise unit square sums to 2, and an empty outline
    // to 0.
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vec2& a = outline[i];
        const Vec2& b = outline[(i + 1) % outline.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

Triangulation TriangulatePolygon(std::span<const std::vector<Vec2>> contours) {
    Triangulation out;
    for (const auto& contour : contours) out.points.insert(out.points.end(), contour.begin(), contour.end());

    TessState state;
    state.out = &out;
    std::unique_ptr<GLUtesselator, void (*)(GLUtesselator*)> tess(gluNewTess(), gluDeleteTess);
    if (!tess) throw std::runtime_error("polygon: the tessellator could not be made");
    using Callback = void(APIENTRY*)();
    gluTessCallback(tess.get(), GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(OnBegin));
    gluTessCallback(tess.get(), GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(OnEdgeFlag));
    gluTessCallback(tess.get(), GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(OnVertex));
    gluTessCallback(tess.get(), GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(OnCombine));
    gluTessCallback(tess.get(), GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(OnError));
    // With the odd rule a hole may run either way: inside it the winding is 0 or 2, both even, so
    // it stays empty.
    gluTessProperty(tess.get(), GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    gluTessNormal(tess.get(), 0.0, 0.0, 1.0);

    gluTessBeginPolygon(tess.get(), &state);
    uint32_t index = 0;
    for (const auto& contour : contours) {
        gluTessBeginContour(tess.get());
        for (const Vec2& p : contour) {
            auto& c = state.coords.emplace_back(std::make_unique<std::array<GLdouble, 3>>());
            *c = {p.x, p.y, 0.0};
            // Counts through the contours in the order they were copied into `out.points`, so each
            // index names the same point there.
            gluTessVertex(tess.get(), c->data(), reinterpret_cast<void*>(ToData(index++)));
        }
        gluTessEndContour(tess.get());
    }
    gluTessEndPolygon(tess.get());
    if (state.error != 0) throw std::runtime_error(reinterpret_cast<const char*>(gluErrorString(state.error)));

    for (size_t i = 0; i + 2 < out.triangles.size(); i += 3) {
        uint32_t* t = &out.triangles[i];
        if (Orient(out.points[t[0]], out.points[t[1]], out.points[t[2]]) < 0.0f) std::swap(t[1], t[2]);
    }
    FlipToDelaunay(out);
    return out;
}

}  // namespace engine
