/*
 * Builds the solid mesh of one font glyph from its pixels. A point map tells which cells are
 * filled, once for the bare glyph and once for the glyph grown by a border. Each map is flooded
 * into connected sections, the sections are ranked by how deeply they are enclosed, their edges
 * are traced into polygons, and filled polygons are triangulated together with their holes. The
 * results become front faces, side walls and a back face that share one vertex table. The steps
 * depend on this order, as each reads what the one before left in the sections.
 */
#include "ui/text/glyph_triangulation.h"

#include <algorithm>
#include <stdexcept>

#include "engine/render/tessellate.h"
#include "ui/text/pcf_font.h"

using engine::Vec2;
using engine::Vec3;
using Point = PCFFontTriangulationWork::Point;

namespace {

// The letter spans z 0 to 0.5 and the border 0.5 to 1. Both depths have to be multiples of a half,
// because vertices are told apart by their doubled, rounded z and finer steps could merge.
constexpr float kLetterDepth = 0.5f;
constexpr float kOutlineDepth = 0.5f;
constexpr float kLetterU = 1.0f;   // Takes `_Color`.
constexpr float kOutlineU = 0.0f;  // Takes `_OutlineColor`.
constexpr float kUvV = 0.5f;
// Filled outlines are pushed this far out and holes this far in, so that no two outlines touch where pixels meet
// at a corner. Snapping to the half-unit grid takes it away again.
constexpr float kOutlineNudge = 0.001f;
// A cross product no longer than this gives no usable wall direction, and normalizing it could
// divide by zero.
constexpr float kDegenerateWall = 0.00001f;

// Neighbours in flood order; the diagonal ones join filled cells only.
constexpr Point kNeighbours[] = {{0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}};
constexpr bool IsDiagonal(Point p) { return p.x != 0 && p.y != 0; }

constexpr Point kLeft{-1, 0}, kRight{1, 0}, kDown{0, -1}, kUp{0, 1};

int32_t NearestHalfEven(float v) { return engine::math::RoundToInt(v); }

}  // namespace

// Cells count from 0 inside the glyph's bounding box. The box's own x and y are added back later,
// as the origin in TriangulateMeshThread.
PCFFontTriangulationWork::PointMap_FontGlyph::PointMap_FontGlyph(const PCFFont& font, int codepoint)
    : font(font), codepoint(codepoint) {
    PCFFont::Rect box = font.GetBBXForGlyph(codepoint);
    dimensions = {box.width, box.height};
}

bool PCFFontTriangulationWork::PointMap_FontGlyph::IsPointFilled(Point p) const {
    return font.IsPointFilledForGlyph(codepoint, p.x, p.y);
}

PCFFontTriangulationWork::PointMap_Outline::PointMap_Outline(const IPointMap& reference, bool includeDiagonals,
                                                             bool outlineOnly)
    : reference(reference), includeDiagonals(includeDiagonals), outlineOnly(outlineOnly) {
    // One more cell on each side makes room for the border: a 5 by 7 glyph gets a 7 by 9 map, in
    // which its cell (0, 0) becomes (1, 1).
    dimensions = reference.GetDimensions() + Point{2, 2};
}

// The reference map is asked about cells up to two steps outside its own dimensions, so it has to
// answer for those as well.
bool PCFFontTriangulationWork::PointMap_Outline::IsPointFilled(Point p) const {
    if (!p.IsWithinDimensions(dimensions)) return false;
    Point r = p - Point{1, 1};
    if (!outlineOnly && reference.IsPointFilled(r)) return true;
    for (Point n : kNeighbours) {
        if (IsDiagonal(n) && !includeDiagonals) continue;
        if (reference.IsPointFilled(r + n)) return true;
    }
    return false;
}

// Point (1, 1) comes out at zero, which lets the border take the same box origin as the letter
// although its map starts one cell earlier.
Vec2 PCFFontTriangulationWork::PointMap_Outline::GetPositionForPoint(Point p) const {
    return reference.GetPositionForPoint(p) - reference.GetPositionForPoint({1, 1});
}

PCFFontTriangulationWork::PolygonPointMapResult::PolygonPointMapResult(const IPointMap& map) : pointMap(map) {
    SectionOffShapes();
    AssignEnclosementLevels();
    // Level 1 is the empty outside, which is no shape's hole and so needs no outline.
    for (auto& s : sections)
        if (s->enclosementLevel >= 2) TraceOutline(*s);
    Triangulate();
}

// Null means either a point off the map or a cell not flooded yet. Tracing relies on the first to
// treat the map's edge as a boundary, the scan in SectionOffShapes on the second to find its next
// start.
PCFFontTriangulationWork::Section* PCFFontTriangulationWork::PolygonPointMapResult::GetSection(Point p) const {
    Point dim = pointMap.GetDimensions();
    if (!p.IsWithinDimensions(dim)) return nullptr;
    return sectionMap[static_cast<size_t>(p.y) * static_cast<size_t>(dim.x) + static_cast<size_t>(p.x)];
}

void PCFFontTriangulationWork::PolygonPointMapResult::SectionOffShapes() {
    Point dim = pointMap.GetDimensions();
    if (dim.x <= 0 || dim.y <= 0) return;
    sectionMap.assign(static_cast<size_t>(dim.x) * static_cast<size_t>(dim.y), nullptr);
    std::vector<Point> work;
    work.reserve(sectionMap.size());
    for (int y = 0; y < dim.y; ++y) {
        for (int x = 0; x < dim.x; ++x) {
            if (GetSection({x, y})) continue;
            // Each section is allocated on its own, so the raw pointers in sectionMap and
            // touchingSections stay valid while this vector grows.
            auto& section = sections.emplace_back(std::make_unique<Section>());
            section->isFilledSection = pointMap.IsPointFilled({x, y});
            section->firstPixel = {x, y};
            section->minCorner = section->maxCorner = {x, y};
            sectionMap[static_cast<size_t>(y) * static_cast<size_t>(dim.x) + static_cast<size_t>(x)] = section.get();
            work.assign(1, {x, y});
            FloodSection(*section, work);
        }
    }
    for (auto& s : sections) {
        bool onBorder =
            s->minCorner.x == 0 || s->minCorner.y == 0 || s->maxCorner.x >= dim.x - 1 || s->maxCorner.y >= dim.y - 1;
        // A section at the map's edge cannot be enclosed, so its level is settled here: 2 if
        // filled, 1 if empty. The rest keep 0, meaning not yet known.
        s->enclosementLevel = onBorder ? (s->isFilledSection ? 2 : 1) : 0;
    }
}

// Expects the first cell to be both in sectionMap and in `work`, and leaves `work` empty. Cells
// are claimed when pushed, so none is pushed twice.
void PCFFontTriangulationWork::PolygonPointMapResult::FloodSection(Section& section, std::vector<Point>& work) {
    Point dim = pointMap.GetDimensions();
    // Links are stored on both sides at once, so searching one list is enough to keep a pair from
    // being recorded twice.
    auto touch = [](Section& a, Section& b) {
        if (std::find(a.touchingSections.begin(), a.touchingSections.end(), &b) == a.touchingSections.end()) {
            a.touchingSections.push_back(&b);
            b.touchingSections.push_back(&a);
        }
    };
    while (!work.empty()) {
        Point cell = work.back();
        work.pop_back();
        for (Point step : kNeighbours) {
            bool diagonal = IsDiagonal(step);
            // Were empty cells joined diagonally too, holes would leak through thin strokes. Four
            // filled cells in a diamond around an empty one form a single ring, and the middle
            // stays a separate hole.
            if (diagonal && !section.isFilledSection) continue;
            Point n = cell + step;
            if (!n.IsWithinDimensions(dim)) continue;
            Section*& owner =
                sectionMap[static_cast<size_t>(n.y) * static_cast<size_t>(dim.x) + static_cast<size_t>(n.x)];
            if (!owner) {
                // A cell of the other kind without an owner is passed over. The link is made when
                // that cell's section is flooded and meets this one.
                if (pointMap.IsPointFilled(n) != section.isFilledSection) continue;
                owner = &section;
                section.minCorner = {std::min(section.minCorner.x, n.x), std::min(section.minCorner.y, n.y)};
                section.maxCorner = {std::max(section.maxCorner.x, n.x), std::max(section.maxCorner.y, n.y)};
                if (n < section.firstPixel) section.firstPixel = n;
                work.push_back(n);
            } else if (!diagonal && owner->isFilledSection != section.isFilledSection) {
                touch(section, *owner);
            }
        }
    }
}

void PCFFontTriangulationWork::PolygonPointMapResult::AssignEnclosementLevels() {
    // Each level encloses the next: the empty outside, outermost shapes, their holes, islands in those holes...
    // Levelling goes on until every section has its level, even where a shape fills its whole map and no empty
    // outside exists.
    std::vector<Section*> working;
    for (auto& s : sections) working.push_back(s.get());
    // For a ring with a dot inside, the outside is 1, the ring 2, its hole 3 and the dot 4. Odd
    // levels are empty and even ones filled; the upper bound ends the loop even if some section is
    // never reached.
    for (int level = 1; !working.empty() && level <= static_cast<int>(sections.size()) + 1; ++level) {
        bool filledLevel = level % 2 == 0;
        for (Section* s : working) {
            if (s->enclosementLevel != level || s->isFilledSection != filledLevel) continue;
            for (Section* t : s->touchingSections)
                if (t->enclosementLevel == 0 || t->enclosementLevel > level) t->enclosementLevel = level + 1;
        }
        std::erase_if(working,
                      [level](Section* s) { return s->enclosementLevel != 0 && s->enclosementLevel <= level; });
    }
}

// Walks the cell corners with the section on the right-hand side, from the lower-left corner of
// its first cell until it is back there. Only turns are stored, so a straight bar gives four
// points whatever its length.
void PCFFontTriangulationWork::PolygonPointMapResult::TraceOutline(Section& section) const {
    const bool filled = section.isFilledSection;
    const float nudge = filled ? -kOutlineNudge : kOutlineNudge;
    auto inSection = [&](Point p) { return GetSection(p) == &section; };
    const Point start = section.firstPixel;
    Point corner = start;
    // The walk comes back to its first corner moving left, along the underside of the first cell.
    // Starting with that direction makes the first move up count as a turn, so the corner is
    // stored.
    Point previous = kLeft;
    std::vector<Vec2> points;
    do {
        // The four cells around the corner make a bit mask: 1 lower left, 2 lower right, 4 upper
        // left, 8 upper right. A lone upper-right cell gives 8, and the walk goes up its left
        // side.
        int sum = (inSection(corner + Point{-1, -1}) ? 1 : 0) | (inSection(corner + Point{0, -1}) ? 2 : 0) |
                  (inSection(corner + Point{-1, 0}) ? 4 : 0) | (inSection(corner) ? 8 : 0);
        Point move;
        switch (sum) {
            case 1:
            case 5:
            case 13: move = kDown; break;
            case 2:
            case 3:
            case 7: move = kRight; break;
            case 4:
            case 12:
            case 14: move = kLeft; break;
            case 8:
            case 10:
            case 11: move = kUp; break;
            // Two cells meeting at a corner: a filled outline turns so as to keep them joined, a hole so as to keep
            // them apart.
            case 6: move = {filled ? -previous.y : previous.y, 0}; break;
            // Moving right along the top of the lower-left cell, previous.x is 1: a filled outline
            // turns up around the other cell, a hole turns down and stays with its own.
            case 9: move = {0, filled ? previous.x : -previous.x}; break;
            default: return;  // Not on the section's boundary: cannot happen for a section's first cell.
        }
        if (move != previous) {
            Vec2 at = pointMap.GetPositionForPoint(corner);
            // At a filled cell's lower-left corner, left then up gives (1, 1), and the negative
            // nudge moves the point by -0.001 on both axes, away from the cell.
            at += nudge * Vec2(static_cast<float>(previous.y + move.y), static_cast<float>(-(previous.x + move.x)));
            points.push_back(at);
            previous = move;
        }
        corner = corner + move;
    } while (corner != start);
    // The walk ran clockwise, so every stored polygon is anticlockwise, holes included.
    std::reverse(points.begin(), points.end());
    section.polygon = std::move(points);
}

void PCFFontTriangulationWork::PolygonPointMapResult::Triangulate() {
    for (auto& s : sections) {
        if (!s->isFilledSection || s->polygon.empty()) continue;
        Polygon poly;
        // The outer contour has to come first: AddPolygonTris takes index 0 as the outline and the
        // others as holes. An island inside a hole is two levels down and becomes a polygon of its
        // own.
        poly.contours.push_back(s->polygon);
        for (Section* t : s->touchingSections)
            if (t->enclosementLevel == s->enclosementLevel + 1 && !t->polygon.empty())
                poly.contours.push_back(t->polygon);
        try {
            engine::Triangulation tri = engine::TriangulatePolygon(poly.contours);
            poly.points = std::move(tri.points);
            poly.triangles = std::move(tri.triangles);
        } catch (const std::exception&) {
            continue;  // The glyph loses this part but is still built.
        }
        finalPolys.push_back(std::move(poly));
    }
}

void PCFFontTriangulationWork::TriangulateMeshThread() {
    PointMap_FontGlyph glyph(font, codepoint);
    PointMap_Outline outline(glyph, true, false);
    PCFFont::Rect box = font.GetBBXForGlyph(codepoint);
    Vec3 origin(static_cast<float>(box.x), static_cast<float>(box.y), 0.0f);
    PolygonPointMapResult letter(glyph);
    PolygonPointMapResult border(outline);
    // The letter gets no back face, since the border behind it is filled beneath the letter too
    // and covers it.
    AddPolygonTris(letter, kLetterU, origin, kLetterDepth, false);
    AddPolygonTris(border, kOutlineU, origin + Vec3(0.0f, 0.0f, kLetterDepth), kOutlineDepth, false);
    // With zero thickness this adds only the back face, at z 1, wound the other way.
    AddPolygonTris(border, kOutlineU, origin + Vec3(0.0f, 0.0f, kLetterDepth + kOutlineDepth), 0.0f, true);
    isDone = true;
}

// Undoes the nudge: 2.999 doubles to 5.998, rounds to 6 and returns as 3. Only x and y are
// snapped; z is passed through.
Vec3 PCFFontTriangulationWork::RoundTriPosToPoint(const Vec2& triPoint, const Vec3& offset) {
    return {static_cast<float>(NearestHalfEven(2.0f * (offset.x + triPoint.x))) * 0.5f,
            static_cast<float>(NearestHalfEven(2.0f * (offset.y + triPoint.y))) * 0.5f, offset.z};
}

// Returns the vertex for this place, normal and colour side, adding it on first use. Faces that
// meet at an edge keep separate vertices, because their normals differ, and so stay flat shaded.
uint32_t PCFFontTriangulationWork::GetVertIndex(const Vec3& pos, const Vec3& normal, float u) {
    int32_t x = NearestHalfEven(2.0f * pos.x), y = NearestHalfEven(2.0f * pos.y), z = NearestHalfEven(2.0f * pos.z);
    int32_t normalClass = normal.x < -0.1f   ? 0
                          : normal.x > 0.1f  ? 16384
                          : normal.y < -0.1f ? 32768
                          : normal.y > 0.1f  ? 49152
                          : normal.z < -0.1f ? 65536
                          : normal.z > 0.1f  ? 81920
                                             : 0;
    int32_t side = NearestHalfEven(engine::math::Clamp01(u * 10.0f));
    // The fields stay apart only while doubled x and y lie within -10 to 53 and doubled z within 0
    // to 3; beyond that, different vertices would share a key. For (3, 2, 0.5) facing the viewer
    // with u 1, the sum is 16 + 896 + 4096 + 65536 + 98304 = 168848.
    int32_t key = (x + 10) + (y * 64 + 640) + z * 4096 + normalClass + side * 98304;
    auto [it, added] = vertMapping.try_emplace(key, static_cast<uint32_t>(mesh.positions.size()));
    if (added) {
        mesh.positions.push_back(pos);
        mesh.normals.push_back(normal);
        mesh.uvs.emplace_back(u, kUvV);
    }
    return it->second;
}

void PCFFontTriangulationWork::AddPolygonTris(const PolygonPointMapResult& result, float u, const Vec3& offset,
                                              float extrudeThickness, bool reverseWinding) {
    // The triangulator's triangles are anticlockwise in x right, y up. Seen from -z that is anticlockwise too, and
    // front faces are clockwise, so a face towards the viewer takes its corners backwards.
    const Vec3 normal(0.0f, 0.0f, reverseWinding ? 1.0f : -1.0f);
    for (const Polygon& poly : result.finalPolys) {
        for (size_t t = 0; t + 2 < poly.triangles.size(); t += 3) {
            uint32_t corners[3];
            for (int k = 0; k < 3; ++k) {
                uint32_t from = poly.triangles[t + static_cast<size_t>(reverseWinding ? k : 2 - k)];
                corners[k] = GetVertIndex(RoundTriPosToPoint(poly.points[from], offset), normal, u);
            }
            // Snapping can fold a sliver along a corner where two pixels meet: nothing is left to draw.
            if (corners[0] == corners[1] || corners[1] == corners[2] || corners[0] == corners[2]) continue;
            mesh.indices.insert(mesh.indices.end(), corners, corners + 3);
        }
        if (extrudeThickness <= 0.0f) continue;
        for (size_t c = 0; c < poly.contours.size(); ++c) {
            // Walls face away from the filled side: the outline runs clockwise, holes anticlockwise.
            bool outer = c == 0;
            AddWalls(poly.contours[c], outer, u, offset, extrudeThickness);
        }
    }
}

void PCFFontTriangulationWork::AddWalls(const std::vector<Vec2>& contour, bool clockwise, float u, const Vec3& offset,
                                        float extrudeThickness) {
    bool isClockwise = engine::SignedArea2(contour) < 0.0f;
    size_t n = contour.size();
    const Vec3 back = offset + Vec3(0.0f, 0.0f, extrudeThickness);
    for (size_t i = 0; i < n; ++i) {
        // With the filled side on the right of p -> q, the quad p q (front) and p q (back) faces out.
        size_t from = i, to = (i + 1) % n;
        // Traced contours are anticlockwise, so the edges of an outer one are swapped here and
        // those of holes are kept.
        if (isClockwise != clockwise) std::swap(from, to);
        Vec3 a = RoundTriPosToPoint(contour[from], offset), b = RoundTriPosToPoint(contour[to], offset);
        // Snapping can bring both ends of a short edge together, leaving no wall to build.
        if (a == b) continue;
        Vec3 c = RoundTriPosToPoint(contour[from], back), d = RoundTriPosToPoint(contour[to], back);
        // For a top edge from (0, 1) to (1, 1) with depth 0.5, this is (-1, 0, 0.5) x (0, 0, 0.5)
        // = (0, 0.5, 0), which points up and out of the shape.
        Vec3 cross = glm::cross(c - b, d - b);
        Vec3 normal = glm::length(cross) > kDegenerateWall ? glm::normalize(cross) : Vec3(0.0f);
        uint32_t ia = GetVertIndex(a, normal, u), ib = GetVertIndex(b, normal, u);
        uint32_t ic = GetVertIndex(c, normal, u), id = GetVertIndex(d, normal, u);
        mesh.indices.insert(mesh.indices.end(), {ia, ic, ib, ib, ic, id});
    }
}
