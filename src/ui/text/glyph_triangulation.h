#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/mesh.h"

class PCFFont;

/// Turns one glyph of the bitmap font into a small 3D object: the glyph's pixels become a face at z 0 with walls
/// back to z 0.5, and behind it sits a slab one pixel wider all round, from z 0.5 to 1, which gives every text its
/// border. One unit is one font pixel; x right, y up, z away from the viewer; every vertex lies on the half-unit
/// grid. The letter's vertices have uv (1, 0.5) and take the material's `_Color`; the border's have uv (0, 0.5)
/// and take `_OutlineColor`.
class PCFFontTriangulationWork {
public:
    struct Point {
        int32_t x = 0;
        int32_t y = 0;

        friend Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
        friend Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
        friend bool operator==(Point a, Point b) = default;
        /// By x, then y.
        friend bool operator<(Point a, Point b) { return a.x != b.x ? a.x < b.x : a.y < b.y; }
        bool IsWithinDimensions(Point dim) const { return x >= 0 && x < dim.x && y >= 0 && y < dim.y; }
    };

    /// A grid of cells, filled or empty, each with the position of its lower left corner.
    class IPointMap {
    public:
        virtual ~IPointMap() = default;
        virtual Point GetDimensions() const = 0;
        /// False outside the map.
        virtual bool IsPointFilled(Point p) const = 0;
        virtual engine::Vec2 GetPositionForPoint(Point p) const = 0;
    };

    /// The glyph's own pixels, in its bounding box.
    class PointMap_FontGlyph final : public IPointMap {
    public:
        PointMap_FontGlyph(const PCFFont& font, int codepoint);
        Point GetDimensions() const override { return dimensions; }
        bool IsPointFilled(Point p) const override;
        engine::Vec2 GetPositionForPoint(Point p) const override {
            return {static_cast<float>(p.x), static_cast<float>(p.y)};
        }

    private:
        const PCFFont& font;
        int codepoint;
        Point dimensions;
    };

    /// The reference map grown by one cell all round: a cell is filled when its reference cell is (unless
    /// `outlineOnly`), or one of that cell's side neighbours is, or with `includeDiagonals` one of its corner
    /// neighbours. Shifted so that cell (x, y) sits where reference cell (x - 1, y - 1) does.
    class PointMap_Outline final : public IPointMap {
    public:
        PointMap_Outline(const IPointMap& reference, bool includeDiagonals, bool outlineOnly);
        Point GetDimensions() const override { return dimensions; }
        bool IsPointFilled(Point p) const override;
        engine::Vec2 GetPositionForPoint(Point p) const override;

    private:
        const IPointMap& reference;
        bool includeDiagonals;
        bool outlineOnly;
        Point dimensions;
    };

    /// One connected region of equal cells. Filled cells connect through corners too, empty ones only through
    /// sides, so that two holes meeting at a corner stay two holes.
    struct Section {
        bool isFilledSection = false;
        Point firstPixel;  ///< Its smallest cell, by x first, then by y.
        Point minCorner{INT32_MAX, INT32_MAX};
        Point maxCorner{INT32_MIN, INT32_MIN};
        /// 0 unknown, 1 the empty outside, 2 outermost filled, 3 holes in those, 4 islands in holes, and so on.
        int enclosementLevel = 0;
        std::vector<Section*> touchingSections;  ///< Of the other kind, sharing a cell side; each once.
        std::vector<engine::Vec2> polygon;       ///< Its traced outline; empty when not traced.
    };

    /// A filled outline with its holes, filled and triangulated.
    struct Polygon {
        std::vector<std::vector<engine::Vec2>> contours;  ///< The outline, then its holes.
        std::vector<engine::Vec2> points;                 ///< Every corner the triangles use.
        std::vector<uint32_t> triangles;                  ///< Anticlockwise, three corners each.
    };

    /// The sections, levels, outlines, holes and triangles of one map.
    class PolygonPointMapResult {
    public:
        explicit PolygonPointMapResult(const IPointMap& map);

        const IPointMap& pointMap;
        std::vector<std::unique_ptr<Section>> sections;  ///< In the order they were found.
        std::vector<Section*> sectionMap;                ///< Each cell's section, row by row.
        std::vector<Polygon> finalPolys;                 ///< The filled polygons that triangulated, in section order.

        /// The section of a cell; nullptr outside the map.
        Section* GetSection(Point p) const;

    private:
        void SectionOffShapes();
        void FloodSection(Section& section, std::vector<Point>& work);
        void AssignEnclosementLevels();
        void TraceOutline(Section& section) const;
        void Triangulate();
    };

    PCFFontTriangulationWork(const PCFFont& font, int codepoint) : font(font), codepoint(codepoint) {}

    /// Builds the glyph into `Result()`.
    void TriangulateMeshThread();
    const engine::MeshData& Result() const { return mesh; }
    bool IsDone() const { return isDone; }

    /// Emits the faces of every polygon of `result`, moved by `offset`; with a thickness, also the walls along every
    /// outline, from `offset` back to `offset` + thickness. Faces look towards -z unless `reverseWinding`.
    void AddPolygonTris(const PolygonPointMapResult& result, float u, const engine::Vec3& offset,
                        float extrudeThickness, bool reverseWinding);
    /// The index of an equal vertex (same half-unit position, normal class and colour side), added when new.
    uint32_t GetVertIndex(const engine::Vec3& pos, const engine::Vec3& normal, float u);
    /// A triangulator point moved by `offset` and snapped to the half-unit grid.
    static engine::Vec3 RoundTriPosToPoint(const engine::Vec2& triPoint, const engine::Vec3& offset);

private:
    void AddWalls(const std::vector<engine::Vec2>& contour, bool clockwise, float u, const engine::Vec3& offset,
                  float extrudeThickness);

    const PCFFont& font;
    int codepoint;
    engine::MeshData mesh;
    std::unordered_map<int32_t, uint32_t> vertMapping;
    bool isDone = false;
};
