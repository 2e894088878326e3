/*
 * These tests check how a glyph's pixels become outlines, and outlines a mesh. The GlyphOutline
 * tests stop at the traced polygons of small hand-drawn maps: their corners, nesting, holes and
 * triangles. The GlyphMesh tests go on to the finished arrays, comparing measured areas with
 * counts taken straight from the pixels, first with polygons added by hand and then through
 * TriangulateMeshThread for the shipped font. Outlines carry a small nudge and are compared with a
 * tolerance, while meshes are held to exact values.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "engine/assets/resources.h"
#include "ui/text/font_test_support.h"
#include "ui/text/glyph_triangulation.h"
#include "ui/text/pcf_font.h"

using font_test::ArtMap;
using Work = PCFFontTriangulationWork;
using engine::Vec2;

namespace {

// Filled sections without a polygon are not counted, so the result can be compared with the number
// of separate filled shapes.
size_t FilledSections(const Work::PolygonPointMapResult& r) {
    size_t n = 0;
    for (const auto& s : r.sections) n += s->isFilledSection && !s->polygon.empty();
    return n;
}

// Half the cross product of two sides gives each triangle's signed area, positive when its corners
// run counterclockwise with y up. A triangle wound the other way is therefore subtracted, and
// overlapping ones count twice, so either shows up as a wrong total.
double TriangleArea(const Work::Polygon& p) {
    double sum = 0;
    for (size_t i = 0; i + 2 < p.triangles.size(); i += 3) {
        Vec2 a = p.points[p.triangles[i]], b = p.points[p.triangles[i + 1]], c = p.points[p.triangles[i + 2]];
        sum += 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    }
    return sum;
}

}  // namespace

TEST(GlyphOutline, TracesOnePixelNudgedOutwards) {
    ArtMap map({"...", ".#.", "..."});
    Work::PolygonPointMapResult r(map);
    ASSERT_EQ(r.finalPolys.size(), 1u);
    // Traced anticlockwise from the lower left corner of the pixel, then reversed.
    std::vector<Vec2> traced = {{0.999f, 0.999f}, {0.999f, 2.001f}, {2.001f, 2.001f}, {2.001f, 0.999f}};
    std::vector<Vec2> expected(traced.rbegin(), traced.rend());
    const Work::Section* pixel = r.GetSection({1, 1});
    // The sizes must agree before the loop indexes both lists by the same i.
    ASSERT_EQ(pixel->polygon.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(pixel->polygon[i].x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(pixel->polygon[i].y, expected[i].y, 1e-5f) << i;
    }
    // Four corners make two triangles, which is six indices.
    EXPECT_EQ(r.finalPolys[0].triangles.size(), 6u);
}

TEST(GlyphOutline, FindsShapesHolesAndIslandsByTheirNesting) {
    const struct {
        std::vector<std::string> art;
        size_t filledPolygons;
        std::vector<size_t> holesPerPolygon;
        double area;  // Of the triangles, before snapping: the pixels, grown by the nudge.
    } cases[] = {
        // A ring around one empty pixel, filling its whole map: there is no empty outside at all.
        {{"###", "#.#", "###"}, 1, {1}, 8},
        // The same ring with room around it.
        {{".....", ".###.", ".#.#.", ".###.", "....."}, 1, {1}, 8},
        // Filled pixels meeting at a corner are one shape.
        {{"#..", ".#.", "..#"}, 1, {0}, 3},
        // Empty pixels meeting at a corner inside a shape are two holes.
        {{"####", "#.##", "##.#", "####"}, 1, {2}, 14},
        // An island in a hole in a shape that reaches the map's edge.
        {{"#####", "#...#", "#.#.#", "#...#", "#####"}, 2, {1, 0}, 17},
    };
    for (const auto& c : cases) {
        ArtMap map(c.art);
        Work::PolygonPointMapResult r(map);
        // The first two rows are enough to tell the cases apart in a failure message.
        std::string name = c.art[0] + "/" + c.art[1];
        EXPECT_EQ(FilledSections(r), c.filledPolygons) << name;
        ASSERT_EQ(r.finalPolys.size(), c.holesPerPolygon.size()) << name;
        double area = 0;
        for (size_t i = 0; i < r.finalPolys.size(); ++i) {
            // The first contour is the outer outline and the others are holes. The order of the
            // polygons counts too: in the last case the outer shape with its one hole comes before
            // the island with none.
            EXPECT_EQ(r.finalPolys[i].contours.size() - 1, c.holesPerPolygon[i]) << name << " polygon " << i;
            area += TriangleArea(r.finalPolys[i]);
        }
        // The tolerance has to cover the nudge of 0.001 along every boundary. The last case has
        // the longest: 20 around the shape, 12 around the hole and 4 around the island, so about
        // 36 * 0.001 = 0.036.
        EXPECT_NEAR(area, c.area, 0.05) << name;
    }
}

// The shape has level 2 even though it fills the map's border and no empty pixel lies outside it;
// its hole is one level deeper. A point beyond the map has no section.
TEST(GlyphOutline, LevelsOfAShapeOnTheEdgeAndItsHole) {
    ArtMap map({"###", "#.#", "###"});
    Work::PolygonPointMapResult r(map);
    EXPECT_EQ(r.GetSection({0, 0})->enclosementLevel, 2);
    EXPECT_EQ(r.GetSection({1, 1})->enclosementLevel, 3);
    EXPECT_EQ(r.GetSection({3, 3}), nullptr);
}

TEST(GlyphMesh, RingHasFacesWallsAndBorder) {
    ArtMap map({"...", ".#.", "..."});
    ArtMap ring({".....", ".###.", ".#.#.", ".###.", "....."});
    const struct { const ArtMap* art; } cases[] = {{&map}, {&ring}};
    for (const auto& c : cases) {
        // Code point 0 has no glyph, so all the geometry comes from the maps passed in below.
        Work work(PCFFont::Instance(), 0);
        Work::PolygonPointMapResult letter(*c.art);
        Work::PointMap_Outline grown(*c.art, true, false);
        Work::PolygonPointMapResult border(grown);
        // The letter's face lies at z 0 with walls 0.5 deep, the border's face at 0.5 with walls
        // reaching 1, and the last call closes the back at 1 without walls. For the single pixel
        // that gives a letter face of 1 and, from four exposed sides, walls of 0.5 * 4 = 2.
        work.AddPolygonTris(letter, 1.0f, {0, 0, 0}, 0.5f, false);
        work.AddPolygonTris(border, 0.0f, {0, 0, 0.5f}, 0.5f, false);
        work.AddPolygonTris(border, 0.0f, {0, 0, 1.0f}, 0.0f, true);
        font_test::MeshMeasure m = font_test::Measure(work.Result());
        font_test::CellCount cells = font_test::Count(*c.art), grownCells = font_test::Count(grown);
        EXPECT_DOUBLE_EQ(m.letterFaceArea, cells.filled);
        EXPECT_DOUBLE_EQ(m.letterWallArea, 0.5 * cells.exposedSides);
        EXPECT_DOUBLE_EQ(m.outlineFaceArea, grownCells.filled);
        EXPECT_DOUBLE_EQ(m.outlineWallArea, 0.5 * grownCells.exposedSides);
        EXPECT_DOUBLE_EQ(m.backFaceArea, grownCells.filled);
        EXPECT_EQ(m.wrongWindings, 0);
    }
}

// The whole shipped font: every glyph's face covers exactly its pixels, its walls exactly its pixels' edges, its
// border exactly the grown pixels, every triangle faces out, and every corner lies on the half-unit grid inside
// the box grown by one.
TEST(GlyphMesh, EveryShippedGlyphCoversItsPixelsExactly) {
    engine::Resources::SetRoot(WENDLE_ASSET_DIR);
    PCFFont font;
    // The font reads its resource in its first step, so DefinedGlyphs would be empty before this.
    font.Update();
    std::vector<int> glyphs = font.DefinedGlyphs();
    // Without this a font that failed to load would pass with nothing checked, and the average at
    // the end would divide by zero.
    ASSERT_GT(glyphs.size(), 10000u);
    std::chrono::steady_clock::duration building{};
    int wrong = 0;
    for (int cp : glyphs) {
        Work work(font, cp);
        // Only the building is timed, not the measuring that follows.
        auto start = std::chrono::steady_clock::now();
        work.TriangulateMeshThread();
        building += std::chrono::steady_clock::now() - start;
        const engine::MeshData& mesh = work.Result();
        // The expected counts come from the glyph's pixels, independently of the mesh under test.
        Work::PointMap_FontGlyph letter(font, cp);
        Work::PointMap_Outline grown(letter, true, false);
        font_test::CellCount cells = font_test::Count(letter), grownCells = font_test::Count(grown);
        font_test::MeshMeasure m = font_test::Measure(mesh);
        PCFFont::Rect box = font.GetBBXForGlyph(cp);
        bool onGrid = true;
        for (size_t i = 0; i < mesh.positions.size(); ++i) {
            engine::Vec3 p = mesh.positions[i];
            // Doubling turns a half-unit coordinate into a whole number: 3.5 gives 7 with
            // remainder 0, while a corner still nudged to 0.999 gives 1.998 and fails.
            onGrid &= std::fmod(p.x * 2, 1.0f) == 0 && std::fmod(p.y * 2, 1.0f) == 0;
            onGrid &= p.x >= box.x - 1 && p.x <= box.x + box.width + 1 && p.y >= box.y - 1 &&
                      p.y <= box.y + box.height + 1 && p.z >= 0 && p.z <= 1;
            // The letter stands in front, from z 0 to 0.5; its border behind, from 0.5 to 1.
            float u = mesh.uvs[i].x;
            onGrid &= mesh.uvs[i].y == 0.5f && (u == 1.0f ? p.z <= 0.5f : u == 0.0f && p.z >= 0.5f);
        }
        // The areas can be compared without a tolerance because half-unit coordinates and their
        // products are exact in binary.
        bool ok = m.letterFaceArea == cells.filled && m.letterWallArea == 0.5 * cells.exposedSides &&
                  m.outlineFaceArea == grownCells.filled && m.outlineWallArea == 0.5 * grownCells.exposedSides &&
                  m.backFaceArea == grownCells.filled && m.wrongWindings == 0 && onGrid;
        // The count rises for every bad glyph, but only the first five are described, so a general
        // failure doesn't flood the log.
        if (!ok && ++wrong <= 5)
            ADD_FAILURE() << "U+" << std::hex << cp << std::dec << ": face " << m.letterFaceArea << " of "
                          << cells.filled << ", walls " << m.letterWallArea << " of " << 0.5 * cells.exposedSides
                          << ", border " << m.outlineFaceArea << " of " << grownCells.filled << ", back "
                          << m.backFaceArea << ", wrong windings " << m.wrongWindings << ", on grid " << onGrid;
    }
    EXPECT_EQ(wrong, 0);
    double seconds = std::chrono::duration<double>(building).count();
    // These figures go into the test report only; no time limit is enforced.
    RecordProperty("glyphs", static_cast<int>(glyphs.size()));
    RecordProperty("microsecondsPerGlyph", static_cast<int>(seconds * 1e6 / static_cast<double>(glyphs.size())));
}

TEST(GlyphMesh, BuildingTwiceGivesTheSameArrays) {
    PCFFont font;
    font.ReadFile(font_test::MakeBdf({{65, {"..##....", ".#..#...", "#....#..", "######..", "#....#..", "#....#.."}}}));
    Work first(font, 65), second(font, 65);
    first.TriangulateMeshThread();
    second.TriangulateMeshThread();
    EXPECT_TRUE(first.IsDone());
    // Two empty meshes would also be equal, so the comparison needs a mesh with something in it.
    EXPECT_GT(first.Result().indices.size(), 0u);
    EXPECT_EQ(first.Result().positions, second.Result().positions);
    EXPECT_EQ(first.Result().normals, second.Result().normals);
    EXPECT_EQ(first.Result().uvs, second.Result().uvs);
    EXPECT_EQ(first.Result().indices, second.Result().indices);
}

TEST(GlyphMesh, SpacesAndUnknownGlyphsAreEmpty) {
    PCFFont font;
    font.ReadFile(font_test::MakeBdf({{32, {"........", "........"}}}));
    // 32 is defined but has no filled pixels, 33 is not in this font, and the others lie outside
    // the code points a font can hold.
    for (int cp : {32, 33, 0, -5, 70000}) {
        Work work(font, cp);
        work.TriangulateMeshThread();
        EXPECT_TRUE(work.Result().positions.empty()) << cp;
        EXPECT_TRUE(work.Result().indices.empty()) << cp;
    }
}
