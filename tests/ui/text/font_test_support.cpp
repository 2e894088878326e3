/*
 * Builds small BDF fonts from drawn rows and measures what the glyph code makes of such shapes.
 * MakeBdf writes the text a font reads, while ArtMap offers the same kind of drawing straight to
 * the triangulation. Measure sums a mesh's areas by facing and Count tallies cells and open sides,
 * so a test can hold one against the other.
 */
#include "ui/text/font_test_support.h"

#include <fmt/format.h>

#include <glm/glm.hpp>

namespace font_test {

using Point = PCFFontTriangulationWork::Point;

std::string MakeBdf(const std::vector<Art>& glyphs, const std::string& lineEnd) {
    std::string out;
    auto line = [&](const std::string& text) { out += text + lineEnd; };
    line("STARTFONT 2.1");
    line("SIZE 16 75 75");
    line("FONTBOUNDINGBOX 8 16 0 -2");
    line(fmt::format("CHARS {}", glyphs.size()));
    for (const Art& g : glyphs) {
        line(fmt::format("STARTCHAR U+{:04X}", g.codepoint));
        line(fmt::format("ENCODING {}", g.codepoint));
        line(fmt::format("DWIDTH {} 0", g.advance));
        // Art shorter than the font's 16 rows stands on the bottom of the box.
        std::vector<std::string> rows(g.rows.size() < 16 ? 16 - g.rows.size() : 0, "");
        rows.insert(rows.end(), g.rows.begin(), g.rows.end());
        line(fmt::format("BBX 8 {} 0 -2", rows.size()));
        line("BITMAP");
        for (const std::string& r : rows) {
            int v = 0;
            // The leftmost pixel ends up in the highest bit: "##......" becomes 11000000, written
            // C0. Missing characters count as empty, so a padding row gives 00, and characters
            // past the eighth are dropped.
            for (size_t i = 0; i < 8; ++i) v = v << 1 | (i < r.size() && r[i] == '#' ? 1 : 0);
            line(fmt::format("{:02X}", v));
        }
        line("ENDCHAR");
    }
    line("ENDFONT");
    return out;
}

// The first row sets the width for the whole map, so the rows must be equally long.
Point ArtMap::GetDimensions() const {
    return {rows.empty() ? 0 : static_cast<int>(rows[0].size()), static_cast<int>(rows.size())};
}

bool ArtMap::IsPointFilled(Point p) const {
    if (!p.IsWithinDimensions(GetDimensions())) return false;
    // Rows are stored top first while y counts up from the bottom: with three rows, y 0 reads
    // rows[2].
    return rows[rows.size() - 1 - static_cast<size_t>(p.y)][static_cast<size_t>(p.x)] == '#';
}

MeshMeasure Measure(const engine::MeshData& mesh) {
    MeshMeasure m;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const engine::Vec3& a = mesh.positions[mesh.indices[i]];
        const engine::Vec3& b = mesh.positions[mesh.indices[i + 1]];
        const engine::Vec3& c = mesh.positions[mesh.indices[i + 2]];
        glm::dvec3 cross = glm::cross(glm::dvec3(b - a), glm::dvec3(c - a));
        double area = glm::length(cross) / 2.0;
        // The first corner's normal and u stand for the whole triangle, so its three corners are
        // expected to share them.
        const engine::Vec3 n = glm::normalize(mesh.normals[mesh.indices[i]].ToVec3());
        bool letter = mesh.uvs[mesh.indices[i]].x > 0.5f;
        // Clockwise seen from the front: in this left-handed space the plain cross product points out of it.
        if (area > 0 && glm::dot(cross, glm::dvec3(n)) <= 0) ++m.wrongWindings;
        if (n.z < -0.5f)
            (letter ? m.letterFaceArea : m.outlineFaceArea) += area;
        else if (n.z > 0.5f)
            m.backFaceArea += area;
        else
            (letter ? m.letterWallArea : m.outlineWallArea) += area;
    }
    return m;
}

CellCount Count(const PCFFontTriangulationWork::IPointMap& map) {
    CellCount c;
    Point dim = map.GetDimensions();
    const Point sides[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int y = 0; y < dim.y; ++y)
        for (int x = 0; x < dim.x; ++x) {
            if (!map.IsPointFilled({x, y})) continue;
            ++c.filled;
            // A neighbour outside the map must read as empty for border sides to count. One lone
            // cell has 4 exposed sides, two touching cells have 6.
            for (Point s : sides)
                if (!map.IsPointFilled(Point{x, y} + s)) ++c.exposedSides;
        }
    return c;
}

}  // namespace font_test
