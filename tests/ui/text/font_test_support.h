#pragma once

#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "ui/text/glyph_triangulation.h"

namespace font_test {

/// A glyph drawn as rows of '#' (filled) and '.', top row first.
struct Art {
    int codepoint = 0;
    std::vector<std::string> rows;
    int advance = 8;
};

/// A BDF file of glyphs 8 wide (two hex digits a row) and 16 high, the art at the bottom, the box at (0, -2).
std::string MakeBdf(const std::vector<Art>& glyphs, const std::string& lineEnd = "\n");

/// A map of cells drawn the same way, for the triangulation on its own.
class ArtMap final : public PCFFontTriangulationWork::IPointMap {
public:
    explicit ArtMap(std::vector<std::string> rows) : rows(std::move(rows)) {}
    PCFFontTriangulationWork::Point GetDimensions() const override;
    bool IsPointFilled(PCFFontTriangulationWork::Point p) const override;
    engine::Vec2 GetPositionForPoint(PCFFontTriangulationWork::Point p) const override {
        return {static_cast<float>(p.x), static_cast<float>(p.y)};
    }

private:
    std::vector<std::string> rows;
};

/// What a glyph mesh covers, measured from its triangles.
struct MeshMeasure {
    double letterFaceArea = 0;   ///< Towards the viewer (-z), u 1.
    double outlineFaceArea = 0;  ///< Towards the viewer, u 0.
    double backFaceArea = 0;     ///< Away from the viewer (+z).
    double letterWallArea = 0;   ///< Sideways, u 1.
    double outlineWallArea = 0;
    int wrongWindings = 0;  ///< Triangles whose clockwise front disagrees with their normal.
};
MeshMeasure Measure(const engine::MeshData& mesh);

/// Filled cells, and cell sides between a filled cell and an empty one (or the outside).
struct CellCount {
    int filled = 0;
    int exposedSides = 0;
};
CellCount Count(const PCFFontTriangulationWork::IPointMap& map);

}  // namespace font_test
